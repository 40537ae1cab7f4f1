# shellcheck shell=bash
# shellcheck disable=SC2154 # $work comes from scripts/build-deps.sh
# The libwebp recipe of scripts/build-deps.sh, which sources this file.

# The decoder, the demuxer (animated files and the EXIF and ICC chunks) and
# the encoder, which comes with the same library; none of the programs, so no
# GIF, PNG or JPEG library is needed. libwebp picks its SSE2 and SSE4.1 code
# at run time from the processor's feature bits, so SIMD costs nothing on a
# processor without it.
build_libwebp() {
    local triple=$1 prefix=$2
    cmake_configure "$triple" "$prefix" libwebp \
        -DBUILD_SHARED_LIBS=OFF -DWEBP_ENABLE_SIMD=ON -DWEBP_USE_THREAD=ON \
        -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
        -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
        -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF
    # The SIMD files are left out without an error when the compiler check
    # fails, which would only show as slow decoding.
    check_webp_simd "$triple" "$work/build/$triple/libwebp"
    cmake_build_install "$triple" libwebp
}

check_webp_simd() {
    local triple=$1 bld=$2 flag
    for flag in SSE2 SSE41; do
        grep -q "^WEBP_HAVE_FLAG_$flag:INTERNAL=1" "$bld/CMakeCache.txt" \
            || die "$triple: libwebp was configured without $flag (see the configure log)"
    done
}
