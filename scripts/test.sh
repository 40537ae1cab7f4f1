#!/bin/bash
# Installs what is missing, builds every preset and runs every test: natively,
# and the x86_64 Windows build under Wine. The i686 build, the release for
# 32-bit Windows, is compiled and linked; these machines cannot run 32-bit code. Last come the decoder
# fuzz targets, built with clang and sanitizers, each fuzzing briefly from its
# seeds and replaying its saved regression inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
# The Windows presets link image libraries cross-built into a cached prefix
# per triple; this returns at once when both prefixes are complete.
scripts/build-deps.sh x86_64-w64-mingw32 i686-w64-mingw32

for preset in native win64 win32 fuzz; do
    echo "== build $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

# The Windows programs must import only system DLLs.
for exe in build/win32/src/corvella-cli.exe build/win64/src/corvella-cli.exe build/win32/src/corvel.exe build/win64/src/corvel.exe; do
    triple=$( [ "${exe#build/win32}" != "$exe" ] && echo i686-w64-mingw32 || echo x86_64-w64-mingw32 )
    dlls=$("$triple-objdump" -p "$exe" | sed -n 's/.*DLL Name: //p' | tr '\n' ' ')
    for d in $dlls; do
        case "${d,,}" in
            kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|shlwapi.dll|ole32.dll|version.dll|winmm.dll|msvcrt.dll|comctl32.dll|comdlg32.dll) ;;
            *) echo "$exe imports $d, which Windows does not ship" >&2; exit 1 ;;
        esac
    done
done
# ... and pass no data text through a narrow-text function; the 64-bit
# programs are checked by the narrow_text_imports test of their build.
sh tests/win32/ansi_imports.sh i686-w64-mingw32-objdump tests/win32/ansi_imports_allowed.txt \
    build/win32/src/corvel.exe build/win32/src/corvella-cli.exe >/dev/null

. scripts/wine-env.sh
cleanup() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
scripts/wine-prefix.sh

status=0
echo "== tests native"
ctest --preset native -j2 || status=1
echo "== tests win64 (Wine)"
ctest --preset win64 -j2 || status=1
echo "== tests fuzz"
ctest --preset fuzz -j2 || status=1
exit $status
