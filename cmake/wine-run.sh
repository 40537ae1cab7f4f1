#!/bin/sh
# Runs a Windows program under 64-bit Wine in the test prefix. The prefix and
# its server are made ready once by scripts/wine-prefix.sh; if that has not
# happened yet (a test run by hand), it happens here.
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/wine-env.sh"
if [ ! -f "$WINEPREFIX/.corvella-ready" ]; then
    "$here/scripts/wine-prefix.sh" >/dev/null 2>&1 || { echo "wine-run: cannot prepare $WINEPREFIX" >&2; exit 1; }
fi
exec /usr/lib/wine/wine64 "$@"
