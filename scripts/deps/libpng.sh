# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The libpng recipe of scripts/build-deps.sh, which sources this file.

build_libpng() {
    local triple=$1 prefix=$2 zlib_lib=$3 zlib_inc=$4
    # libpng has renamed its switch for the command-line programs between
    # releases, so pass whichever name this source tree knows.
    local png_programs=-DPNG_EXECUTABLES=OFF
    if grep -q 'option(PNG_TOOLS' "$work/src/libpng1.6/CMakeLists.txt"; then
        png_programs=-DPNG_TOOLS=OFF
    fi
    cmake_build "$triple" "$prefix" libpng1.6 \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF "$png_programs" \
        -DZLIB_LIBRARY:FILEPATH="$zlib_lib" -DZLIB_INCLUDE_DIR:PATH="$zlib_inc"
}
