#!/bin/bash
# Soak run: thousands of changes in one process, natively with a stand-in
# desktop and under Wine with the real desktop, registry and GDI, good and
# failing changes mixed. Prints memory and handle counts (plus GDI and USER
# objects on Windows) after the first change, at 10, 25, 50 and 75 % of the
# run and at its end; a leak shows as a column that keeps growing.
# Usage: bench/soak.sh [NATIVE_CHANGES] [WINE_CHANGES]   (build the native and
# win64 presets first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native_changes=${1:-5000}
wine_changes=${2:-500}
native=$root/build/native/bench/corvella-soak
windows=$root/build/win64/bench/corvella-soak.exe
for f in "$native" "$windows"; do
    [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f: build the native and win64 presets first" >&2; exit 1; }
done
data=$(mktemp -d /tmp/corvella-soak.XXXXXX)
trap 'rm -rf "$data"' EXIT

echo "== native, stand-in desktop, $native_changes changes"
"$native" "$native_changes" "$data/native"

echo "== Windows build under Wine, real desktop, $wine_changes changes"
bash "$root/tests/e2e/with_desktop.sh" "$root/cmake/wine-run.sh" "$windows" "$wine_changes" "Z:${data//\//\\}\\wine" |
    tr -d '\r'
