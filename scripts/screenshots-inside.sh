#!/bin/bash
# The inside of scripts/screenshots.sh, run on the private desktop that
# tests/e2e/with_desktop.sh provides.
set -euo pipefail
root=$1
locale=${2:-ja_JP.UTF-8}
out=${3:-$root/docs}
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
"$root/scripts/sample-settings.sh" | sed 's/^nTimeSpan=.*/nTimeSpan=600000\r/' >"$app/default.ini"
# Settings 2 and 3 show their lists filled and switched on.
sed -i 's/^\[app\]\r$/[app]\r\nbChangeAndExecute=1\r\nszChangeAndExecutePath=C:\\Tools\\notify.exe\r\nbDisableInPaticularRunning=1\r\nbClockChange=1\r/' \
    "$app/default.ini"
printf '[Invalid soft]\r\n0=C:\\Games\\racer.exe\r\n1=C:\\Tools\\present.exe\r\n' >>"$app/default.ini"
printf '[TimeChange]\r\nsize=2\r\n' >>"$app/default.ini"
printf '[Clock0]\r\nhour=-1\r\nminute=30\r\nauto=1\r\npath=\r\n' >>"$app/default.ini"
printf '[Clock1]\r\nhour=7\r\nminute=0\r\nauto=0\r\npath=C:\\Pictures\\morning.jpg\r\n' >>"$app/default.ini"
(cd "$app" && LANG=$locale exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
# The start-up change first; no change comes while the pages are taken,
# since a change repaints the desktop over the sheet.
drive wait-main 30 >/dev/null
sleep 2
drive command ID_SHOW_SETTINGS >/dev/null
sleep 2
for page in $(seq 0 12); do
    drive sheet page "$page" >/dev/null
    sleep 0.7
    rect=$(value rect "$(drive sheet)")
    IFS=, read -r l t r b <<<"$rect"
    import -display "$DISPLAY" -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage \
        "$out/settings-$(printf %02d "$page").png"
    echo "screenshots: $out/settings-$(printf %02d "$page").png"
done
# The timed-change editor, opened from settings 3.
drive sheet page 3 >/dev/null
drive sheet command IDC_SETTINGS3_TIMED_ADD >/dev/null
sleep 1.5
rect=$(drive windows | sed -n "s/.* rect=\([-0-9,]*\) class=#32770 title=$editor\$/\1/p" | head -n 1)
if [ -n "$rect" ]; then
    IFS=, read -r l t r b <<<"$rect"
    import -display "$DISPLAY" -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/timed-change.png"
    echo "screenshots: $out/timed-change.png"
fi
drive dialog "$editor" command IDCANCEL >/dev/null
sleep 0.5
drive sheet cancel >/dev/null
drive command ID_EXIT >/dev/null
drive wait-exit 20 >/dev/null
