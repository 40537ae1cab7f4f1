#!/bin/bash
# Makes the pictures of the settings window that the README shows: corvel.exe
# runs under Wine with a Japanese locale on a private desktop, the settings
# sheet is opened from the tray command, and each page is photographed.
#   scripts/screenshots.sh            -> docs/settings-NN.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build-deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target corvel corvella_driver >/dev/null
exec bash tests/e2e/with_desktop.sh bash scripts/screenshots-inside.sh "$root"
