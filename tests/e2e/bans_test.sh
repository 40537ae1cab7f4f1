#!/bin/bash
# Pictures never shown again, driven as a user would: a ban written by hand
# into the ban file beside the settings file (with a byte-order mark, CR LF
# and the name in other case) keeps the picture off the desktop through
# every kind of move and a restart; the image list page marks it, lifts its
# ban and writes the file, and the picture comes round again. Then the
# tray menu's never-show item and its hotkey ban the picture shown, which
# is written to the file and replaced at once.
#
#   bans_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
wait_sheet() { wait_for 10 sheet_shown 1; }

# One picture a folder, so the list's order is known: green first.
pics=$work/pics
mkdir -p "$pics/a" "$pics/b" "$pics/c" "$pics/d" "$work/temp"
convert -size 64x48 xc:'#00FF00' "$pics/a/green.png"
convert -size 64x48 xc:'#FF0000' "$pics/b/red.png"
convert -size 64x48 xc:'#0000FF' "$pics/c/blue.png"
convert -size 64x48 xc:'#FFFF00' "$pics/d/yellow.png"
app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
{
    printf '[FilePath]\r\n'
    i=0
    for f in a b c d; do
        printf '%d=%s\r\n' "$i" "$(winpath "$pics/$f")"
        i=$((i + 1))
    done
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nnMethod=2\r\n'
    printf 'szTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
green=$(winpath "$pics/a/green.png")
{
    printf '\xEF\xBB\xBF\r\n'
    printf '  %s\r\n' "${green^^}"
    printf '%s\n' "$(winpath "$pics/gone.png")"
} >"$app/banned.txt"

# The colour at the middle of the wallpaper bitmap, as RRGGBB.
centre() {
    python3 - "$work/temp/corvella.bmp" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read()
off, = struct.unpack_from('<I', b, 10)
w, h = struct.unpack_from('<ii', b, 18)
bpp, = struct.unpack_from('<H', b, 28)
row = (w * bpp // 8 + 3) & ~3
y = abs(h) // 2
p = off + y * row + (w // 2) * (bpp // 8)
print('%02X%02X%02X' % (b[p + 2], b[p + 1], b[p]))
PY
}
changed_since() { [ "$(bitmap_stamp)" != "$1" ]; }
seen=()
# Runs the tray command and notes the colour it shows.
move() {
    local before
    before=$(bitmap_stamp)
    drive command "$1" >/dev/null
    if ! wait_for 30 changed_since "$before"; then
        seen+=("no change after $1")
        return
    fi
    sleep 0.3
    seen+=("$(centre)")
}
seen_green() { printf '%s\n' "${seen[@]}" | grep -c '^00FF00$' || true; }

start_program
for cmd in ID_NEXT_WALLPAPER ID_PREVIOUS_WALLPAPER ID_RANDOM_WALLPAPER ID_NEXT_DIRECTORY ID_PREVIOUS_DIRECTORY \
    ID_RANDOM_DIRECTORY; do
    for _ in 1 2 3 4 5; do move "$cmd"; done
done
check "thirty moves of every kind change the wallpaper" 30 "$(printf '%s\n' "${seen[@]}" | grep -c '^[0-9A-F]\{6\}$')"
check "the banned picture is never shown" 0 "$(seen_green)"
check "the other pictures are" "0000FF FF0000 FFFF00" "$(printf '%s\n' "${seen[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//')"
check "no message box was shown" 0 "$(value count "$(drive messagebox)")"

drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
program=
seen=()
start_program
for _ in 1 2 3 4 5 6; do move ID_NEXT_WALLPAPER; done
check "after a restart the banned picture is still never shown" 0 "$(seen_green)"

# The image list page: the banned picture's row, the first, is marked; the
# button lifts its ban.
drive command ID_SHOW_SETTINGS >/dev/null
wait_sheet
drive sheet page 11 >/dev/null
sleep 0.5
check "the lift button waits for a banned picture to be selected" 0 \
    "$(value enabled "$(drive sheet get IDC_IMAGE_LIST_LIFT_BAN)")"
rect=$(value rect "$(drive sheet get IDC_IMAGE_LIST_FILES)")
IFS=, read -r left top _ _ <<<"${rect:-0,0,0,0}"
# The second row of 9-point text below the column header, then one up.
xdotool mousemove $((left + 40)) $((top + 40)) click 1
sleep 0.3
xdotool key Up
lift_enabled() { [ "$(value enabled "$(drive sheet get IDC_IMAGE_LIST_LIFT_BAN)")" = 1 ]; }
wait_for 10 lift_enabled || true
check "selecting the banned picture enables the button" 1 "$(value enabled "$(drive sheet get IDC_IMAGE_LIST_LIFT_BAN)")"
drive sheet click IDC_IMAGE_LIST_LIFT_BAN >/dev/null
lifted() { ! grep -qi 'green' "$app/banned.txt"; }
wait_for 10 lifted || true
check "the ban file keeps the other ban only" "$(winpath "$pics/gone.png")" "$(tr -d '\r' <"$app/banned.txt")"
drive sheet cancel >/dev/null
wait_for 10 sheet_shown 0 || true

# Four moves of the ascending order through the four pictures show each once,
# wherever the order stood.
seen=()
for _ in 1 2 3 4; do move ID_NEXT_WALLPAPER; done
check "once lifted the picture comes round again" 1 "$(seen_green)"

# Never show this picture again, chosen in the tray menu and by its hotkey:
# the picture shown is added to the ban file and another one shown at once.
path_of() {
    case $1 in
    00FF00) winpath "$pics/a/green.png" ;;
    FF0000) winpath "$pics/b/red.png" ;;
    0000FF) winpath "$pics/c/blue.png" ;;
    FFFF00) winpath "$pics/d/yellow.png" ;;
    esac
}
# The bitmap shows one of the pictures, and not the one named.
shows_other_than() {
    local c
    c=$(centre 2>/dev/null) || return 1
    [ -n "$(path_of "$c")" ] && [ "$c" != "$1" ]
}
banned_lines() { tr -d '\r' <"$app/banned.txt" | sort | tr '\n' ' ' | sed 's/ $//'; }
expected_bans=("$(winpath "$pics/gone.png")")
for how in "command ID_NEVER_SHOW_AGAIN" "hotkey 7"; do
    colour=$(centre)
    stamp=$(bitmap_stamp)
    # shellcheck disable=SC2086
    drive $how >/dev/null
    moved_on() { changed_since "$stamp" && shows_other_than "$colour"; }
    wait_for 30 moved_on || true
    check "$how: another picture is shown at once" 1 "$(moved_on && echo 1 || echo 0)"
    expected_bans+=("$(path_of "$colour")")
    holds_bans() { [ "$(banned_lines)" = "$(printf '%s\n' "${expected_bans[@]}" | sort | tr '\n' ' ' | sed 's/ $//')" ]; }
    wait_for 10 holds_bans || true
    check "$how: the ban file holds the picture that was shown" \
        "$(printf '%s\n' "${expected_bans[@]}" | sort | tr '\n' ' ' | sed 's/ $//')" "$(banned_lines)"
    gone_colours+=("$colour")
done
seen=()
for _ in 1 2 3 4 5 6; do move ID_NEXT_WALLPAPER; done
for c in "${gone_colours[@]}"; do
    check "a picture banned from the menu or the hotkey ($c) is not shown again" 0 \
        "$(printf '%s\n' "${seen[@]}" | grep -c "^$c\$" || true)"
done
check "no message box was shown for the bans" 0 "$(value count "$(drive messagebox)")"

drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
[ "$failures" -eq 0 ]
