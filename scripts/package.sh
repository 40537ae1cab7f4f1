#!/bin/bash
# Builds the release corvel.exe for each processor and packs it for Windows
# users with a sample settings file and a readme in English and in Japanese:
#   scripts/package.sh -> dist/corvella-VERSION-win64.zip  (x86_64: the main
#                                                          download, the build
#                                                          the tests run)
#                         dist/corvella-VERSION-win32.zip  (i686, for 32-bit
#                                                          Windows)
# VERSION is the one of project() in CMakeLists.txt, which the program's
# version resource is made from. scripts/check-package.py then opens both
# zips and checks what a user would get, the version in each program against
# the zip's name included; a zip that fails is removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The image libraries of both targets; this returns at once when both cached
# prefixes are complete.
scripts/build-deps.sh x86_64-w64-mingw32 i686-w64-mingw32

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p dist
zips=()
for preset in win64 win32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target corvel
    # The version CMake took from project(), as the build saw it.
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build/$preset/CMakeCache.txt")
    [ -n "$version" ] || { echo "package: build/$preset/CMakeCache.txt names no project version" >&2; exit 1; }

    rm -rf "${stage:?}/corvella"
    mkdir "$stage/corvella"
    # The win64 preset is the tests' build and keeps its debugging
    # information; users get the same code without it and without symbols.
    case "$preset" in
        win64) triple=x86_64-w64-mingw32 ;;
        win32) triple=i686-w64-mingw32 ;;
    esac
    "$triple-strip" -o "$stage/corvella/corvel.exe" "build/$preset/src/corvel.exe"
    # Windows' own tools read CRLF text best. The settings file stays ASCII,
    # as the program reads it in the system's code page; the readmes are
    # UTF-8 with a byte order mark, without which Notepad before Windows 10
    # takes them for the code page's text and garbles the Japanese.
    sed 's/$/\r/' packaging/sample.ini >"$stage/corvella/sample.ini"
    for readme in readme-en.txt readme-ja.txt; do
        { printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "packaging/$readme"; } \
            >"$stage/corvella/$readme"
    done
    out="$root/dist/corvella-$version-$preset.zip"
    rm -f "$out"
    (cd "$stage" && cmake -E tar cf "$out" --format=zip corvella)
    zips+=("$out")
done

if ! python3 scripts/check-package.py "${zips[@]}"; then
    rm -f "${zips[@]}"
    echo "package: the zips failed their check and were removed" >&2
    exit 1
fi
for z in "${zips[@]}"; do
    echo "package: $z"
done
