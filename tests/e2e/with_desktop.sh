#!/bin/bash
# Runs a command with a Wine desktop of its own: a private Xvfb display, a
# private copy of the ready test prefix, and in it one virtual desktop of
# 1024 x 768 that every Windows program of the prefix joins. Everything the
# script started is ended when the command returns; the command's exit status
# is the script's.
# The command starts once the set-up is done (for the desktop: its window
# and taskbar are shown); a step of the set-up that fails ends the script
# with status 1, naming the step and showing what the set-up printed.
#
#   with_desktop.sh COMMAND [ARGS...]
#
# CORVELLA_DESKTOP_DPI=N sets the prefix's DPI (96 when unset) before the
# desktop starts, so that the taskbar and every program share it, and
# CORVELLA_DESKTOP_SIZE=WxH another size of the desktop (1024x768 when
# unset), for windows that outgrow it at a higher DPI.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/scripts/wine-env.sh"

work=$(mktemp -d /tmp/corvella-desktop.XXXXXX)
name=with_desktop
. "$here/tests/e2e/setup_lib.sh"
xvfb_pid=
cleanup() {
    if [ -d "$work/prefix" ]; then
        WINEPREFIX="$work/prefix" "$WINESERVER" -k >/dev/null 2>&1 || true
        WINEPREFIX="$work/prefix" "$WINESERVER" -w >/dev/null 2>&1 || true
    fi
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
# Wine links the user's shell folders (Pictures among them) to the home of
# whoever made the prefix. In the copy they become empty folders of its own,
# so that a program looking for the user's pictures finds only what a test
# put there.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done

size=${CORVELLA_DESKTOP_SIZE:-1024x768}
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "with_desktop: bad desktop size $size" >&2; exit 1; }
desktop_w=${BASH_REMATCH[1]} desktop_h=${BASH_REMATCH[2]}
screen_w=$((BASH_REMATCH[1] > 1280 ? BASH_REMATCH[1] : 1280))
screen_h=$((BASH_REMATCH[2] > 1024 ? BASH_REMATCH[2] : 1024))
x_server Xvfb Xvfb -screen 0 "${screen_w}x${screen_h}x24"
xvfb_pid=$x_pid
export DISPLAY=":$x_display"

# Wine 8 takes the DPI from HKCU\Control Panel\Desktop\LogPixels, falling
# back to the value under HKLM\...\Hardware Profiles\Current\Software\Fonts;
# each process reads it when it starts.
if [ -n "${CORVELLA_DESKTOP_DPI:-}" ]; then
    step "setting the DPI" "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$CORVELLA_DESKTOP_DPI" /f
fi
# The desktop is started by hand so that it stays between programs.
step "naming the desktop" "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f
step "sizing the desktop" "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f
echo "== the desktop: explorer /desktop=shell,$size" >>"$setup_log"
"$WINE" explorer "/desktop=shell,$size" </dev/null >>"$setup_log" 2>&1 &
# The desktop is ready when its window is shown with the taskbar in it: a
# window of the desktop's program as wide as the desktop and less high.
desktop_ready() {
    local w geometry
    xdotool search --onlyvisible --name '^shell - Wine desktop$' >/dev/null 2>&1 || return 1
    for w in $(xdotool search --onlyvisible --class '^explorer\.exe$' 2>/dev/null); do
        geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        if grep -qx "WIDTH=$desktop_w" <<<"$geometry" && ! grep -qx "HEIGHT=$desktop_h" <<<"$geometry"; then
            return 0
        fi
    done
    return 1
}
ready=no
for _ in $(seq 600); do
    if desktop_ready; then ready=yes; break; fi
    sleep 0.2
done
[ "$ready" = yes ] || setup_failed "the Wine desktop and its taskbar did not show within 120 seconds"

status=0
"$@" || status=$?
exit $status
