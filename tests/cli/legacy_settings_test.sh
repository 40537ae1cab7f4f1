#!/bin/bash
# Settings files written by hand, in the legacy code page of the locale and
# in UTF-8 with and without a byte-order mark: each is read to the right
# names, and written back as UTF-8 without a mark, which reads back the same.
#
# Usage: legacy_settings_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
# The legacy code page is the ANSI code page of the locale under Wine (LANG:
# ja_JP 932, en_US 1252, ru_RU 1251) and 932 natively.
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ${#runner[@]} -gt 0 ]; then
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
    sep='\'
    case "${LANG:-}" in
        ja_JP*) legacy=cp932 ;;
        ru_RU*) legacy=cp1251 ;;
        *) legacy=cp1252 ;;
    esac
else
    topath() { printf '%s' "$1"; }
    sep=/
    legacy=cp932
fi
failures=0 passes=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1))
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fi
}
run() { "${runner[@]}" "$cli" "$@" 2>"$work/err" | tr -d '\r'; }
# A value of a settings file, decoded as UTF-8 (iconv refuses anything else).
value() {  # value FILE GROUP KEY
    iconv -f UTF-8 -t UTF-8 "$1" | tr -d '\r' |
        awk -v g="[$2]" -v k="$3=" 'tolower($0) == tolower(g) {on = 1; next} /^\[/ {on = 0}
                                    on && index($0, k) == 1 {print substr($0, length(k) + 1); exit}'
}

for fixture in "$legacy" utf8 utf8-bom; do
    case "$fixture" in cp*) encoding=$fixture ;; *) encoding=UTF-8 ;; esac
    dir=$work/$fixture
    mkdir -p "$dir"
    # The file in UTF-8 with Unix paths, to learn its names.
    text=$(iconv -f "$encoding" -t UTF-8 "$here/settings/$fixture.ini" | sed "1s/^\xef\xbb\xbf//; s|@WORK@|$dir|g")
    text=${text//\\//}
    folders=()
    while IFS= read -r folder; do folders+=("$folder"); done < <(sed -n 's/\r$//; /^\[FilePath\]/,/^\[/s/^[01]=//p' <<<"$text")
    program=$(tr -d '\r' <<<"$text" | sed -n '/^\[Invalid Soft\]/,/^\[/s/^0=//p')
    for f in "${folders[@]}"; do
        mkdir -p "$f"
        convert -size 8x8 xc:'#336699' "$f/1.png"
    done
    # The file itself: its own bytes, the work folder put in. The work folder
    # is ASCII, so that this keeps the code page's bytes as they are.
    sed "s|@WORK@|$(topath "$dir" | sed 's/[\\&|]/\\&/g')|g" "$here/settings/$fixture.ini" >"$dir/settings.ini"
    if [ "$sep" = / ]; then
        # Natively the separators are slashes: swapped in UTF-8, where no
        # byte of a character is a backslash, and put back in the code page.
        iconv -f "$encoding" -t UTF-8 "$dir/settings.ini" | sed 's|\\|/|g' | iconv -f UTF-8 -t "$encoding" >"$dir/s"
        mv "$dir/s" "$dir/settings.ini"
        [ "$fixture" = utf8-bom ] && { printf '\xef\xbb\xbf'; sed '1s/^\xef\xbb\xbf//' "$dir/settings.ini"; } >"$dir/s" &&
            mv "$dir/s" "$dir/settings.ini"
    fi

    expected=$(for f in "${folders[@]}"; do topath "$f/1.png"; echo; done)
    check "$fixture: the scan finds the folders by their names" "$expected" "$(run scan --ini "$(topath "$dir/settings.ini")")"
    check "$fixture: nothing on standard error" "" "$(cat "$work/err")"

    run settings --ini "$(topath "$dir/settings.ini")" --out "$(topath "$dir/written.ini")" >/dev/null
    check "$fixture: the settings are written" "" "$(cat "$work/err")"
    check "$fixture: written as UTF-8" yes "$(iconv -f UTF-8 -t UTF-8 "$dir/written.ini" >/dev/null 2>&1 && echo yes || echo no)"
    check "$fixture: without a byte-order mark" '[' "$(head -c 1 "$dir/written.ini")"
    check "$fixture: the first folder written back" "$(topath "${folders[0]}")" "$(value "$dir/written.ini" FilePath 0)"
    check "$fixture: the second folder written back" "$(topath "${folders[1]}")" "$(value "$dir/written.ini" FilePath 1)"
    check "$fixture: the excluded program written back" "$program" "$(value "$dir/written.ini" 'Invalid soft' 0)"
    check "$fixture: the start-up picture written back" "$(topath "${folders[0]}/1.png")" \
        "$(value "$dir/written.ini" app szFileWhenStart)"
    run settings --ini "$(topath "$dir/written.ini")" --out "$(topath "$dir/again.ini")" >/dev/null
    check "$fixture: what was written reads back the same" yes "$(cmp -s "$dir/written.ini" "$dir/again.ini" && echo yes || echo no)"
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
