#!/bin/bash
# Runs a command with a Wine desktop of its own: a private Xvfb display, a
# private copy of the ready test prefix, and in it one virtual desktop of
# 1024 x 768 that every Windows program of the prefix joins. Everything the
# script started is ended when the command returns; the command's exit status
# is the script's.
#
#   with_desktop.sh COMMAND [ARGS...]
#
# CORVELLA_LOG_PIXELS, when set, is the DPI the desktop's programs run at.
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
(
    flock 9
    cp -a "$WINEPREFIX" "$work/prefix"
) 9>"$WINEPREFIX.lock"
export WINEPREFIX="$work/prefix" CORVELLA_WINEPREFIX="$work/prefix" CORVELLA_DESKTOP_WORK="$work"

# A display number nobody uses; Xvfb refuses one that is taken meanwhile.
display=
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "with_desktop: no free X display" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "with_desktop: Xvfb did not start" >&2; exit 1; }

# A DPI other than the prefix's 96, when the caller asks for one. Wine reads
# it when each program starts, so every program of this desktop has it.
if [ -n "${CORVELLA_LOG_PIXELS:-}" ]; then
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$CORVELLA_LOG_PIXELS" /f \
        </dev/null >/dev/null 2>&1
fi

# The desktop is started by hand so that it stays between programs.
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f </dev/null >/dev/null 2>&1
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1024x768 /f </dev/null >/dev/null 2>&1
"$WINE" explorer /desktop=shell,1024x768 </dev/null >/dev/null 2>&1 &
sleep 3

status=0
"$@" || status=$?
exit $status
