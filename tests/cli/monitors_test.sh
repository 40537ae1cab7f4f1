#!/bin/bash
# The render command for layouts of several monitors: the bitmap of the whole
# desktop holds, in each monitor's place, what that monitor's own composition
# gives, and bad layouts are refused with one line and status 2.
# Usage: monitors_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
if [ ${#runner[@]} -gt 0 ]; then
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
else
    topath() { printf '%s' "$1"; }
fi
run() { "${runner[@]}" "$cli" "$@" | tr -d '\r'; }
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1))
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fi
}

# Pictures from ImageMagick: wider and taller than the monitors, and smaller.
convert -size 90x40 gradient:'#c02010-#10a0f0' "$work/wide.png"
convert -size 33x71 gradient:'#20f040-#f0f020' -rotate 0 "$work/tall.bmp"
convert -size 17x11 xc:'#8040c0' -fill '#ffffff' -draw 'point 3,4' "$work/small.png"
# Style 2 fits every picture; style 1 leaves it centred.
for style in 1 2; do
    printf '[app]\r\nnMethod=%d\r\nnResizeMethod=1\r\nbPreserveAspect=1\r\nnMonitorMode=%d\r\n' "$style" 1 > "$work/m1s$style.ini"
    printf '[app]\r\nnMethod=%d\r\nnResizeMethod=1\r\nbPreserveAspect=1\r\nnMonitorMode=%d\r\n' "$style" 2 > "$work/m2s$style.ini"
    printf '[app]\r\nnMethod=%d\r\nnResizeMethod=1\r\nbPreserveAspect=1\r\nnMonitorMode=%d\r\n' "$style" 0 > "$work/m0s$style.ini"
done

# What --screen gives for one picture on one screen, marked when centred.
reference() {  # INI WxH IMAGE NAME
    local said
    said=$(run render --ini "$(topath "$work/$1")" --screen "$2" "$(topath "$work/$3")" "$(topath "$work/$4")")
    [ "$said" == centred ] && printf '%s:centred' "$work/$4" || printf '%s' "$work/$4"
}

# Layouts: right of the primary with a gap below it; left of and above it
# (both wrap); straddling the primary's columns above it; three monitors.
layouts=(
    "64x48+0+0,40x30+64+0"
    "64x48+0+0,30x60-30-10"
    "64x48+0+0,40x30+10-30"
    "64x48+0+0,30x60-30-10,40x30+64+20"
)
images=(wide.png tall.bmp small.png)
for style in 1 2; do
    for layout in "${layouts[@]}"; do
        IFS=, read -ra mons <<< "$layout"
        # Mode 1: one picture per monitor, in the layout's order.
        args=() refs=()
        for i in "${!mons[@]}"; do
            img=${images[$((i % 3))]}
            args+=("$(topath "$work/$img")")
            refs+=("$(reference "m0s$style.ini" "${mons[$i]%%[+-]*}" "$img" "ref$i.bmp")")
        done
        said=$(run render --ini "$(topath "$work/m1s$style.ini")" --monitors "$layout" "${args[@]}" "$(topath "$work/out.bmp")")
        check "mode 1 style $style on $layout says composed" composed "$said"
        msg=$(python3 "$here/desktop_bitmap.py" "$work/out.bmp" "$layout" 1 "${refs[@]}" 2>&1)
        check "mode 1 style $style on $layout" "" "$msg"
        rm -f "$work/out.bmp"

        # Mode 2: one picture across the box around them.
        box=$(python3 -c '
import re, sys
m = [tuple(int(v) for v in re.fullmatch(r"(\d+)x(\d+)([+-]\d+)([+-]\d+)", s).groups()) for s in sys.argv[1].split(",")]
print("%dx%d" % (max(a[2] + a[0] for a in m) - min(a[2] for a in m), max(a[3] + a[1] for a in m) - min(a[3] for a in m)))' "$layout")
        ref=$(reference "m0s$style.ini" "$box" wide.png refbox.bmp)
        said=$(run render --ini "$(topath "$work/m2s$style.ini")" --monitors "$layout" "$(topath "$work/wide.png")" "$(topath "$work/out.bmp")")
        check "mode 2 style $style on $layout says composed" composed "$said"
        msg=$(python3 "$here/desktop_bitmap.py" "$work/out.bmp" "$layout" 2 "$ref" 2>&1)
        check "mode 2 style $style on $layout" "" "$msg"
        rm -f "$work/out.bmp"
    done
    # Mode 0: exactly what --screen writes for the primary and the first picture.
    run render --ini "$(topath "$work/m0s$style.ini")" --screen 64x48 "$(topath "$work/tall.bmp")" "$(topath "$work/s.bmp")" >/dev/null
    said=$(run render --ini "$(topath "$work/m0s$style.ini")" --monitors "64x48+0+0,30x60-30-10" "$(topath "$work/tall.bmp")" "$(topath "$work/wide.png")" "$(topath "$work/m.bmp")")
    cmp -s "$work/s.bmp" "$work/m.bmp"
    check "mode 0 style $style is the primary's --screen render" 0 "$?"
    [ "$style" == 1 ] && expected=centred || expected=composed
    check "mode 0 style $style says $expected" "$expected" "$said"
done

# Refusals: one line on standard error, status 2, nothing written.
refuse() {  # NAME INI LAYOUT IMAGE...
    local name=$1 ini=$2 layout=$3
    shift 3
    local imgs=()
    for img in "$@"; do imgs+=("$(topath "$work/$img")"); done
    local err rc
    err=$("${runner[@]}" "$cli" render --ini "$(topath "$work/$ini")" --monitors "$layout" "${imgs[@]}" "$(topath "$work/no.bmp")" 2>&1 >/dev/null)
    rc=$?
    check "$name: status" 2 "$rc"
    check "$name: one line" 1 "$(printf '%s\n' "$err" | grep -c .)"
    [ ! -e "$work/no.bmp" ]
    check "$name: nothing written" 0 "$?"
    rm -f "$work/no.bmp"
}
refuse "empty layout" m1s2.ini "" wide.png
refuse "a side of 0" m1s2.ini "64x0+0+0" wide.png
refuse "a side above 32767" m1s2.ini "64x48+0+0,32768x10+64+0" wide.png wide.png
refuse "a box too wide" m1s2.ini "64x48+0+0,32000x10+64+0,1000x10-1000+0" wide.png wide.png wide.png
refuse "a box too tall" m2s2.ini "64x48+0+0,10x32760+0+48" wide.png
refuse "primary off the origin" m1s2.ini "64x48+1+0,40x30+64+0" wide.png wide.png
refuse "a rectangle without place" m1s2.ini "64x48+0+0,40x30" wide.png wide.png
refuse "an empty rectangle" m1s2.ini "64x48+0+0,,40x30+64+0" wide.png wide.png wide.png
refuse "a trailing comma" m1s2.ini "64x48+0+0," wide.png
refuse "words in the layout" m1s2.ini "64x48+0+0,big" wide.png wide.png
refuse "too few pictures for mode 1" m1s2.ini "64x48+0+0,40x30+64+0" wide.png
refuse "too many pictures for mode 1" m1s2.ini "64x48+0+0,40x30+64+0" wide.png wide.png wide.png
refuse "two pictures for mode 2" m2s2.ini "64x48+0+0,40x30+64+0" wide.png wide.png

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
