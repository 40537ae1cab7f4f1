# What with_desktop.sh and with_monitors.sh share: sourced, not run. The
# script sets work (its private folder) and name (how it signs its
# complaints) first.
#
# Every step of the set-up writes into one log; a step that fails says which
# it was, with what status, and shows the log, so that a test that never got
# as far as its own command does not fail in silence.
setup_log=$work/setup.log
: >"$setup_log"
setup_failed() {  # setup_failed WHAT: says so with the log, and ends the script
    echo "$name: $1" >&2
    echo "$name: the set-up's log ($setup_log):" >&2
    tail -n 60 "$setup_log" | sed 's/^/    /' >&2
    exit 1
}
step() {  # step WHAT COMMAND...: runs a step of the set-up, its output in the log
    local what=$1 status=0
    shift
    echo "== $what: $*" >>"$setup_log"
    "$@" </dev/null >>"$setup_log" 2>&1 || status=$?
    [ "$status" = 0 ] || setup_failed "$what failed (status $status)"
}

# Each server takes the first display number that is free and writes it when
# it is ready to take clients: two tests started at once never share a
# display, and nothing waits on a guess.
x_server() {  # x_server NAME ARGS...: starts it; sets x_pid and x_display
    local what=$1 file="$work/$1.display"
    shift
    echo "== $what: $*" >>"$setup_log"
    "$@" -displayfd 3 -nolisten tcp 3>"$file" >>"$setup_log" 2>&1 </dev/null &
    x_pid=$!
    x_display=
    for _ in $(seq 600); do
        x_display=$(head -n 1 "$file" 2>/dev/null || true)
        [ -n "$x_display" ] && return 0
        kill -0 "$x_pid" 2>/dev/null || setup_failed "$what ended before it took a display"
        sleep 0.1
    done
    setup_failed "$what took no display within 60 seconds"
}

# The copy of the ready test prefix, taken under the prefix's lock so that it
# is never made while scripts/wine-prefix.sh makes the prefix again. The
# lock does not keep the prefix still: the Windows tests run in it all the
# while, their scratch files come and go in the users' Temp folders, and its
# server replaces the registry files through temporary files beside them. A
# plain copy fails on each file that goes before it is read. So neither
# kind is copied (the copy's Temp folders start empty), and tar is told that
# files and folders may change while it reads them: its status 1 says just
# that; a real failure is 2.
copy_prefix() {  # copy_prefix TARGET
    (
        flock 9
        mkdir "$1"
        local status
        tar -C "$WINEPREFIX" --exclude='./drive_c/users/*/Temp/*' --exclude='./reg*.tmp' \
            --warning=no-file-changed --warning=no-file-removed -cf - . | tar -C "$1" -xpf -
        status=("${PIPESTATUS[@]}")
        [ "${status[0]}" -le 1 ] && [ "${status[1]}" = 0 ]
    ) 9>"$WINEPREFIX.lock"
}
