#!/bin/bash
# Builds the release (i686) corvel.exe and packs it for Windows users with a
# sample settings file and a short readme:
#   scripts/package.sh            -> dist/corvella-VERSION-win32.zip
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build-deps.sh i686-w64-mingw32
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target corvel

version=$(sed -n 's/^project(Corvella VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/corvella"
cp build/win32/src/corvel.exe "$stage/corvella/"
# Windows tools read CRLF text best.
sed 's/$/\r/' packaging/sample.ini >"$stage/corvella/sample.ini"
sed 's/$/\r/' packaging/readme.txt >"$stage/corvella/readme.txt"
mkdir -p dist
out="$root/dist/corvella-$version-win32.zip"
rm -f "$out"
(cd "$stage" && cmake -E tar cf "$out" --format=zip corvella)
echo "package: $out"
