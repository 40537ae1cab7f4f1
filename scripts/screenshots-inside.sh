#!/bin/bash
# The inside of scripts/screenshots.sh, run on the private desktop that
# tests/e2e/with_desktop.sh provides (of WIDTHxHEIGHT, 1024x768 by default,
# at the top left of its screen): the pictures of one language into OUT.
#
#   screenshots-inside.sh ROOT LOCALE OUT [WIDTHxHEIGHT]
set -euo pipefail
root=$1
locale=${2:-ja_JP.UTF-8}
out=${3:-$root/docs}
IFS=x read -r width height <<<"${4:-1024x768}"
work=$CORVELLA_DESKTOP_WORK
driver=$root/build/win64/tests/e2e/corvella_driver.exe
drive() { LANG=$locale "$root/cmake/wine-run.sh" "$driver" "$@" </dev/null 2>/dev/null || true; }
value() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }
# The timed-change editor is found by its title, which follows the language
# of the templates Wine picks for the locale.
case $locale in
    ja*) editor=定時変更 ;;
    *) editor='Timed Change' ;;
esac

app=$work/app
mkdir -p "$app" "$out"
cp "$root/build/win64/src/corvel.exe" "$app/"
# The sample settings, with the start-up change to its photograph. The
# bitmap goes to a folder of the run's own, so that its writing can be
# awaited.
mkdir -p "$work/temp"
"$root/scripts/sample-settings.sh" | sed 's/^nTimeSpan=.*/nTimeSpan=600000\r/' >"$app/default.ini"
temp="Z:$(printf '%s' "$work/temp/" | tr / '\\')" \
    awk '{ print } /^\[app\]\r$/ { printf "szTempPath=%s\r\n", ENVIRON["temp"] }' "$app/default.ini" >"$app/new.ini"
mv "$app/new.ini" "$app/default.ini"
start() {
    (cd "$app" && LANG=$locale exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    program=$!
    drive wait-main 30 >/dev/null
}
trap '[ -z "${program:-}" ] || kill "$program" 2>/dev/null || true' EXIT
# Until the wallpaper bitmap of the start-up change is written.
wait_bitmap() { for _ in $(seq 150); do [ -s "$work/temp/corvella.bmp" ] && break; sleep 0.2; done; }
shoot() {  # shoot FILE LEFT TOP RIGHT BOTTOM: that part of the screen
    import -display "$DISPLAY" -window root -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage "$1"
    echo "screenshots: $1"
}

# First the pages of the settings sheet. Settings 2 and 3 show their lists
# filled and switched on.
cp "$app/default.ini" "$work/sample.ini"
sed -i 's/^\[app\]\r$/[app]\r\nbChangeAndExecute=1\r\nszChangeAndExecutePath=C:\\Tools\\notify.exe\r\nbDisableInPaticularRunning=1\r\nbClockChange=1\r/' \
    "$app/default.ini"
printf '[Invalid soft]\r\n0=C:\\Games\\racer.exe\r\n1=C:\\Tools\\present.exe\r\n' >>"$app/default.ini"
printf '[TimeChange]\r\nsize=2\r\n' >>"$app/default.ini"
printf '[Clock0]\r\nhour=-1\r\nminute=30\r\nauto=1\r\npath=\r\n' >>"$app/default.ini"
printf '[Clock1]\r\nhour=7\r\nminute=0\r\nauto=0\r\npath=C:\\Pictures\\morning.jpg\r\n' >>"$app/default.ini"
start
# The start-up change first; no change comes while the pages are taken,
# since a change repaints the desktop over the sheet. After it the program
# says that it cannot start the program settings 2 names; that box is
# answered, or it would keep the sheet from the foreground.
wait_bitmap
for _ in $(seq 25); do
    [ "$(value count "$(drive messagebox)")" = 0 ] || break
    sleep 0.2
done
[ "$(value count "$(drive messagebox)")" = 0 ] || drive press IDOK >/dev/null
sleep 1
drive command ID_SHOW_SETTINGS >/dev/null
sleep 2
# The sheet is the foreground window, but when the program had no message
# box to answer before it, Wine draws its caption as an inactive one; told
# again that it is active (WM_NCACTIVATE), it draws the caption as it is.
drive post "$(value sheet "$(drive sheet)")" 0x86 1 0 >/dev/null
sleep 0.5
for page in $(seq 0 12); do
    drive sheet page "$page" >/dev/null
    sleep 0.7
    rect=$(value rect "$(drive sheet)")
    IFS=, read -r l t r b <<<"$rect"
    shoot "$out/settings-$(printf %02d "$page").png" "$l" "$t" "$r" "$b"
done
# The timed-change editor, opened from settings 3.
drive sheet page 3 >/dev/null
drive sheet command IDC_SETTINGS3_TIMED_ADD >/dev/null
sleep 1.5
rect=$(drive windows | sed -n "s/.* rect=\([-0-9,]*\) class=#32770 title=$editor\$/\1/p" | head -n 1)
if [ -n "$rect" ]; then
    IFS=, read -r l t r b <<<"$rect"
    shoot "$out/timed-change.png" "$l" "$t" "$r" "$b"
fi
drive dialog "$editor" command IDCANCEL >/dev/null
sleep 0.5
drive sheet cancel >/dev/null
drive command ID_EXIT >/dev/null
drive wait-exit 20 >/dev/null

# Then the desktop as scripts/run.sh leaves it, from the sample as it was
# before the program rewrote it at exit: the photograph of the start-up
# change as wallpaper and the tray icon at the bottom right. The bitmap is
# written before the wallpaper is installed and painted, hence the pause
# after it appears.
cp "$work/sample.ini" "$app/default.ini"
rm -f "$work/temp/corvella.bmp"
start
wait_bitmap
sleep 3
xdotool mousemove 600 300
shoot "$out/desktop.png" 0 0 "$width" "$height"
# The tray menu: a right click on the icon, about 10 px from the desktop's
# right and bottom edges, opens it at the pointer. The pointer then rests on the
# first item, as a user's would, and the icon's tooltip goes. The picture
# holds the menu and the corner of the taskbar below it.
menu_rect() { drive windows | sed -n 's/.*visible=1 .*rect=\([-0-9,]*\) class=#32768.*/\1/p' | head -n 1; }
xdotool mousemove $((width - 10)) $((height - 10)) click 3
rect=
for _ in $(seq 25); do rect=$(menu_rect); [ -z "$rect" ] || break; sleep 0.2; done
if [ -n "$rect" ]; then
    IFS=, read -r l t r b <<<"$rect"
    xdotool mousemove $((l + 40)) $((t + 12))
    sleep 1
    shoot "$out/tray-menu.png" $((l > 16 ? l - 16 : 0)) $((t > 16 ? t - 16 : 0)) "$width" "$height"
else
    echo "screenshots: the tray menu did not open" >&2
fi
# A click on the desktop closes the menu without choosing anything.
xdotool mousemove 300 300 click 1
sleep 0.5
drive command ID_EXIT >/dev/null
drive wait-exit 20 >/dev/null

# A portrait photograph on the landscape desktop, fitted once on a blurred
# copy of itself: the middle of the nuthatch photograph, cut to portrait.
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
mkdir -p "$work/portrait"
convert /usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg -gravity center -crop 1700x2600+0+0 +repage \
    -quality 92 "$work/portrait/nuthatch-portrait.jpg"
{
    printf '[FilePath]\r\n0=%s\r\n' "$(winpath "$work/portrait")"
    printf '[app]\r\nnTimeSpan=600000\r\nnMethod=6\r\nnBackground=2\r\nnResizeMethod=3\r\nnTileStartPoint=4\r\n'
    printf 'bChangeWhenStart=1\r\nbAutoChangeWhenStart=1\r\nszTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
rm -f "$work/temp/corvella.bmp"
start
wait_bitmap
sleep 3
xdotool mousemove 600 300
shoot "$out/desktop-fit-blurred.png" 0 0 "$width" "$height"
drive command ID_EXIT >/dev/null
drive wait-exit 20 >/dev/null

# Last, names in every script: the folder list and the image list of a folder
# of such pictures, and the tray icon's tooltip naming the picture shown
# after a change from the menu (the start-up change leaves the tooltip be).
. "$root/tests/cli/names.sh"
make_named_pictures "$work/names" >/dev/null
{
    printf '[FilePath]\r\n0=%s\r\n1=%s\r\n' "$(winpath "$pics")" "$(winpath "$deep")"
    printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nnMethod=2\r\nnResizeMethod=1\r\n'
    printf 'szTempPath=%s\r\n' "$(winpath "$work/temp/")"
} >"$app/default.ini"
rm -f "$work/temp/corvella.bmp"
start
drive command ID_NEXT_WALLPAPER >/dev/null
wait_bitmap
sleep 2
# The pointer rests on the icon until its tooltip shows.
xdotool mousemove $((width - 10)) $((height - 10))
sleep 2.5
shoot "$out/names-tooltip.png" $((width - 600)) $((height - 60)) "$width" "$height"
xdotool mousemove 300 300
drive command ID_SHOW_SETTINGS >/dev/null
sleep 2
drive post "$(value sheet "$(drive sheet)")" 0x86 1 0 >/dev/null
for page in 0 11; do
    drive sheet page "$page" >/dev/null
    sleep 0.7
    rect=$(value rect "$(drive sheet)")
    IFS=, read -r l t r b <<<"$rect"
    shoot "$out/names-$( [ "$page" = 0 ] && echo folders || echo pictures ).png" "$l" "$t" "$r" "$b"
done
drive sheet cancel >/dev/null
drive command ID_EXIT >/dev/null
drive wait-exit 20 >/dev/null
