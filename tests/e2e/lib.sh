# What the end-to-end scripts share: sourced, not run. The script sets
# wine_run, driver and work first.

failures=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
winpath() { echo "Z:${1//\//\\}"; }
# The driver's output with its exit status as a last line "status=N".
drive() {
    local out status=0
    out=$("$wine_run" "$driver" "$@" </dev/null 2>>"$work/driver.err") || status=$?
    printf '%s\nstatus=%s\n' "$out" "$status"
}
value() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }
