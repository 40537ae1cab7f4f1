#!/bin/bash
# A first start as a new user meets it: corvel.exe without a settings file,
# in a prefix whose Pictures folder holds photographs two levels down. The
# program writes settings of its own at once, shows the welcome, changes to
# one of the photographs as the render command composes it with the same
# settings, and at the next start says nothing.
#
#   first_start_test.sh WINE_RUN CORVEL_EXE DRIVER_EXE CLI_EXE
#
# Run it inside with_desktop.sh.
set -euo pipefail
wine_run=$1
corvel=$2
driver=$3
cli=$4
work=$CORVELLA_DESKTOP_WORK

. "$(dirname "$0")/lib.sh"
unix() { "$WINE" winepath -u "$1" </dev/null 2>/dev/null | tr -d '\r'; }

# The prefix's Pictures folder (an empty folder of the prefix's own, made so
# by with_desktop.sh): photographs two levels down, taken from ImageMagick's
# built-in photographs and made of the sizes cameras give, portrait and
# landscape.
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
pictures=$WINEPREFIX/drive_c/users/$user/Pictures
[ -d "$pictures" ] && [ ! -L "$pictures" ] || { echo "no Pictures folder of the prefix's own: $pictures"; exit 1; }
mkdir -p "$pictures/2026/summer" "$pictures/2026/winter"
convert rose: -resize 640x480! -quality 90 "$pictures/2026/summer/rose.jpg"
convert wizard: -resize 300x400! -quality 90 "$pictures/2026/summer/wizard.jpg"
convert granite: -resize 800x450! "$pictures/2026/winter/granite.png"
photos=("$pictures/2026/summer/rose.jpg" "$pictures/2026/summer/wizard.jpg" "$pictures/2026/winter/granite.png")

app=$work/app
mkdir -p "$app"
cp "$corvel" "$app/corvel.exe"
program=
trap '[ -z "$program" ] || kill "$program" 2>/dev/null || true' EXIT
(cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
program=$!

# The first program of a fresh copy of the prefix starts slowly on a busy
# machine: Wine sets up its fonts then.
box=
for _ in $(seq 300); do box=$(drive messagebox); [ "$(value count "$box")" -ge 1 ] 2>/dev/null && break; sleep 0.2; done
check "a first start shows the welcome" yes \
    "$(grep -q 'This message appears only the first time Corvella starts' <<<"$box" && echo yes || echo no)"
check "the settings are written before the welcome is answered" yes "$([ -s "$app/default.ini" ] && echo yes || echo no)"
drive press IDOK >/dev/null
check "after the welcome the program runs" 0 "$(value status "$(drive wait-main 60)")"

# default.ini holds the first start's settings.
pictures_win=$("$WINE" winepath -w "$pictures" </dev/null 2>/dev/null | tr -d '\r')
windir=$("$WINE" cmd /c set windir </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^windir=//Ip' | head -n 1)
group() { sed -n "/^\[$1\]/,/^\[/p" "$app/default.ini" | tr -d '\r' | grep -v '^\[' || true; }
check "the sources are the Pictures folder and the system's wallpapers" \
    "$(printf '0=%s\n1=%s\\Web\\Wallpaper' "$pictures_win" "$windir")" "$(group FilePath)"
check "both with their subfolders" "$(printf '0=1\n1=1')" "$(group FilePathSubfolders)"
for kv in nMethod=5 nTileStartPoint=4 nResizeMethod=3 nTurn=3 nTimeSpan=1800000 bChangeWhenStart=1 \
    bAutoChangeWhenStart=1 nShikii=30 bEnableAutoChange=1; do
    check "default.ini: ${kv%%=*}" "${kv#*=}" "$(key "${kv%%=*}")"
done

# The start-up change took one of the photographs: the installed bitmap is
# byte for byte what the render command composes from one of them with the
# settings the program wrote.
recorded() { [ -n "$(value WallPaper "$(drive regget)")" ]; }
wait_for 60 recorded || true
bitmap_win=$(value WallPaper "$(drive regget)")
bitmap=$(unix "$bitmap_win")
check "the start-up change installs a bitmap" yes "$([ -n "$bitmap_win" ] && [ -s "$bitmap" ] && echo yes || echo no)"
cp "$app/default.ini" "$work/first.ini"
shown=none
for photo in "${photos[@]}"; do
    name=$(basename "$photo")
    for attempt in 1 2 3; do
        said=$("$wine_run" "$cli" render --ini "$(winpath "$work/first.ini")" --screen 1024x768 "$(winpath "$photo")" \
            "$(winpath "$work/$name.bmp")" </dev/null 2>>"$work/cli.err" | tr -d '\r') || true
        [ -n "$said" ] && break
    done
    [ -s "$work/$name.bmp" ] && cmp -s "$work/$name.bmp" "$bitmap" && shown=$name
done
check "the wallpaper is one of the photographs as the render command composes it" yes \
    "$([ "$shown" != none ] && echo yes || echo "no ($shown)")"

check "exit ends it" 0 "$(drive command ID_EXIT >/dev/null; value status "$(drive wait-exit 30)")"
program=

# A second start: no welcome. The start-up change comes after the point of
# the welcome, so once the bitmap is new the welcome would be showing.
stamp=$(stat -c %.9Y "$bitmap")
(cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
program=$!
check "the second start runs" 0 "$(value status "$(drive wait-main 60)")"
changed() { [ "$(stat -c %.9Y "$bitmap" 2>/dev/null)" != "$stamp" ]; }
check "the second start changes at start-up" yes "$(wait_for 60 changed && echo yes || echo no)"
check "the second start shows no message" 0 "$(value count "$(drive messagebox)")"
check "exit ends it again" 0 "$(drive command ID_EXIT >/dev/null; value status "$(drive wait-exit 30)")"
program=
[ "$failures" -eq 0 ]
