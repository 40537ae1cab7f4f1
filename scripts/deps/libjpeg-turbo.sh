# shellcheck shell=bash
# The libjpeg-turbo recipe of scripts/build-deps.sh, which sources this file.

# The v6b API (JPEG_LIB_VERSION 62) is the one every consumer of libjpeg
# understands, and the SIMD code is what makes decoding large photos fast.
build_libjpeg_turbo() {
    local triple=$1 prefix=$2
    cmake_build "$triple" "$prefix" libjpeg-turbo \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
        -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
}
