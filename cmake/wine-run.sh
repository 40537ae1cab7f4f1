#!/bin/bash
# Runs a Windows program under 64-bit Wine in the test prefix. The prefix and
# its server are made ready once by scripts/wine-prefix.sh; if that has not
# happened yet (a test run by hand), it happens here.
#
# The first program of the prefix that needs the desktop window makes Wine
# start the desktop process, which inherits that program's standard output
# and error and lives until no program of the prefix is left. A test runner
# reading those pipes would wait for it, for as long as other tests keep the
# prefix busy. So the program writes to files of its own, and they are passed
# on as they grow, until the program itself has ended.
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/wine-env.sh"
if [ ! -f "$WINEPREFIX/.corvella-ready" ]; then
    "$here/scripts/wine-prefix.sh" >/dev/null 2>&1 || { echo "wine-run: cannot prepare $WINEPREFIX" >&2; exit 1; }
fi

spool=$(mktemp -d "${TMPDIR:-/tmp}/corvella-wine-run.XXXXXX") || exit 1
trap 'rm -rf "$spool"' EXIT
# A test program of GoogleTest prints before it runs a test. On a busy
# machine Wine now and then ends a program before it has run at all: nothing
# printed, and a failure. Such a test program is started again, twice at
# most; any other program may have printed nothing on purpose.
attempts=1
for arg in "$@"; do
    case "$arg" in --gtest_filter=*) attempts=3 ;; esac
done

run_once() {
    : >"$spool/out"
    : >"$spool/err"
    # A background job would read /dev/null; the program keeps this one's input.
    exec 3<&0
    "$WINE" "$@" <&3 3<&- >"$spool/out" 2>"$spool/err" &
    program=$!
    exec 3<&-
    trap 'kill -TERM "$program" 2>/dev/null' TERM INT HUP
    tail -q -s 0.02 --pid="$program" -c +1 -f "$spool/out" &
    out=$!
    tail -q -s 0.02 --pid="$program" -c +1 -f "$spool/err" >&2 &
    err=$!
    # A signal interrupts the wait; wait again until the program has ended.
    while :; do
        wait "$program"
        status=$?
        kill -0 "$program" 2>/dev/null || break
    done
    wait "$out" "$err"
}

for ((attempt = 1; ; attempt++)); do
    run_once "$@"
    if [ "$status" -eq 0 ] || [ "$attempt" -ge "$attempts" ] || [ -s "$spool/out" ] || [ -s "$spool/err" ]; then
        break
    fi
    echo "wine-run: $1 ended with status $status before it printed anything; starting it again" >&2
done
exit "$status"
