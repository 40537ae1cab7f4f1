#!/bin/bash
# Installs what is missing, builds corvel.exe and runs it under Wine with the
# sample settings (examples/sample.ini), in a Wine virtual desktop of
# 1024x768 with a taskbar and its notification area:
#   - on your X display when there is one, so that you can watch the
#     wallpaper change and click the tray icon;
#   - otherwise on a private Xvfb display, with a screenshot of the desktop
#     saved after each change.
# Ctrl-C ends the program the way its exit command does, so the settings are
# written. The program and its settings live in build/run/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build-deps.sh x86_64-w64-mingw32
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target corvel corvella_driver >/dev/null

# A Wine prefix of its own, apart from the one the tests use.
export CORVELLA_WINEPREFIX=${CORVELLA_RUN_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/corvella/run-prefix}
. scripts/wine-env.sh
scripts/wine-prefix.sh >/dev/null 2>&1

run=$root/build/run
mkdir -p "$run"
cp build/win64/src/corvel.exe "$run/"
driver=$root/build/win64/tests/e2e/corvella_driver.exe
# The sample names its folders as Unix paths; the program gets them as
# Windows paths. Its settings are made anew from the sample each time.
scripts/sample-settings.sh >"$run/default.ini"
rm -f "$run/public.dat"

xvfb_pid=
program=
shots=
finish() {
    trap - INT TERM EXIT
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        echo "run: ending corvel.exe with its exit command"
        "$WINE" "$driver" command ID_EXIT </dev/null 2>&1 | sed 's/^/run: /' || true
        for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    fi
    "$WINESERVER" -k >/dev/null 2>&1 || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    echo "run: settings written to $run/default.ini"
}
trap finish EXIT
trap 'exit 130' INT TERM

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "run: on your display $DISPLAY"
else
    display=
    for n in $(seq 71 99); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
    done
    [ -n "$display" ] || { echo "run: no free X display for Xvfb" >&2; exit 1; }
    setsid Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    shots=$run/screens
    rm -rf "$shots"
    mkdir -p "$shots"
    echo "run: no display; on a private Xvfb display $DISPLAY"
    echo "run: a screenshot of the desktop is saved after each change in $shots/"
fi

# Every program of the prefix joins one virtual desktop with a taskbar.
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d corvella /f </dev/null >/dev/null 2>&1
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v corvella /d 1024x768 /f </dev/null >/dev/null 2>&1
setsid "$WINE" explorer /desktop=corvella,1024x768 </dev/null >/dev/null 2>&1 &
sleep 2

# In a session of its own, so that Ctrl-C reaches this script only, which
# then ends the program with its exit command.
(cd "$run" && exec setsid "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
program=$!
echo "run: corvel.exe runs; right-click its icon at the bottom right of the desktop. Ctrl-C ends it."

# The wallpaper bitmap is rewritten at every change: that is when a
# screenshot is due.
bitmap=
last=
n=0
while kill -0 "$program" 2>/dev/null; do
    sleep 1
    [ -n "$shots" ] || continue
    [ -n "$bitmap" ] || bitmap=$(find "$WINEPREFIX/drive_c/users" -name corvella.bmp 2>/dev/null | head -n 1)
    [ -n "$bitmap" ] || continue
    stamp=$(stat -c %.9Y "$bitmap" 2>/dev/null || true)
    if [ -n "$stamp" ] && [ "$stamp" != "$last" ]; then
        last=$stamp
        sleep 1
        n=$((n + 1))
        import -display "$DISPLAY" -window root "$shots/desktop-$n.png" 2>/dev/null && echo "run: $shots/desktop-$n.png"
    fi
done
program=
