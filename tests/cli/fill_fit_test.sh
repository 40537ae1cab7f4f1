#!/bin/bash
# The styles that show one copy of a picture, fill (5) and fit (6), and the
# background around a fitted or centred picture, rendered by the program and
# compared byte for byte with fill_fit_model.py, which works each bitmap out
# from the definitions on its own: every base point, every resize method,
# every background; pictures wider, taller and of the screen's shape,
# smaller than the screen, one pixel wide and one pixel high, larger on both
# sides, streamed (24-bit PNG and BMP) and decoded whole (a palette PNG); on
# one screen, on
# each of several monitors and across them.
# Usage: fill_fit_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's numpy belongs to Debian's interpreter.
python=${CORVELLA_PYTHON:-/usr/bin/python3}
failures=0
passes=0
if [ ${#runner[@]} -gt 0 ]; then
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
else
    topath() { printf '%s' "$1"; }
fi
run() { "${runner[@]}" "$cli" "$@" | tr -d '\r'; }
# A render prints what it wrote. On a busy machine Wine now and then ends a
# program before it has run at all, which prints nothing: such a render is
# started again, twice at most.
render() {
    local said tries=0
    while :; do
        said=$(run render "$@")
        if [ -n "$said" ] || [ ${#runner[@]} -eq 0 ] || [ $tries -ge 2 ]; then break; fi
        tries=$((tries + 1))
    done
    printf '%s' "$said"
}
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1))
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fi
}
ini() {  # ini FILE STYLE METHOD BASE BACKGROUND COLOUR [MONITOR MODE]
    printf '[app]\r\nnMethod=%d\r\nnResizeMethod=%d\r\nnTileStartPoint=%d\r\nnBackground=%d\r\nnBackgroundColor=%d\r\nnMonitorMode=%d\r\n' \
        "$2" "$3" "$4" "$5" "$6" "${7:-0}" > "$1"
}

# Pictures from ImageMagick. Wider and taller than the screen, its shape
# (larger), smaller (enlarged), one pixel wide, one pixel high; 24-bit PNG and
# BMP are scaled while decoding, a palette PNG is decoded whole.
convert -size 90x40 gradient:'#c02010-#10a0f0' PNG24:"$work/wide.png"
convert -size 33x71 -seed 4 plasma:fractal BMP3:"$work/tall.bmp"
convert -size 128x96 -seed 5 plasma:fractal PNG24:"$work/shape.png"
convert -size 17x11 -seed 6 plasma:fractal PNG24:"$work/small.png"
convert -size 1x37 gradient:'#ff0000-#0000ff' PNG24:"$work/column.png"
convert -size 53x1 gradient:'#00ff00-#ff00ff' PNG24:"$work/row.png"
convert -size 45x60 -seed 7 plasma:fractal -colors 40 PNG8:"$work/palette.png"
# Larger than the screen on both sides, of other shapes: scaled down while
# decoding and cut at the sides or at the top and bottom.
convert -size 200x90 -seed 8 plasma:fractal PNG24:"$work/big-wide.png"
convert -size 80x190 -seed 9 plasma:fractal BMP3:"$work/big-tall.bmp"
colour=$((0x3A * 65536 + 0x7F * 256 + 0xC4))

# One screen: the picture's own screen (of its shape for shape.png, an odd
# size for the others, so that halves of odd differences are truncated).
cases=$work/cases
: > "$cases"
n=0
for img in wide.png tall.bmp shape.png small.png column.png row.png palette.png big-wide.png big-tall.bmp; do
    screen=61x47
    [ "$img" == shape.png ] && screen=64x48
    for base in 0 1 2 3 4 5 6 7 8; do
        for method in 0 1 2 3; do
            # Fill, with a background that must not show; fit, with each
            # background in turn across the base points and methods.
            for style in 5 6; do
                bg=$(((base + method) % 3))
                n=$((n + 1))
                ini "$work/c$n.ini" "$style" "$method" "$base" "$bg" "$colour"
                echo "$work/$img $screen $style $method $base $bg $colour $work/ref$n.bmp" >> "$cases"
                echo "$n $img $screen $style $method $base $bg" >> "$work/list"
            done
        done
    done
done
"$python" "$here/fill_fit_model.py" < "$cases" || { echo "FAIL the model"; exit 1; }
while read -r k img screen style method base bg; do
    said=$(render --ini "$(topath "$work/c$k.ini")" --screen "$screen" "$(topath "$work/$img")" "$(topath "$work/out.bmp")")
    name="style $style method $method base $base background $bg: $img on $screen"
    check "$name says composed" composed "$said"
    cmp -s "$work/ref$k.bmp" "$work/out.bmp"
    check "$name" 0 "$?"
    rm -f "$work/out.bmp"
done < "$work/list"

# An effect comes before the composition (and the picture is then composed
# whole): mirrored, filled and fitted on each background.
: > "$cases"
for img in big-tall.bmp big-wide.png small.png; do
    for spec in "5 2 6 0" "6 3 2 2" "6 1 4 1" "5 0 1 0" "5 1 4 0" "5 3 8 0" "5 1 0 2"; do
        read -r style method base bg <<< "$spec"
        name="mirrored $img, style $style method $method base $base background $bg"
        ini "$work/e.ini" "$style" "$method" "$base" "$bg" "$colour"
        printf 'bGraphFlipLR=1\r\n' >> "$work/e.ini"
        echo "$work/$img 61x47 $style $method $base $bg $colour $work/eref.bmp mirror" > "$cases"
        "$python" "$here/fill_fit_model.py" < "$cases" || { echo "FAIL the model"; exit 1; }
        said=$(render --ini "$(topath "$work/e.ini")" --screen 61x47 "$(topath "$work/$img")" "$(topath "$work/out.bmp")")
        check "$name says composed" composed "$said"
        cmp -s "$work/eref.bmp" "$work/out.bmp"
        check "$name" 0 "$?"
        rm -f "$work/out.bmp"
    done
done

# Several monitors: each in its own size (mode 1), the box around them
# (mode 2), and a centred picture that a monitor of several shows on the
# background (style 1, mode 1).
layouts=("64x48+0+0,30x60-30-10" "64x48+0+0,40x30+10-30,23x17+64+5")
images=(tall.bmp wide.png small.png)
: > "$cases"
declare -a runs=()
m=0
for layout in "${layouts[@]}"; do
    IFS=, read -ra mons <<< "$layout"
    box=$("$python" -c '
import re, sys
m = [tuple(int(v) for v in re.fullmatch(r"(\d+)x(\d+)([+-]\d+)([+-]\d+)", s).groups()) for s in sys.argv[1].split(",")]
print("%dx%d" % (max(a[2] + a[0] for a in m) - min(a[2] for a in m), max(a[3] + a[1] for a in m) - min(a[3] for a in m)))' "$layout")
    for spec in "5 2 7 0" "6 3 4 2" "6 1 2 1" "1 2 4 2" "1 0 8 1"; do
        read -r style method base bg <<< "$spec"
        m=$((m + 1))
        ini "$work/m1_$m.ini" "$style" "$method" "$base" "$bg" "$colour" 1
        refs=()
        for i in "${!mons[@]}"; do
            echo "$work/${images[$((i % 3))]} ${mons[$i]%%[+-]*} $style $method $base $bg $colour $work/mref${m}_$i.bmp" >> "$cases"
            refs+=("$work/mref${m}_$i.bmp")
        done
        runs+=("1|$layout|$m|${refs[*]}|$spec")
        [ "$style" == 1 ] && continue
        ini "$work/m2_$m.ini" "$style" "$method" "$base" "$bg" "$colour" 2
        echo "$work/wide.png $box $style $method $base $bg $colour $work/sref$m.bmp" >> "$cases"
        runs+=("2|$layout|$m|$work/sref$m.bmp|$spec")
    done
done
"$python" "$here/fill_fit_model.py" < "$cases" || { echo "FAIL the model"; exit 1; }
for r in "${runs[@]}"; do
    IFS='|' read -r mode layout k refs spec <<< "$r"
    IFS=, read -ra mons <<< "$layout"
    args=()
    if [ "$mode" == 1 ]; then
        for i in "${!mons[@]}"; do args+=("$(topath "$work/${images[$((i % 3))]}")"); done
    else
        args=("$(topath "$work/wide.png")")
    fi
    said=$(render --ini "$(topath "$work/m${mode}_$k.ini")" --monitors "$layout" "${args[@]}" "$(topath "$work/out.bmp")")
    check "mode $mode (style method base background: $spec) on $layout says composed" composed "$said"
    # shellcheck disable=SC2086
    msg=$("$python" "$here/desktop_bitmap.py" "$work/out.bmp" "$layout" "$mode" $refs 2>&1)
    check "mode $mode (style method base background: $spec) on $layout" "" "$msg"
    rm -f "$work/out.bmp"
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
