#!/bin/bash
# Installs the Debian packages the build and the tests need, when any is
# missing. Quick when everything is there. Run as root.
#
# The native build links Debian's image libraries; the Windows builds link
# ones that scripts/build-deps.sh cross-builds (libjpeg-turbo, libpng, libtiff,
# libwebp, and the JPEG XL decoder with highway, brotli and lcms2) with nasm,
# dpkg-dev (to unpack Debian's source packages), curl (to fetch a source
# package from the archive's pool when apt insists on a pool that does not
# serve it) and the MinGW zlib. The fuzz build needs clang
# and its sanitizer and libFuzzer runtimes, which clang only recommends. The
# desktop tests run Wine on an Xvfb display, drive it with xdotool and read it
# back with ImageMagick; the test of several monitors runs an Xephyr server of
# two screens inside Xvfb, since Wine finds only one monitor on Xvfb itself.
# The IPA font gives Wine's windows Japanese glyphs, and Wine's own fonts the
# symbols of the caption buttons. Wine takes its code page
# from the locale, so the pictures of the settings pages need the Japanese and
# a Western UTF-8 locale generated, and the tests of names in every script a
# Russian one besides (code page 1251).
# The real-encoder corpus test writes its pictures with ImageMagick, netpbm,
# libtiff's and libjpeg-turbo's tools, pngcrush, optipng, icoutils, and the
# WebP, AVIF and JPEG XL libraries' own encoders and decoders; exiftool tags
# its photos with orientations; its damaged files are made by a Python
# script, and the peak memory of loading each is measured with GNU time. The
# model of the fill and fit styles computes its bitmaps with numpy.
# The sample settings that scripts/run.sh starts the program with name the
# photographs of lomiri-wallpapers-20.04 (four JPEGs in /usr/share/backgrounds,
# CC BY-SA 3.0, 11 MB, no dependencies): the smallest package of desktop
# photographs in Debian 12, so that a first run shows real pictures.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config googletest
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-x86-64
    binutils-mingw-w64-i686
    wine64
    libjpeg62-turbo-dev libpng-dev libtiff-dev libwebp-dev libavif-dev libjxl-dev
    nasm dpkg-dev curl libz-mingw-w64-dev
    clang libclang-rt-14-dev
    xvfb xserver-xephyr imagemagick xdotool fonts-ipafont-gothic fonts-wine locales
    netpbm libtiff-tools libjpeg-turbo-progs pngcrush optipng icoutils
    webp libavif-bin libjxl-tools libimage-exiftool-perl python3 python3-numpy time
    lomiri-wallpapers-20.04
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
locales=()
for l in ja_JP en_US ru_RU; do
    locale -a 2>/dev/null | grep -qix "$l.utf8" || locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}) or locales (${locales[*]}); run as root" >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
# localedef adds one locale to the archive without touching the others.
for l in "${locales[@]}"; do
    echo "setup: generating the locale $l.UTF-8"
    localedef -i "$l" -c -f UTF-8 -A /usr/share/locale/locale.alias "$l.UTF-8"
done
