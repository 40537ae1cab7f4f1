#!/bin/bash
# What the resident program costs, measured under Wine on a private Xvfb
# desktop of 1024 x 768:
#   - idle: corvel.exe with a 10-minute interval (nTimeSpan 600000), its CPU
#     time over 60 s as a share of one core, and its private memory after
#     start-up;
#   - soak: CHANGES changes of mixed photos (up to 24 megapixels, JPEG, PNG,
#     BMP, TIFF and TGA in three folders), asked for by posted hotkeys (next,
#     previous, random) and menu commands (the same three and the three
#     folder commands), each awaited; private memory, handles, GDI and USER
#     objects after the first change, at 10, 25, 50 and 75 % and at the end;
#   - latency: from a posted next-wallpaper hotkey to the new WallPaper value
#     for a 24-megapixel JPEG, beside the command-line tool's render of the
#     same picture to the same screen, under Wine and natively; medians.
# The photos are made here with ImageMagick and kept in BENCH_DATA (default
# /tmp/corvella-resident-bench) for the next run.
#
# Usage: bench/resident_bench.sh [CHANGES] [REPS]   (defaults 1000 and 7; build
# the native and win64 presets first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
changes=${1:-1000}
reps=${2:-7}
build=$root/build/win64
corvel=$build/src/corvel.exe
cli_win=$build/src/corvella-cli.exe
cli_native=$root/build/native/src/corvella-cli
probe=$build/bench/resident_probe.exe
counter=$build/bench/resident_counter.dll
driver=$build/tests/e2e/corvella_driver.exe
data=${BENCH_DATA:-/tmp/corvella-resident-bench}

if [ -z "${CORVELLA_DESKTOP_WORK:-}" ]; then
    for f in "$corvel" "$cli_win" "$probe" "$counter" "$driver" "$cli_native"; do
        [ -f "$f" ] || { echo "missing $f: build the native and win64 presets first" >&2; exit 1; }
    done
    for p in imagemagick libjpeg-turbo-progs xvfb; do
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] ||
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$p" >/dev/null
    done
    convert=/usr/bin/convert-im6.q16
    [ -x "$convert" ] || convert=$(command -v convert)
    mkdir -p "$data/a" "$data/b" "$data/c" "$data/single"
    # Photo-like content: smooth shading under fine noise, which keeps a
    # decoder as busy as a real photo does. The shading is made small and
    # enlarged, which is quicker than making it at full size.
    make_photo() {  # WIDTH HEIGHT OUT [CONVERT OPTIONS...]; OUT may start with a format, as BMP3:
        local w=$1 h=$2 out=$3
        shift 3
        [ -s "${out#*:}" ] && return
        echo "making ${out#*:}"
        MAGICK_THREAD_LIMIT=2 "$convert" -size "$((w / 4))x$((h / 4))" -seed "$w" plasma:fractal \
            -resize "${w}x${h}!" -attenuate 0.6 +noise Gaussian -depth 8 "$@" "$out"
    }
    make_photo 6000 4000 "$data/a/photo24.jpg" -quality 90
    make_photo 4240 2832 "$data/a/photo12.jpg" -quality 85
    make_photo 800 600 "$data/a/small.jpg" -interlace JPEG -quality 80
    make_photo 3264 2448 "$data/b/photo8.png"
    make_photo 1920 1080 "BMP3:$data/b/screen.bmp"
    make_photo 2448 3264 "$data/b/portrait8.tif" -compress LZW
    make_photo 4000 6000 "$data/c/portrait24.jpg" -quality 92
    make_photo 2592 1944 "$data/c/photo5.tga"
    make_photo 1600 1200 "$data/c/photo2.png"
    ln -f "$data/a/photo24.jpg" "$data/single/photo24.jpg"
    echo "photos in $data:"
    for f in "$data"/[abc]/*; do
        printf '  %-16s %s, %s bytes\n' "${f#"$data"/}" "$(identify -format '%wx%h' "$f" 2>/dev/null)" "$(stat -c %s "$f")"
    done
    export CORVELLA_RESIDENT_BENCH=1
    exec bash "$root/tests/e2e/with_desktop.sh" bash "$0" "$@"
fi

# From here on inside the private desktop.
work=$CORVELLA_DESKTOP_WORK
winpath() { echo "Z:${1//\//\\}"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
app=$work/app
temp=$work/temp
mkdir -p "$app" "$temp"
cp "$corvel" "$app/corvel.exe"
cp "$counter" "$work/resident_counter.dll"
counter_win=$(winpath "$work/resident_counter.dll")

probe() { "$WINE" "$probe" "$@" </dev/null 2>&1 | tr -d '\r'; }
drive() { "$WINE" "$driver" "$@" </dev/null >/dev/null 2>&1; }

# The Linux process that runs corvel.exe in this desktop's prefix: Wine
# names the process after the exe, and other runs may use other prefixes.
corvel_pid() {
    local p
    for p in /proc/[0-9]*; do
        # Processes come and go during the walk: their files vanish.
        { tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | head -n 1 | grep -qi 'corvel\.exe' || continue
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "${p#/proc/}"
        return
    done
}
wineserver_pid() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$(readlink -f "$WINESERVER")" ] || continue
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "${p#/proc/}"
        return
    done
}
# CPU time of a process in clock ticks (user plus system, all threads,
# living and ended), from /proc/PID/stat; the name field may hold spaces.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
private_kb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' "/proc/$1/smaps_rollup"; }
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

settings() {  # settings FOLDER...: default.ini listing the folders
    local i=0 f
    {
        printf '[FilePath]\r\n'
        for f in "$@"; do printf '%d=%s\r\n' "$i" "$(winpath "$f")"; i=$((i + 1)); done
        # Ctrl+Alt+N, P and R for next, previous and random: registered as a
        # user would have them, though the posted messages reach the handler
        # either way.
        printf '[HotKey]\r\nLOWORD2=78\r\nHIWORD2=3\r\nLOWORD3=80\r\nHIWORD3=3\r\nLOWORD4=82\r\nHIWORD4=3\r\n'
        printf '[app]\r\nnTurn=0\r\nnTimeSpan=600000\r\nnMethod=2\r\nnResizeMethod=1\r\nbChangeWhenStart=0\r\n'
        printf 'szTempPath=%s\r\n' "$(winpath "$temp/")"
    } >"$app/default.ini"
}
start() {
    (cd "$app" && exec "$WINE" corvel.exe </dev/null >/dev/null 2>&1) &
    drive wait-main 30 || { echo "corvel.exe did not start" >&2; exit 1; }
}
stop() {
    drive command ID_EXIT || true
    drive wait-exit 30 || { echo "corvel.exe did not exit" >&2; exit 1; }
}

echo
echo "== the object counter, checked in a process of its own"
probe selfcheck "$counter_win"

echo
echo "== idle: corvel.exe with nTimeSpan 600000 on a 1024x768 Wine desktop"
settings "$data/a" "$data/b" "$data/c"
start
pid=$(corvel_pid)
server=$(wineserver_pid)
[ -n "$pid" ] || { echo "the Linux process of corvel.exe was not found" >&2; exit 1; }
# Start-up work (the welcome check, the icon, the first ticks) is over
# after a few seconds; the idle minute starts after it.
sleep 10
echo "private memory after start-up (Linux, Private_Clean + Private_Dirty of smaps_rollup): $(private_kb "$pid") KB"
hz=$(getconf CLK_TCK)
idle_cpu() {
    local load0 c0 s0 t0 c1 s1 t1
    load0=$(loadavg)
    c0=$(cpu_ticks "$pid")
    s0=$(cpu_ticks "$server")
    t0=$(date +%s%N)
    sleep 60
    c1=$(cpu_ticks "$pid")
    s1=$(cpu_ticks "$server")
    t1=$(date +%s%N)
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v hz="$hz" -v ns=$((t1 - t0)) -v l0="$load0" -v l1="$(loadavg)" 'BEGIN {
        sec = ns / 1e9
        printf "CPU of corvel.exe over %.1f s: %d ms, %.3f %% of one core (goal 0.1 %%); wineserver of the desktop: %d ms, %.3f %%\n",
            sec, c * 1000 / hz, c * 100 / hz / sec, s * 1000 / hz, s * 100 / hz / sec
        printf "  load average before %s, after %s\n", l0, l1
    }'
}
idle_cpu
# A busy machine inflates the figure: once more when the load was high.
if awk -v l="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {exit !(l > 1.5)}'; then
    echo "  the machine was busy; measuring again"
    idle_cpu
fi
echo "private memory and objects after start-up (Windows private bytes via GetProcessMemoryInfo):"
probe counts "$counter_win" "$pid"

echo
echo "== soak: $changes changes of mixed photos by posted hotkeys and menu commands"
probe soak "$changes" "$(winpath "$temp")" "$counter_win" "$pid"
stop

echo
echo "== latency: next-wallpaper hotkey to the WallPaper value, 24-megapixel JPEG ($(identify -format '%wx%h' "$data/single/photo24.jpg"))"
settings "$data/single"
start
sleep 3
probe latency 2 "$reps" "$(winpath "$temp")"
echo "  load average after the presses $(loadavg)"
# The size from the bitmap's header: the program leaves the header's
# file-size field 0, which ImageMagick's reader complains about.
size=$(od -An -t d4 -j 18 -N 8 "$temp/corvella.bmp" | awk '{print $1 "x" ($2 < 0 ? -$2 : $2)}')
echo "corvel.exe composed a ${size} bitmap (nMethod 2, nResizeMethod 1)"
stop

# The same picture, settings and screen through the command-line tool.
printf '[app]\r\nnMethod=2\r\nnResizeMethod=1\r\n' >"$work/render.ini"
time_ms() {  # time_ms CMD...: wall milliseconds of one run
    local t0 t1
    t0=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
row() {  # row LABEL CMD...: median of REPS runs after one warm-up
    local label=$1 i times=()
    shift
    time_ms "$@" >/dev/null
    for i in $(seq "$reps"); do times+=("$(time_ms "$@")"); done
    printf '%-58s %6s ms\n' "$label" "$(printf '%s\n' "${times[@]}" | median)"
}
row "corvella-cli.exe render under Wine (process included)" "$WINE" "$cli_win" render --ini "$(winpath "$work/render.ini")" \
    --screen "$size" "$(winpath "$data/single/photo24.jpg")" "$(winpath "$work/cli.bmp")"
row "corvella-cli.exe under Wine, usage only (process start)" "$WINE" "$cli_win" --help
row "corvella-cli render, native" "$cli_native" render --ini "$work/render.ini" --screen "$size" \
    "$data/single/photo24.jpg" "$work/cli-native.bmp"
echo "  load average after the renders $(loadavg)"
echo "(against these: the median 'WallPaper ms' of the presses above)"
