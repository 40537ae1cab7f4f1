# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The JPEG XL recipe of scripts/build-deps.sh, which sources this file.

# Only the decoder library (libjxl_dec) and the thread runner (libjxl_threads)
# are built: a wallpaper is only ever read, and the encoder would add about a
# third to the compile time. Debian's tarball has empty third_party folders, so
# highway, brotli and lcms2 come from this prefix, as Debian's own build takes
# them from the system; skcms is not in the tarball and stays off, as it does
# in Debian's build.
#
# libjxl's install step covers the whole library, encoder included, so the
# two archives, the headers (the public ones but the encoder's, and the
# generated version and export headers) and pkg-config files are installed
# here by hand. A user of the archives defines JXL_STATIC_DEFINE and
# JXL_THREADS_STATIC_DEFINE, or the headers declare every function as a DLL
# import; the pkg-config files say so.
build_libjxl() {
    local triple=$1 prefix=$2
    local bld="$work/build/$triple/jpeg-xl" log="$work/logs/$triple-jpeg-xl.log"
    cmake_configure "$triple" "$prefix" jpeg-xl \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DJPEGXL_ENABLE_TOOLS=OFF -DJPEGXL_ENABLE_DEVTOOLS=OFF \
        -DJPEGXL_ENABLE_BENCHMARK=OFF -DJPEGXL_ENABLE_EXAMPLES=OFF \
        -DJPEGXL_ENABLE_FUZZERS=OFF -DJPEGXL_ENABLE_VIEWERS=OFF \
        -DJPEGXL_ENABLE_PLUGINS=OFF -DJPEGXL_ENABLE_DOXYGEN=OFF \
        -DJPEGXL_ENABLE_MANPAGES=OFF -DJPEGXL_ENABLE_JNI=OFF \
        -DJPEGXL_ENABLE_SJPEG=OFF -DJPEGXL_ENABLE_OPENEXR=OFF \
        -DJPEGXL_ENABLE_TCMALLOC=OFF -DJPEGXL_ENABLE_PROFILER=OFF \
        -DJPEGXL_ENABLE_SKCMS=OFF -DJPEGXL_BUNDLE_SKCMS=OFF \
        -DJPEGXL_BUNDLE_LIBPNG=OFF -DJPEGXL_WARNINGS_AS_ERRORS=OFF \
        -DJPEGXL_FORCE_SYSTEM_BROTLI=ON -DJPEGXL_FORCE_SYSTEM_HWY=ON \
        -DJPEGXL_FORCE_SYSTEM_LCMS2=ON -DJPEGXL_FORCE_SYSTEM_GTEST=ON
    run_step "$triple: building jpeg-xl (decoder and thread runner)" "$log" \
        cmake --build "$bld" -j "$JOBS" --target jxl_dec-static jxl_threads-static
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/jxl"
    cp "$bld/lib/libjxl_dec.a" "$bld/lib/libjxl_threads.a" "$prefix/lib/"
    find "$work/src/jpeg-xl/lib/include/jxl" "$bld/lib/include/jxl" -maxdepth 1 -name '*.h' \
        ! -name 'encode*.h' ! -name 'butteraugli*.h' -exec cp {} "$prefix/include/jxl/" \;
    # libjxl.pc describes the whole library; the decoder's needs neither the
    # brotli encoder nor lcms2.
    sed -e 's/^Name: libjxl$/Name: libjxl_dec/' \
        -e 's/^Description: .*/Description: JPEG XL decoder library/' \
        -e 's/^Requires.private: .*/Requires.private: libhwy libbrotlicommon libbrotlidec/' \
        -e 's/-ljxl$/-ljxl_dec/' \
        "$bld/lib/libjxl.pc" >"$prefix/lib/pkgconfig/libjxl_dec.pc"
    grep -q -- '-ljxl_dec$' "$prefix/lib/pkgconfig/libjxl_dec.pc" \
        || die "$triple: libjxl.pc no longer has the form libjxl_dec.pc is made from"
    cp "$bld/lib/libjxl_threads.pc" "$prefix/lib/pkgconfig/"
    cd "$work" || die "cannot enter $work"
}
