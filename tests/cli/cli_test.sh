#!/bin/bash
# End-to-end checks of corvella-cli on real folders and files.
# Usage: cli_test.sh [RUNNER...] CLI   (RUNNER: e.g. the Wine wrapper)
set -uo pipefail
cli=${!#}
runner=("${@:1:$#-1}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# Paths as the program under test writes them: Windows builds see the tree
# through Wine's Z: drive, with backslashes.
if [ ${#runner[@]} -gt 0 ]; then
    sep='\'
    topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
else
    sep='/'
    topath() { printf '%s' "$1"; }
fi

run() { "${runner[@]}" "$cli" "$@"; }
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1))
        printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fi
}

mkdir -p "$work/A" "$work/B" "$work/C.jpg"
touch "$work/A/2.jpg" "$work/A/1.bmp" "$work/A/notes.txt" "$work/B/3.PNG" "$work/B/4.tga" "$work/B/5.bmp"
A=$(topath "$work/A"); B=$(topath "$work/B"); C=$(topath "$work/C.jpg")
printf '[FilePath]\r\n0=%s\r\n1=%s%s\r\n2=%s\r\n[app]\r\nnTurn=0\r\n' "$A" "$B" "$sep" "$C" > "$work/s.ini"

out=$(run scan --ini "$(topath "$work/s.ini")" | sort)
expected=$(printf '%s\n' "$A$sep"1.bmp "$A$sep"2.jpg "$B$sep"3.PNG "$B$sep"4.tga "$B$sep"5.bmp | sort)
check "scan lists every image once" "$expected" "$out"

# Within a folder the extension groups come in table order.
out=$(n=0; run scan --ini "$(topath "$work/s.ini")" | while IFS= read -r line; do
    n=$((n + 1)); case "$line" in "$B$sep"*) printf '%s:%s ' "$n" "${line#"$B$sep"}" ;; esac; done)
check "scan groups by extension" "3:5.bmp 4:3.PNG 5:4.tga " "$out"

# Order: the list is A:(1.bmp 2.jpg) B:(5.bmp 3.PNG 4.tga).
out=$(run order --ini "$(topath "$work/s.ini")" --seed 1 next next next previous nextDirectory nextDirectory previousDirectory previousDirectory | tr '\n' ' ')
check "order walks the list" "0 1 2 1 2 0 2 0 " "$out"
out=$(run order --ini "$(topath "$work/s.ini")" --seed 7 randomDirectoryHead randomDirectoryHead randomDirectoryHead randomDirectoryHead | tr -d '\n' | tr -d '02')
check "random folder heads are 0 or 2" "" "$out"
a=$(run order --ini "$(topath "$work/s.ini")" --seed 42 random random random)
b=$(run order --ini "$(topath "$work/s.ini")" --seed 42 random random random)
check "a seed repeats its draws" "$a" "$b"

run settings --ini "$(topath "$work/s.ini")" --out "$(topath "$work/out.ini")"
check "settings writes the file" "0" "$?"
head=$(head -c 39 "$work/out.ini" | od -An -c | tr -s ' ' | tr -d '\n')
check "settings starts with the version" " [ S o f t w a r e ] \r \n v e r s i o n = 1 9 5 \r \n [ F i l e P a t h ] \r \n 0 =" "$head"
grep -q $'^szTempPath=.' "$work/out.ini"; check "temporary folder written as a path" "0" "$?"

# Render: the examples' pictures composed on a small screen, or centred.
pics=$(cd "$(dirname "$0")/../../examples/pictures" && pwd)
printf '[app]\r\nnMethod=2\r\nnResizeMethod=1\r\n' > "$work/fit.ini"
out=$(run render --ini "$(topath "$work/fit.ini")" --screen 64x48 "$(topath "$pics/dawn.png")" "$(topath "$work/fit.bmp")")
check "render composes" "composed" "$(printf '%s' "$out" | tr -d '\r')"
size=$(stat -c %s "$work/fit.bmp" 2>/dev/null)
check "render writes a screen-sized bitmap" "$((54 + 64 * 3 * 48))" "$size"
printf '[app]\r\nnMethod=1\r\n' > "$work/centre.ini"
out=$(run render --ini "$(topath "$work/centre.ini")" --screen 64x48 "$(topath "$pics/sea.bmp")" "$(topath "$work/centre.bmp")")
check "render leaves centring to the system" "centred" "$(printf '%s' "$out" | tr -d '\r')"
run render --ini "$(topath "$work/fit.ini")" --screen 64x48 "$(topath "$pics/readme.txt")" "$(topath "$work/no.bmp")" 2>/dev/null
check "render of a non-image exits 1" "1" "$?"
[ ! -e "$work/no.bmp" ]; check "nothing written for a non-image" "0" "$?"
run render --ini "$(topath "$work/fit.ini")" --screen 64x48 "$(topath "$pics/dawn.png")" "$(topath "$work/missing/x.bmp")" 2>/dev/null
check "render into a missing folder exits 2" "2" "$?"

# Failures: a one-line message, a non-zero status, nothing written.
expect_failure() {  # NAME ARGS...
    local name=$1; shift
    local err
    err=$(run "$@" 2>&1 >/dev/null)
    local rc=$?
    [ $rc -ne 0 ] && [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ]
    check "$name fails with one line" "0" "$?"
}
expect_failure "missing settings file" settings --ini "$(topath "$work/none.ini")" --out "$(topath "$work/x.ini")"
[ ! -e "$work/x.ini" ]; check "nothing written for a missing file" "0" "$?"
expect_failure "no command" 
expect_failure "unknown command" frobnicate
expect_failure "missing option" scan
expect_failure "unknown option" scan --ini "$(topath "$work/s.ini")" --color red
expect_failure "unknown OP" order --ini "$(topath "$work/s.ini")" --seed 1 sideways
expect_failure "bad seed" order --ini "$(topath "$work/s.ini")" --seed -4 next
expect_failure "bad screen size" render --ini "$(topath "$work/fit.ini")" --screen 64 "$(topath "$pics/dawn.png")" "$(topath "$work/y.bmp")"
expect_failure "settings file is a folder" scan --ini "$(topath "$work/A")"
if [ ${#runner[@]} -eq 0 ] && [ "$(id -u)" -ne 0 ]; then
    chmod 000 "$work/B"
    expect_failure "unreadable folder" scan --ini "$work/s.ini"
    chmod 755 "$work/B"
fi

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
