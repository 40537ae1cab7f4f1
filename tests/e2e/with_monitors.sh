#!/bin/bash
# Runs a command with two monitors of its own: an Xephyr server of two
# screens side by side (1280 x 1024, then 800 x 600) joined by Xinerama,
# shown inside a private Xvfb display, and a private copy of the ready test
# prefix whose X11 driver takes the monitors from Xinerama. Wine finds one
# monitor on Xvfb itself, and a Wine virtual desktop is always one monitor,
# so there is no virtual desktop here: the programs' windows go straight to
# the Xephyr server. Everything the script started is ended when the command
# returns; the command's exit status is the script's.
# The command starts once the set-up is done (for the desktop: its window
# and taskbar are shown); a step of the set-up that fails ends the script
# with status 1, naming the step and showing what the set-up printed.
#
#   with_monitors.sh PRIMARY COMMAND [ARGS...]
#
# PRIMARY is the screen Wine makes the primary monitor: 0 puts the large
# screen at the origin and the small one right of it, 1 puts the small one
# at the origin and the large one left of it, at negative coordinates.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/wine-env.sh"
primary=$1
shift
case "$primary" in 0 | 1) ;; *) echo "with_monitors: PRIMARY is 0 or 1, not '$primary'" >&2; exit 2 ;; esac
for server in Xvfb Xephyr; do
    command -v "$server" >/dev/null || { echo "with_monitors: $server is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/corvella-monitors.XXXXXX)
name=with_monitors
. "$here/tests/e2e/setup_lib.sh"
xvfb_pid= xephyr_pid=
cleanup() {
    if [ -d "$work/prefix" ]; then
        WINEPREFIX="$work/prefix" "$WINESERVER" -k >/dev/null 2>&1 || true
        WINEPREFIX="$work/prefix" "$WINESERVER" -w >/dev/null 2>&1 || true
    fi
    if [ -n "$xephyr_pid" ]; then kill "$xephyr_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
step "making the test prefix ready (scripts/wine-prefix.sh)" "$here/scripts/wine-prefix.sh"
# Wine's server keeps its socket and lock below the temporary folder, in a
# folder named after the prefix's device and inode, and leaves the folder
# there when it ends: every copy of the prefix would leave one. So everything
# started from here takes its temporary folder inside the work folder, which
# goes with the rest. The server is ended in cleanup with the same setting,
# and so found where it was started.
export TMPDIR="$work/tmpdir"
mkdir "$TMPDIR"
step "copying the test prefix" copy_prefix "$work/prefix"
export WINEPREFIX="$work/prefix" CORVELLA_WINEPREFIX="$work/prefix" CORVELLA_DESKTOP_WORK="$work"

x_server xvfb Xvfb -screen 0 2200x1100x24
xvfb_pid=$x_pid
# Xephyr shows each of its screens as a window on the outer display.
DISPLAY=":$x_display" x_server xephyr Xephyr +xinerama -screen 1280x1024 -screen 800x600
xephyr_pid=$x_pid
export DISPLAY=":$x_display"

# Wine asks XRandR before Xinerama, and Xephyr's XRandR knows one screen.
x11='HKCU\Software\Wine\X11 Driver'
step "turning XRandR off" "$WINE" reg add "$x11" /v UseXRandR /d N /f
step "choosing the primary monitor" "$WINE" reg add "$x11" /v PrimaryMonitor /d "$primary" /f
# Values of the X11 driver are read when a process starts; the server and
# its services are started again so that every later program reads these.
"$WINESERVER" -k >>"$setup_log" 2>&1 || true
step "waiting for the server to end" "$WINESERVER" -w
step "starting the server again" "$WINESERVER" -p 30
step "starting the prefix's services again" "$WINE" wineboot

status=0
"$@" || status=$?
exit $status
