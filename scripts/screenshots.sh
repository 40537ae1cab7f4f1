#!/bin/bash
# Makes the pictures of the settings window that the README shows: corvel.exe
# runs under Wine with a Japanese locale on a private desktop, the settings
# sheet is opened from the tray command, and each page is photographed.
#   scripts/screenshots.sh                          -> docs/settings-NN.png
#   scripts/screenshots.sh --locale en_US.UTF-8 DIR -> DIR/settings-NN.png,
#     the running program as a Western system shows it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
locale=ja_JP.UTF-8
out=$root/docs
while [ $# -gt 0 ]; do
    case "$1" in
        --locale) locale=$2; shift 2 ;;
        -*) echo "usage: $0 [--locale LOCALE] [OUTDIR]" >&2; exit 2 ;;
        *) mkdir -p "$1"; out=$(cd "$1" && pwd); shift ;;
    esac
done
scripts/setup.sh
scripts/build-deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target corvel corvella_driver >/dev/null
exec bash tests/e2e/with_desktop.sh bash scripts/screenshots-inside.sh "$root" "$locale" "$out"
