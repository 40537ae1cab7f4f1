#!/bin/bash
# The inside of scripts/screenshots.sh, run on the private desktop that
# tests/e2e/with_desktop.sh provides.
set -euo pipefail
root=$1
work=$CORVELLA_DESKTOP_WORK
driver=$root/build/win64/tests/e2e/corvella_driver.exe
drive() { LANG=ja_JP.UTF-8 "$root/cmake/wine-run.sh" "$driver" "$@" </dev/null 2>/dev/null || true; }
value() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }

app=$work/app
mkdir -p "$app" "$root/docs"
cp "$root/build/win64/src/corvel.exe" "$app/"
while IFS= read -r line; do
    line=${line%$'\r'}
    if [[ $line =~ ^([0-9]+)=(examples/.*)$ ]]; then
        line="${BASH_REMATCH[1]}=Z:$(printf '%s' "$root/${BASH_REMATCH[2]}" | tr / '\\')"
    fi
    printf '%s\r\n' "$line"
done <"$root/examples/sample.ini" | sed 's/^nTimeSpan=.*/nTimeSpan=600000\r/' >"$app/default.ini"
(cd "$app" && LANG=ja_JP.UTF-8 exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
# The start-up change first; no change comes while the pages are taken,
# since a change repaints the desktop over the sheet.
drive wait-main 30 >/dev/null
sleep 2
drive command 32771 >/dev/null
sleep 2
for page in $(seq 0 12); do
    drive sheet page "$page" >/dev/null
    sleep 0.7
    rect=$(value rect "$(drive sheet)")
    IFS=, read -r l t r b <<<"$rect"
    import -display "$DISPLAY" -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage \
        "$root/docs/settings-$(printf %02d "$page").png"
    echo "screenshots: docs/settings-$(printf %02d "$page").png"
done
drive sheet cancel >/dev/null
drive command 32796 >/dev/null
drive wait-exit 20 >/dev/null
