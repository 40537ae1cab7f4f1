#!/bin/bash
# The resident program's changes through pictures named in every script and
# one behind a path of more than 300 characters, into a wallpaper folder
# whose name is in other scripts: each change installs the bitmap the
# command-line tool composes from the same picture, and the WallPaper value
# names the bitmap as it is spelt.
#
#   names_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE CLI_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
cli=$4
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../cli/names.sh"
make_named_pictures "$work"
temp="$work/壁紙 Обои 😀"
mkdir -p "$temp"
stamp() { stat -c %.9Y "$temp/corvella.bmp" 2>/dev/null || echo none; }
changed_since() { [ "$(stamp)" != "$1" ]; }

app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
{
    printf '[FilePath]\r\n0=%s\r\n1=%s\r\n' "$(winpath "$pics")" "$(winpath "$deep")"
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nnMethod=2\r\nnResizeMethod=1\r\nszTempPath=%s\r\n' "$(winpath "$temp/")"
} >"$app/default.ini"

# What the tool composes from each picture for the desktop's screen.
declare -A picture_of
all=("${names[@]/#/$pics/}" "$deep/$deep_name")
for i in "${!all[@]}"; do
    "$wine_run" "$cli" render --ini "$(winpath "$app/default.ini")" --screen 1024x768 "$(winpath "${all[$i]}")" \
        "$(winpath "$work/expected-$i.bmp")" >/dev/null || continue
    picture_of[$(md5sum <"$work/expected-$i.bmp" | cut -c1-32)]=${all[$i]}
done
check "the tool composes a bitmap of its own for each picture" "${#all[@]}" "${#picture_of[@]}"

start_program
seen=()
for _ in "${all[@]}"; do
    before=$(stamp)
    drive command ID_NEXT_WALLPAPER >/dev/null
    if ! wait_for 30 changed_since "$before"; then
        check "a change writes the bitmap" yes no
        break
    fi
    sleep 0.5
    sum=$(md5sum <"$temp/corvella.bmp" | cut -c1-32)
    seen+=("${picture_of[$sum]:-a bitmap of no picture}")
done
check "the changes pass through every picture once" "$(printf '%s\n' "${all[@]}" | LC_ALL=C sort)" \
    "$(printf '%s\n' "${seen[@]}" | LC_ALL=C sort)"
check "the WallPaper value names the bitmap" "$(winpath "$temp/corvella.bmp")" "$(value WallPaper "$(drive regget)")"
check "no message box was shown" 0 "$(value count "$(drive messagebox)")"

drive command ID_EXIT >/dev/null
check "exit" 0 "$(value status "$(drive wait-exit 30)")"
[ "$failures" -eq 0 ]
