# What the end-to-end scripts share: sourced, not run. The script sets
# wine_run, driver and work first.

failures=0
check() {  # check WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok: $1"; return; fi
    echo "FAIL: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
    if [ -s "$work/driver.err" ]; then echo "  the driver's last complaints:"; tail -n 5 "$work/driver.err" | sed 's/^/    /'; fi
}
winpath() { echo "Z:${1//\//\\}"; }
# The driver's output with its exit status as a last line "status=N".
# A run that printed nothing at all, not even a complaint of the driver's
# own, never got as far as the driver (Wine could not start it on a busy
# machine) and is tried again.
drive() {
    local out status attempt
    for attempt in 1 2 3; do
        status=0
        out=$("$wine_run" "$driver" "$@" </dev/null 2>"$work/driver.last") || status=$?
        cat "$work/driver.last" >>"$work/driver.err"
        if [ -n "$out" ] || [ "$status" = 0 ] || grep -q '^corvella_driver:' "$work/driver.last"; then break; fi
        echo "driver run $attempt printed nothing (status $status): $*" >>"$work/driver.err"
        sleep 1
    done
    printf '%s\nstatus=%s\n' "$out" "$status"
}
value() { sed -n "s/^$1=//p" <<<"$2" | head -n 1; }
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
    local n=$(($1 * 5))
    shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.2; done
    return 1
}
# A value of the program's settings file, $app/default.ini.
key() { sed -n "s/\r$//; s/^$1=//p" "$app/default.ini" | head -n 1; }
# When the program last wrote its wallpaper bitmap.
bitmap_stamp() { stat -c %.9Y "$work/temp/corvella.bmp" 2>/dev/null || echo none; }
# Starts the corvel.exe in $app, ended with the script if it is still
# running then; checks that its main window comes.
start_program() {
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    program=$!
    trap '[ -z "${program:-}" ] || kill "$program" 2>/dev/null || true' EXIT
    check "the program starts" 0 "$(value status "$(drive wait-main 30)")"
}
sheet_shown() { [ "$(value count "$(drive sheet count)")" = "$1" ]; }
box_shown() { grep -q "$1" <<<"$(drive messagebox)"; }  # a message box with this text is shown
