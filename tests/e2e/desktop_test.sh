#!/bin/bash
# Installs, re-records and clears the wallpaper on a real Wine desktop and
# checks what a user would see: the desktop's pixels in a screenshot, the
# WallPaper value and the bitmap file.
#
#   desktop_test.sh WINE_RUN PROBE_EXE
#
# Run it inside with_desktop.sh, which gives it an Xvfb display, a Wine
# prefix and a virtual desktop of its own.
set -euo pipefail
wine_run=$1
probe=$2

work=$CORVELLA_DESKTOP_WORK

pixel() {  # pixel X Y -> "#RRGGBB" of the root window
    import -display "$DISPLAY" -window root "$work/shot.png"
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
failures=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
winpath() { echo "Z:${1//\//\\}"; }

# Two pictures of two columns each: red | blue, and green | yellow.
convert -size 1x2 xc:'#FF0000' -size 1x2 xc:'#0000FF' +append BMP3:"$work/red-blue.bmp"
convert -size 1x2 xc:'#00FF00' -size 1x2 xc:'#FFFF00' +append BMP3:"$work/green-yellow.bmp"
mkdir -p "$work/first" "$work/second"
first=$(winpath "$work/first/")
second=$(winpath "$work/second/")

probe() {  # the probe's report; its exit status is in the report as result=
    local out
    out=$("$wine_run" "$probe" "$@" </dev/null 2>&1) || true
    printf '%s\n' "$out" | tr -d '\r'
}
value() { sed -n "s/^$1=//p" <<<"$2"; }

# Start from a desktop without a wallpaper, whatever the copied prefix held.
probe clear x "$first" >/dev/null
sleep 1
before=$(pixel 256 384)

# Fitted to the 1024 x 768 desktop: the left half shows the first column.
out=$(probe install "$(winpath "$work/red-blue.bmp")" "$first")
check "install succeeds" 1 "$(value result "$out")"
check "install records the bitmap" "${first}corvella.bmp" "$(value WallPaper "$out")"
sleep 1
check "left half of the desktop" "#FF0000" "$(pixel 256 384)"
check "right half of the desktop" "#0000FF" "$(pixel 768 384)"

out=$(probe registry-only "$(winpath "$work/green-yellow.bmp")" "$second")
check "registry-only change succeeds" 1 "$(value result "$out")"
check "registry-only records the new bitmap" "${second}corvella.bmp" "$(value WallPaper "$out")"
sleep 1
check "registry-only leaves the desktop" "#FF0000" "$(pixel 256 384)"

out=$(probe clear x "$first")
check "clearing succeeds" 1 "$(value result "$out")"
check "clearing empties the value" "" "$(value WallPaper "$out")"
check "clearing deletes the bitmap" absent "$(value bitmap "$out")"
sleep 1
check "cleared desktop shows its own background" "$before" "$(pixel 256 384)"

# A file that is not a picture: the change fails quietly and changes nothing.
printf 'not a picture' >"$work/broken.bmp"
out=$(probe install "$(winpath "$work/broken.bmp")" "$first")
check "broken file fails" 0 "$(value result "$out")"
check "broken file shows no message" "" "$(grep '^message:' <<<"$out" || true)"

[ "$failures" -eq 0 ]
