#!/bin/bash
# The resident program on two monitors of different sizes under Wine: for
# each monitor mode, corvel.exe changes the wallpaper at start-up, and what
# it leaves is checked against the render command. Wine has no per-monitor
# wallpaper object and reports itself as Windows 7, so the program writes one
# bitmap of the whole desktop, tiled from the primary's corner, and records
# it as a tiled wallpaper; that bitmap must be byte for byte what
# `corvella-cli render --monitors` writes for the same settings, pictures and
# layout, which shows that the program found both monitors where they are and
# gave each the picture the order gives it. Wine paints no wallpaper outside
# a virtual desktop, so no screenshot is taken.
#
#   several_monitors_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE CLI_EXE LAYOUT
#
# LAYOUT is the layout with_monitors.sh sets up, in the render command's
# form, the primary first. Run it inside with_monitors.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
cli=$4
layout=$5
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"

# Until the command succeeds, for at most SECONDS of the clock: each try runs
# a Wine program, whose time a count of tries would leave out.
within() {  # within SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.3
    done
}
bitmap=$work/temp/corvella.bmp
bitmap_value=$(winpath "$work/temp/")corvella.bmp
recorded() { [ "$(value WallPaper "$(drive regget)")" = "$bitmap_value" ]; }
stamp_moved() { [ "$(bitmap_stamp)" != "$1" ]; }
bmp_size() {  # the width and height a BMP file's header gives, as WxH
    local w h
    read -r w h < <(od -An -t d4 -j 18 -N 8 "$1" 2>/dev/null) || true
    echo "${w:-none}x${h:-none}"
}
same_bytes() { cmp -s "$1" "$2" && echo yes || echo no; }

# The box around the monitors, as the bitmap of the whole desktop has it.
box_size() {
    local left=0 top=0 right=0 bottom=0 m w h x y
    IFS=, read -ra rects <<<"$1"
    for m in "${rects[@]}"; do
        [[ $m =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$ ]] || return 1
        w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=$((BASH_REMATCH[3])) y=$((BASH_REMATCH[4]))
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done
    echo "$((right - left))x$((bottom - top))"
}
primary_size=${layout%%,*}
primary_size=${primary_size%%[+-]*}

# Wine must report the layout that was set up; otherwise every check below
# would fail for a reason that is not the program's.
monitors=$(drive monitors)
reported=$(sed -n 's/^monitor=\([^ ]*\) primary=1$/\1/p' <<<"$monitors")
others=$(sed -n 's/^monitor=\([^ ]*\) primary=0$/\1/p' <<<"$monitors" | paste -sd, -)
check "Wine reports the monitors that were set up" "$layout" "$reported${others:+,$others}"
if [ "$failures" -ne 0 ]; then
    echo "  what Wine reports:"; sed 's/^/    /' <<<"$monitors"
    exit 1
fi

# Three pictures, none of a monitor's size or shape, each with a mark off
# its centre so that a picture turned, mirrored or moved shows. One picture
# per folder: the order of the list is then the order of the folders.
pics=$work/pics
mkdir -p "$pics/a" "$pics/b" "$pics/c" "$work/temp"
convert -size 120x300 gradient:'#c02010-#10a0f0' -rotate 90 -fill '#ffff00' -draw 'rectangle 12,10 70,40' "$pics/a/wide.png"
convert -size 90x210 gradient:'#20f040-#3010a0' -fill '#ffffff' -draw 'circle 22,30 22,44' "$pics/b/tall.bmp"
convert -size 100x160 gradient:'#f0e0c0-#402000' -rotate -90 -fill '#0000ff' -draw 'rectangle 120,60 150,90' -quality 92 "$pics/c/low.jpg"
a=$(winpath "$pics/a/wide.png") b=$(winpath "$pics/b/tall.bmp") c=$(winpath "$pics/c/low.jpg")

app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
pids=()
finish() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # For a look at what the test saw: CORVELLA_E2E_KEEP=DIR keeps the bitmaps.
    if [ -n "${CORVELLA_E2E_KEEP:-}" ]; then mkdir -p "$CORVELLA_E2E_KEEP" && cp "$work"/*.bmp "$CORVELLA_E2E_KEEP/" 2>/dev/null || true; fi
}
trap finish EXIT

# The settings of every case: the pictures fitted to each monitor (or to the
# box around them) with their proportions kept, which tiles them where they
# are narrower or lower, and a change at start-up to the next of the order.
settings() {  # settings [KEY=VALUE ...]
    {
        printf '[FilePath]\r\n0=%s\r\n1=%s\r\n2=%s\r\n' "$(winpath "$pics/a")" "$(winpath "$pics/b")" "$(winpath "$pics/c")"
        printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nszTempPath=%s\r\n' "$(winpath "$work/temp/")"
        printf 'bChangeWhenStart=1\r\nbAutoChangeWhenStart=1\r\nnMethod=2\r\nbPreserveAspect=1\r\nnResizeMethod=1\r\n'
        for kv in "$@"; do printf '%s\r\n' "$kv"; done
    } >"$app/default.ini"
    # The program writes its settings back at exit; the render command reads
    # them as the program read them.
    cp "$app/default.ini" "$work/case.ini"
}
render() {  # render NAME ARGS...: the render command's bitmap, $work/NAME.bmp
    local name=$1 said attempt
    shift
    # A run that printed nothing never got as far as the command (Wine could
    # not start it on a busy machine) and is tried again, as drive does.
    for attempt in 1 2 3; do
        said=$("$wine_run" "$cli" render --ini "$(winpath "$work/case.ini")" "$@" "$(winpath "$work/$name.bmp")" \
            </dev/null 2>>"$work/cli.err" | tr -d '\r') || true
        [ -n "$said" ] && break
    done
    check "the render command composes the reference $name.bmp" composed "$said"
}
# Values the program must write itself: whatever it leaves alone stays
# "stale" and shows.
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"WallPaper"="stale"\r\n"TileWallpaper"="stale"\r\n"WallpaperStyle"="stale"\r\n' >"$work/stale.reg"
made_stale() {
    "$WINE" reg import "$(winpath "$work/stale.reg")" </dev/null >/dev/null 2>&1 || true
    [ "$(value WallPaper "$(drive regget)")" = stale ]
}
start() {  # start NAME: the program with fresh output and values; waits for its change
    rm -f "$bitmap"
    within 30 made_stale || true
    check "$1: the values start stale" stale "$(value WallPaper "$(drive regget)")"
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    pids+=($!)
    check "$1: the program starts" 0 "$(value status "$(drive wait-main 60)")"
    # The value is written after the bitmap and after the other two values.
    within 60 recorded || true
    check "$1: the start-up change records the bitmap" "$bitmap_value" "$(value WallPaper "$(drive regget)")"
}
stop() {  # stop NAME
    drive command ID_EXIT >/dev/null
    check "$1: exit ends the program" 0 "$(value status "$(drive wait-exit 30)")"
}
# Keeps a copy of what the program wrote, for CORVELLA_E2E_KEEP.
keep() { [ -f "$bitmap" ] && cp "$bitmap" "$work/$1-program.bmp" || true; }
check_tiled() {  # check_tiled NAME: the values of a tiled whole-desktop bitmap
    local values
    values=$(drive regget)
    check "$1: TileWallpaper" 1 "$(value TileWallpaper "$values")"
    check "$1: WallpaperStyle" 0 "$(value WallpaperStyle "$values")"
}

box=$(box_size "$layout")
echo "layout $layout: the box is $box, the primary $primary_size"

# A picture for each monitor: the primary takes the order's first pick (the
# picture of folder a), the other monitor the next (folder b).
settings nMonitorMode=1
render mode1 --monitors "$layout" "$a" "$b"
render mode1-next --monitors "$layout" "$c" "$a"
start "mode 1"
keep mode1
check "mode 1: the bitmap covers the box around both monitors" "$box" "$(bmp_size "$bitmap")"
check "mode 1: each monitor shows its own picture in its place" yes "$(same_bytes "$work/mode1.bmp" "$bitmap")"
check_tiled "mode 1"
# Next, from the tray menu's command: the order goes on past its end, so the
# primary takes folder c and the other monitor folder a again.
before=$(bitmap_stamp)
drive command ID_NEXT_WALLPAPER >/dev/null
within 30 stamp_moved "$before" || true
keep mode1-next
check "mode 1: next gives the primary the third picture and the other the first" yes \
    "$(same_bytes "$work/mode1-next.bmp" "$bitmap")"
# Never show this picture again, the second item of its submenu: the other
# monitor's picture (folder a's) is banned and the set moves on. The item's
# id is the one the tray window gives it, from the command's row in the
# command table.
src=$(dirname "$0")/../../src
row=$(awk '/#define CORVELLA_SHELL_COMMANDS/ { on = 1; next }
    on && /X\(/ { if ($0 ~ /X\(NeverShowAgain,/) print n + 0; n++ }
    on && !/\\$/ { on = 0 }' "$src/core/shell/ShellCommands.h")
per_row=$(sed -n 's/.*constexpr std::size_t kPictureChoices = \([0-9]*\);.*/\1/p' "$src/win32/shell/ShellCommandMap.h")
first=$(sed -n 's/^#define ID_PICTURE_CHOICE_FIRST \([0-9]*\).*/\1/p' "$src/../resources/resource.h")
before=$(bitmap_stamp)
drive command $((first + row * per_row + 1)) >/dev/null
within 30 stamp_moved "$before" || true
check "mode 1: the never-show submenu's second item changes the desktop" yes "$(stamp_moved "$before" && echo yes || echo no)"
ban_file() { tr -d '\r' <"$app/banned.txt" 2>/dev/null; }
holds_a() { [ "$(ban_file)" = "$a" ]; }
within 10 holds_a || true
check "mode 1: the ban file holds the other monitor's picture" "$a" "$(ban_file)"
stop "mode 1"
# The cases below show folder a's picture again.
rm -f "$app/banned.txt"

# With the orientation matched, the tall picture of folder b suits neither
# monitor (both are wider than tall): the other monitor takes folder c.
settings nMonitorMode=1 bMatchOrientation=1
render orientation --monitors "$layout" "$a" "$c"
start orientation
keep orientation
check "orientation: the tall picture is passed over" yes "$(same_bytes "$work/orientation.bmp" "$bitmap")"
check_tiled orientation
stop orientation

# One picture across both monitors, fitted to the box around them.
settings nMonitorMode=2
render mode2 --monitors "$layout" "$a"
start "mode 2"
keep mode2
check "mode 2: the bitmap covers the box around both monitors" "$box" "$(bmp_size "$bitmap")"
check "mode 2: the picture spans both monitors" yes "$(same_bytes "$work/mode2.bmp" "$bitmap")"
check_tiled "mode 2"
stop "mode 2"

# One picture for the primary alone: a bitmap of the primary's size, as on
# a single screen.
settings nMonitorMode=0
render mode0 --screen "$primary_size" "$a"
start "mode 0"
keep mode0
check "mode 0: the bitmap is the primary's size" "$primary_size" "$(bmp_size "$bitmap")"
check "mode 0: the bitmap is the primary's render" yes "$(same_bytes "$work/mode0.bmp" "$bitmap")"
check "mode 0: WallpaperStyle" 0 "$(value WallpaperStyle "$(drive regget)")"
stop "mode 0"

[ "$failures" -eq 0 ]
