#!/bin/bash
# Makes the pictures the README shows, from the running corvel.exe under Wine
# on a private desktop: the desktop after the start-up change to a
# photograph (desktop.png), the tray icon's menu open (tray-menu.png), a
# portrait photograph fitted once on its blurred copy (desktop-fit-blurred.png),
# each page of the settings sheet opened from the tray command (settings-NN.png),
# the timed-change editor (timed-change.png), and the folder list, the image
# list and the tooltip of pictures named in every script (names-*.png). Each
# set is taken once in Japanese (ja_JP.UTF-8) and once in English
# (en_US.UTF-8, where Wine picks
# the English copies of the dialogs and menus):
#   scripts/screenshots.sh             -> docs/ and docs/en/, at 96 DPI
#   scripts/screenshots.sh --dpi 144   -> docs/dpi144/ and docs/en/dpi144/, on
#                                         a desktop as much larger as the
#                                         DPI, so that the sheet fits
#   scripts/screenshots.sh --locale LOCALE [OUTDIR]
#                                      -> one language only, into OUTDIR
#                                         (by default the folder above that
#                                         matches the language)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
usage() { echo "usage: $0 [--dpi N] [--locale LOCALE [OUTDIR]]" >&2; exit 2; }
dpi=96
locales=(ja_JP.UTF-8 en_US.UTF-8)
outdir=
while [ $# -gt 0 ]; do
    case "$1" in
        --dpi) [[ ${2:-} =~ ^[0-9]+$ ]] || usage; dpi=$2; shift 2 ;;
        --locale) [ -n "${2:-}" ] || usage; locales=("$2"); shift 2 ;;
        -*) usage ;;
        *) outdir=$1; shift ;;
    esac
done
[ -z "$outdir" ] || [ ${#locales[@]} -eq 1 ] || usage
scripts/setup.sh
scripts/build-deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target corvel corvella_driver >/dev/null

for locale in "${locales[@]}"; do
    # Without the locale Wine falls back to the C locale without a word, and
    # the pictures would not show the language they claim to.
    if ! locale -a | grep -qix "$(sed 's/\.UTF-8$/.utf8/I' <<<"$locale")"; then
        echo "screenshots: the locale $locale is not generated; scripts/setup.sh makes it" >&2
        exit 1
    fi
    out=$outdir
    if [ -z "$out" ]; then
        case $locale in
            ja*) out=docs ;;
            *) out=docs/en ;;
        esac
        [ "$dpi" = 96 ] || out=$out/dpi$dpi
    fi
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    echo "screenshots: $locale at $dpi DPI into $out"
    # The desktop and its taskbar start in the locale too, so that every
    # window of the picture speaks one language.
    size=$((1024 * dpi / 96))x$((768 * dpi / 96))
    LANG=$locale LC_ALL=$locale CORVELLA_DESKTOP_DPI=$dpi CORVELLA_DESKTOP_SIZE=$size \
        bash tests/e2e/with_desktop.sh bash scripts/screenshots-inside.sh "$root" "$locale" "$out" "$size"
done
