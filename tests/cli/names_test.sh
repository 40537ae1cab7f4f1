#!/bin/bash
# Pictures named in every script, and one behind a path of more than 300
# characters: the scan lists each name exactly, as UTF-8, and each loads to
# the same bitmap as a copy of it under a plain ASCII name. Every picture
# has colours of its own, so a name mapped to another file shows.
#
# Usage: names_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
# Under Wine the locale (LANG) picks the ANSI code page, which must not
# matter: the test is registered once per locale.
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/names.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ${#runner[@]} -gt 0 ]; then
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
else
    topath() { printf '%s' "$1"; }
fi
failures=0 passes=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1))
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fi
}
run() { "${runner[@]}" "$cli" "$@" 2>"$work/err" | tr -d '\r'; }

make_named_pictures "$work"
settings=$work/settings.ini
printf '[FilePath]\r\n0=%s\r\n1=%s\r\n[app]\r\nnMethod=2\r\nnResizeMethod=1\r\n' \
    "$(topath "$pics")" "$(topath "$deep")" >"$settings"

# The scan: every name as the file system spells it, in UTF-8.
expected=$(for n in "${names[@]}"; do topath "$pics/$n"; echo; done; topath "$deep/$deep_name"; echo)
check "the scan lists every name exactly" "$(LC_ALL=C sort <<<"$expected")" \
    "$(run scan --ini "$(topath "$settings")" | LC_ALL=C sort)"
check "the scan says nothing on standard error" "" "$(cat "$work/err")"

# Each picture by its name gives the bitmap its ASCII-named copy gives.
render() {  # render IMAGE OUT -> the tool's line
    run render --ini "$(topath "$settings")" --screen 320x200 "$(topath "$1")" "$(topath "$2")"
    cat "$work/err"
}
for i in "${!names[@]}"; do
    rm -f "$work/named.bmp" "$work/plain.bmp"
    said=$(render "$pics/${names[$i]}" "$work/named.bmp")
    render "$copies/$i.${names[$i]##*.}" "$work/plain.bmp" >/dev/null
    check "${names[$i]} loads" composed "$said"
    check "${names[$i]} is its own picture" yes "$(cmp -s "$work/named.bmp" "$work/plain.bmp" && [ -s "$work/plain.bmp" ] && echo yes || echo no)"
done
rm -f "$work/named.bmp" "$work/plain.bmp"
check "the picture of the long path loads" composed "$(render "$deep/$deep_name" "$work/named.bmp")"
render "$copies/deep.png" "$work/plain.bmp" >/dev/null
check "the picture of the long path is its own" yes "$(cmp -s "$work/named.bmp" "$work/plain.bmp" && [ -s "$work/plain.bmp" ] && echo yes || echo no)"

# The bitmap written to a folder of a long name in another script.
out="$work/出力 Ωμέγα"
mkdir -p "$out"
check "a bitmap is written under a name in another script" composed \
    "$(render "$pics/${names[0]}" "$out/壁紙 😀.bmp")"
check "the bitmap is there" yes "$([ -s "$out/壁紙 😀.bmp" ] && echo yes || echo no)"

# Messages name the file as it is spelt.
missing="$pics/Нет такого файла 無い.png"
run render --ini "$(topath "$settings")" --screen 320x200 "$(topath "$missing")" "$(topath "$work/x.bmp")" >/dev/null
check "a message names the picture in its own script" "corvella-cli: cannot load the image $(topath "$missing")" \
    "$(tr -d '\r' <"$work/err")"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
