# shellcheck shell=bash
# The highway recipe of scripts/build-deps.sh, which sources this file.

# highway is the SIMD layer of JPEG XL: the library itself holds the
# processor detection, while the code for every target is compiled into the
# users of its headers. Its tests, examples and contrib code are left out.
build_highway() {
    local triple=$1 prefix=$2
    cmake_build "$triple" "$prefix" highway \
        -DBUILD_SHARED_LIBS=OFF -DHWY_FORCE_STATIC_LIBS=ON \
        -DBUILD_TESTING=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF \
        -DHWY_ENABLE_INSTALL=ON -DHWY_WARNINGS_ARE_ERRORS=OFF
}
