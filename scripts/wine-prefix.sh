#!/bin/bash
# Makes the Wine prefix of the tests once and starts its server with its
# output sent away, so that test runners reading a test's output do not wait
# for Wine's background services.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.corvella-ready" ]; then
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&-
    "$WINESERVER" -w 9>&-
    touch "$WINEPREFIX/.corvella-ready"
fi
# Keep the server up between test programs, but not for ever.
# The lock's descriptor is closed for Wine's processes: the server and its
# services outlive this script and would hold the lock for as long.
"$WINESERVER" -p 30 </dev/null >/dev/null 2>&1 9>&- || true
"$WINE" wineboot </dev/null >/dev/null 2>&1 9>&- || true
