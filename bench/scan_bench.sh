#!/bin/bash
# Compares the wallpaper scan with find over the same tree: 100,000 image
# files in 1,000 folders, one source per folder. Both commands run in turn,
# several times, and the medians and their ratio are printed.
# Usage: bench/scan_bench.sh [RUNS]   (the native build must exist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/native/src/corvella-cli
runs=${1:-11}
[ -x "$cli" ] || { echo "build the native preset first (cmake --build --preset native)" >&2; exit 1; }

tree=${BENCH_TREE:-/tmp/corvella-scan-bench}
if [ ! -f "$tree/.complete" ]; then
    echo "making $tree (1,000 folders x 100 files)"
    rm -rf "$tree"
    mkdir -p "$tree"
    exts=(jpg bmp png JPG jpeg tif tga PNG png jpg)
    for d in $(seq -w 0 999); do
        mkdir "$tree/d$d"
        files=()
        for f in $(seq -w 0 99); do files+=("$tree/d$d/img$f.${exts[$((10#$f % 10))]}"); done
        touch "${files[@]}"
    done
    {
        printf '[FilePath]\r\n'
        for d in $(seq -w 0 999); do printf '%d=%s/d%s\r\n' $((10#$d)) "$tree" "$d"; done
    } > "$tree/settings.ini"
    touch "$tree/.complete"
fi

# Milliseconds taken by one run of the command, its output thrown away.
time_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

lines=$("$cli" scan --ini "$tree/settings.ini" | wc -l)
echo "scan lists $lines files"
# One warm-up of each, then alternate so that drift hits both alike.
time_ms "$cli" scan --ini "$tree/settings.ini" >/dev/null
time_ms find "$tree" >/dev/null
scan_times=() find_times=()
for _ in $(seq "$runs"); do
    scan_times+=("$(time_ms "$cli" scan --ini "$tree/settings.ini")")
    find_times+=("$(time_ms find "$tree")")
done
scan_med=$(printf '%s\n' "${scan_times[@]}" | median)
find_med=$(printf '%s\n' "${find_times[@]}" | median)
echo "corvella-cli scan: median ${scan_med} ms (runs: ${scan_times[*]})"
echo "find:              median ${find_med} ms (runs: ${find_times[*]})"
awk -v s="$scan_med" -v f="$find_med" 'BEGIN {printf "ratio scan/find: %.2f (goal: at most 1.50)\n", s / f}'
