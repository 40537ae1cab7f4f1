# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The brotli recipe of scripts/build-deps.sh, which sources this file.

# JPEG XL's decoder needs brotli's decoder; its configure step also insists
# on the encoder. brotli's own install always adds the DLLs, their import
# libraries and the command-line program, and names the archives
# libbrotli*-static.a. Only the archives are built here, and they are installed
# under the plain names, so that -lbrotlidec and the pkg-config files resolve
# to them and nothing in the prefix can pull in a DLL.
build_brotli() {
    local triple=$1 prefix=$2 lib
    local bld="$work/build/$triple/brotli" log="$work/logs/$triple-brotli.log"
    cmake_configure "$triple" "$prefix" brotli -DBROTLI_DISABLE_TESTS=ON
    run_step "$triple: building brotli" "$log" \
        cmake --build "$bld" -j "$JOBS" --target brotlicommon-static brotlidec-static brotlienc-static
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    for lib in brotlicommon brotlidec brotlienc; do
        cp "$bld/lib$lib-static.a" "$prefix/lib/lib$lib.a"
        cp "$bld/lib$lib.pc" "$prefix/lib/pkgconfig/lib$lib.pc"
    done
    cp -R "$work/src/brotli/c/include/brotli" "$prefix/include/"
    cd "$work" || die "cannot enter $work"
}
