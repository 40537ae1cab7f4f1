# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The libtiff recipe of scripts/build-deps.sh, which sources this file.

build_libtiff() {
    local triple=$1 prefix=$2 zlib_lib=$3 zlib_inc=$4
    cmake_configure "$triple" "$prefix" tiff \
        -DBUILD_SHARED_LIBS=OFF \
        -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
        -Dzlib=ON -Djpeg=ON -Dpixarlog=OFF \
        -Dwebp=OFF -Dzstd=OFF -Dlzma=OFF -Djbig=OFF -Dlibdeflate=OFF -Dlerc=OFF \
        -Djpeg12=OFF -Dcxx=OFF -Dsphinx=OFF \
        -DZLIB_LIBRARY:FILEPATH="$zlib_lib" -DZLIB_INCLUDE_DIR:PATH="$zlib_inc"
    # libtiff gives up on JPEG or zlib support without an error when it
    # cannot find them, which would leave wallpapers in those TIFF flavours
    # unreadable; refuse such a build before spending time on it.
    check_tiff_config "$triple" "$work/build/$triple/tiff"
    cmake_build_install "$triple" tiff
}

check_tiff_config() {
    local triple=$1 bld=$2 header macro
    for header in "$bld/libtiff/tif_config.h" "$bld/libtiff/tiffconf.h"; do
        [ -f "$header" ] || die "$triple: libtiff's configure step did not generate $(basename "$header")"
    done
    for macro in JPEG_SUPPORT ZIP_SUPPORT; do
        grep -Eq "^#define[[:space:]]+$macro([[:space:]]|$)" "$bld/libtiff/tiffconf.h" "$bld/libtiff/tif_config.h" \
            || die "$triple: libtiff was configured without $macro (its CMake did not find the library; see the configure log)"
    done
}
