#!/bin/bash
# Several monitors, measured:
# 1. One change with a picture for each of two monitors, 1920x1080 and
#    1080x1920, from two 24-megapixel JPEGs (the bitmap of the whole desktop
#    composed by corvella-cli), against one change of one of them for a
#    single 1920x1080 screen; run in alternating pairs, with the medians of
#    the wall times, of the pair ratios and of the peak resident memory.
# 2. One change choosing pictures to suit the monitors on a list of 10,000
#    files, with no header read yet and with every header remembered.
# Usage: bench/monitors_bench.sh [RUNS]   (the native build must exist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/native/src/corvella-cli
shapes=$root/build/native/bench/corvella-shape-bench
runs=${1:-5}
[ -x "$cli" ] && [ -x "$shapes" ] || { echo "build the native preset first (cmake --build --preset native)" >&2; exit 1; }
for p in imagemagick time; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$p" >/dev/null
done
convert=/usr/bin/convert-im6.q16
[ -x "$convert" ] || convert=$(command -v convert)

data=${BENCH_DATA:-/tmp/corvella-monitors-bench}
mkdir -p "$data"
make_photo() {  # WIDTH HEIGHT SEED OUT
    [ -s "$4" ] && return
    echo "making $4"
    MAGICK_THREAD_LIMIT=2 "$convert" -size "$1x$2" -seed "$3" plasma:fractal -attenuate 0.6 +noise Gaussian \
        -quality 90 "$4"
}
make_photo 6000 4000 7 "$data/wide24.jpg"
make_photo 4000 6000 8 "$data/tall24.jpg"
make_photo 1600 1200 9 "$data/wide2.jpg"
printf '[app]\r\nnMethod=2\r\nbPreserveAspect=1\r\nnResizeMethod=3\r\nnMonitorMode=1\r\n' > "$data/each.ini"
printf '[app]\r\nnMethod=2\r\nbPreserveAspect=1\r\nnResizeMethod=3\r\nnMonitorMode=0\r\n' > "$data/one.ini"

. "$root/bench/timing.sh"

each=("$cli" render --ini "$data/each.ini" --monitors 1920x1080+0+0,1080x1920+1920+0 "$data/wide24.jpg"
      "$data/tall24.jpg" "$data/each.bmp")
one=("$cli" render --ini "$data/one.ini" --screen 1920x1080 "$data/wide24.jpg" "$data/one.bmp")
run_once "${each[@]}" >/dev/null
run_once "${one[@]}" >/dev/null
ta=() tb=() ratios=() ma=() mb=() failed=0
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        read -r b mbk sb < <(run_once "${one[@]}"); read -r a mak sa < <(run_once "${each[@]}")
    else
        read -r a mak sa < <(run_once "${each[@]}"); read -r b mbk sb < <(run_once "${one[@]}")
    fi
    [ "$sa$sb" = 00 ] || failed=$((failed + 1))
    ta+=("$a") tb+=("$b") ma+=("$mak") mb+=("$mbk")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", a / b}')")
done
echo "== two monitors (1920x1080 and 1080x1920) and two 24 MP JPEGs against one screen and one of them; $runs pairs"
printf '%-52s %9s %9s\n' command "median s" "peak MB"
printf '%-52s %9.3f %9.1f\n' "a picture for each monitor" "$(printf '%s\n' "${ta[@]}" | median | awk '{print $1/1000}')" \
    "$(printf '%s\n' "${ma[@]}" | median | awk '{print $1/1024}')"
printf '%-52s %9.3f %9.1f\n' "one screen" "$(printf '%s\n' "${tb[@]}" | median | awk '{print $1/1000}')" \
    "$(printf '%s\n' "${mb[@]}" | median | awk '{print $1/1024}')"
echo "median ratio of the pairs: $(printf '%s\n' "${ratios[@]}" | median)"
[ "$failed" = 0 ] || echo "FAILED: $failed of $runs pairs exited with an error"

echo
echo "== choosing pictures to suit the monitors on 10,000 files"
# The operating system's cache is dropped first where that is allowed, so
# that the cold change reads the headers from the disk.
sync
echo 3 > /proc/sys/vm/drop_caches 2>/dev/null && echo "(file cache dropped)" || echo "(file cache kept: not allowed here)"
"$shapes" "$data/list" 10000 "$data/wide2.jpg"
