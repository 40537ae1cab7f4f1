#!/bin/bash
# Runs a command with a Wine desktop of its own: a private Xvfb display, a
# private copy of the ready test prefix, and in it one virtual desktop of
# 1024 x 768 that every Windows program of the prefix joins. Everything the
# script started is ended when the command returns; the command's exit status
# is the script's.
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

"$here/scripts/wine-prefix.sh" >/dev/null 2>&1
work=$(mktemp -d /tmp/corvella-desktop.XXXXXX)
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
# Wine's server keeps its socket and lock below the temporary folder, in a
# folder named after the prefix's device and inode, and leaves the folder
# there when it ends: every copy of the prefix would leave one. So everything
# started from here takes its temporary folder inside the work folder, which
# goes with the rest. The server is ended in cleanup with the same setting,
# and so found where it was started.
export TMPDIR="$work/tmpdir"
mkdir "$TMPDIR"
(
    flock 9
    cp -a "$WINEPREFIX" "$work/prefix"
) 9>"$WINEPREFIX.lock"
export WINEPREFIX="$work/prefix" CORVELLA_WINEPREFIX="$work/prefix" CORVELLA_DESKTOP_WORK="$work"
# Wine links the user's shell folders (Pictures among them) to the home of
# whoever made the prefix. In the copy they become empty folders of its own,
# so that a program looking for the user's pictures finds only what a test
# put there.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done

# A display number nobody uses; Xvfb refuses one that is taken meanwhile.
display=
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "with_desktop: no free X display" >&2; exit 1; }
size=${CORVELLA_DESKTOP_SIZE:-1024x768}
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "with_desktop: bad desktop size $size" >&2; exit 1; }
screen_w=$((BASH_REMATCH[1] > 1280 ? BASH_REMATCH[1] : 1280))
screen_h=$((BASH_REMATCH[2] > 1024 ? BASH_REMATCH[2] : 1024))
Xvfb ":$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "with_desktop: Xvfb did not start" >&2; exit 1; }

# Wine 8 takes the DPI from HKCU\Control Panel\Desktop\LogPixels, falling
# back to the value under HKLM\...\Hardware Profiles\Current\Software\Fonts;
# each process reads it when it starts.
if [ -n "${CORVELLA_DESKTOP_DPI:-}" ]; then
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$CORVELLA_DESKTOP_DPI" /f \
        </dev/null >/dev/null 2>&1
fi
# The desktop is started by hand so that it stays between programs.
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f </dev/null >/dev/null 2>&1
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d "$size" /f </dev/null >/dev/null 2>&1
"$WINE" explorer "/desktop=shell,$size" </dev/null >/dev/null 2>&1 &
sleep 3

status=0
"$@" || status=$?
exit $status
