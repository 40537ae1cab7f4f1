#!/bin/bash
# Photographs the pages of the settings sheet as the gallery program shows
# them on a Wine desktop of their own, one PNG per page, cut to the sheet's
# window: OUTDIR/settings-page-NN.png, NN being the tab's index.
#
#   scripts/page-gallery.sh [--locale LOCALE] [--pages "N N ..."] [OUTDIR]
#
# The defaults: the Japanese locale, the pages that have controls, and
# build/gallery/. With --locale en_US.UTF-8 the same pages show how they look
# on a Western system, where the dialog font has to borrow its Japanese
# glyphs. (The README's pictures come from scripts/screenshots.sh, which
# photographs the running program.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

locale=ja_JP.UTF-8
pages="1 4 5 6 7 8 9 10"
out=$root/build/gallery
inside=
while [ $# -gt 0 ]; do
    case "$1" in
        --locale) locale=$2; shift 2 ;;
        --pages) pages=$2; shift 2 ;;
        --inside) inside=1; shift ;;
        -*) echo "usage: $0 [--locale LOCALE] [--pages \"N N ...\"] [OUTDIR]" >&2; exit 2 ;;
        *) out=$1; shift ;;
    esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
exe=$root/build/win64/tests/win32/page_gallery.exe

if [ -z "$inside" ]; then
    # Without the locale Wine falls back to the C locale without a word, and
    # the pictures would not show what they claim to.
    want=$(echo "$locale" | sed 's/\.UTF-8$/.utf8/I')
    if ! locale -a | grep -qix "$want"; then
        echo "page-gallery: the locale $locale is not generated; scripts/setup.sh makes it" >&2
        exit 1
    fi
    # Built every time, so that the pictures show the templates as they are.
    (
        cd "$root"
        [ -f build/win64/build.ninja ] || cmake --preset win64 >/dev/null
        cmake --build --preset win64 --target page_gallery >/dev/null
    )
    export LANG=$locale LC_ALL=$locale
    exec "$root/tests/e2e/with_desktop.sh" bash "$0" --inside --locale "$locale" --pages "$pages" "$out"
fi

# From here on we run inside the desktop that with_desktop.sh made.
tour=$CORVELLA_DESKTOP_WORK/tour
mkdir -p "$tour"
# Wine writes its own font links for Tahoma, the face "MS Shell Dlg" stands
# for, whenever a prefix meets another code page, and those name Windows'
# Japanese fonts, which are not here: the dialogs would show boxes on a
# Western locale. The prefix's copy has met this run's code page by now, so
# links set again here stay for the gallery, which reads them when it starts.
link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in "Tahoma" "Microsoft Sans Serif" "MS UI Gothic"; do
    "$WINE" reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f </dev/null >/dev/null 2>&1
done
# Wine maps the drive Z: to the root of the file system.
"$WINE" "$exe" --tour "Z:${tour//\//\\}" $pages </dev/null >/dev/null 2>&1 &
gallery=$!

for page in $pages; do
    nn=$(printf %02d "$page")
    for _ in $(seq 300); do
        [ -e "$tour/page-$nn.ready" ] && break
        kill -0 "$gallery" 2>/dev/null || { echo "page-gallery: the gallery ended early" >&2; exit 1; }
        sleep 0.1
    done
    [ -e "$tour/page-$nn.ready" ] || { echo "page-gallery: page $page was not shown" >&2; exit 1; }
    read -r left top right bottom <"$tour/page-$nn.ready"
    import -display "$DISPLAY" -window root "$tour/screen.png"
    # Without the time stamps a picture changes only when the page does.
    convert "$tour/screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        -strip "$out/settings-page-$nn.png"
    touch "$tour/page-$nn.done"
    echo "$out/settings-page-$nn.png"
done
wait "$gallery"
