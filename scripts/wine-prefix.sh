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
# The recipe's version: a prefix made by an older recipe is made again.
recipe=4
if [ "$(cat "$WINEPREFIX/.corvella-ready" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&-
    # The program's texts are Japanese. The fonts Wine's windows use have no
    # Japanese glyphs; linking them to the IPA font shows the texts under any
    # locale instead of empty boxes.
    link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI" "Arial" "Lucida Sans Unicode"; do
        "$WINE" reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f </dev/null >/dev/null 2>&1 9>&-
    done
    # The caption buttons are drawn with this symbol font. Wine as Debian
    # builds it does not find the fonts of its own package by itself.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    # The English dialogs name Tahoma, which every Windows has; without it
    # Wine draws them in whatever face the locale prefers, a Japanese one in a
    # Japanese locale.
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    "$WINESERVER" -w 9>&-
    echo "$recipe" >"$WINEPREFIX/.corvella-ready"
fi
# Keep the server up between test programs, but not for ever.
# The lock's descriptor is closed for Wine's processes: the server and its
# services outlive this script and would hold the lock for as long.
"$WINESERVER" -p 30 </dev/null >/dev/null 2>&1 9>&- || true
"$WINE" wineboot </dev/null >/dev/null 2>&1 9>&- || true
