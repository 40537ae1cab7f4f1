#!/bin/bash
# Compares the wallpaper scan with find over the same tree, in two rows:
# 100,000 image files in 1,000 folders, one source per folder; and 100,000
# in a tree of 5,000 folders (50 folders of 99 subfolders each), one source
# with its subfolders. Both commands run in turn, several times, and the
# medians and their ratio are printed.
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

tree2=${BENCH_TREE2:-/tmp/corvella-scan-tree-bench}
if [ ! -f "$tree2/.complete" ]; then
    echo "making $tree2 (50 folders x 99 subfolders, 20 files in each of the 5,000)"
    rm -rf "$tree2"
    mkdir -p "$tree2"
    exts=(jpg bmp png JPG jpeg tif tga PNG png jpg)
    for t in $(seq -w 0 49); do
        folders=("$tree2/t$t")
        for s in $(seq -w 0 98); do folders+=("$tree2/t$t/s$s"); done
        mkdir "${folders[@]}"
        files=()
        for d in "${folders[@]}"; do
            for f in $(seq -w 0 19); do files+=("$d/img$f.${exts[$((10#$f % 10))]}"); done
        done
        touch "${files[@]}"
    done
    printf '[FilePath]\r\n0=%s\r\n[FilePathSubfolders]\r\n0=1\r\n' "$tree2" > "$tree2/settings.ini"
    touch "$tree2/.complete"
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

# One row: the scan of a settings file against find over its tree.
row() {  # row NAME TREE GOAL
    local lines scan_times=() find_times=() scan_med find_med
    lines=$("$cli" scan --ini "$2/settings.ini" | wc -l)
    echo "$1: scan lists $lines files"
    # One warm-up of each, then alternate so that drift hits both alike.
    time_ms "$cli" scan --ini "$2/settings.ini" >/dev/null
    time_ms find "$2" >/dev/null
    for _ in $(seq "$runs"); do
        scan_times+=("$(time_ms "$cli" scan --ini "$2/settings.ini")")
        find_times+=("$(time_ms find "$2")")
    done
    scan_med=$(printf '%s\n' "${scan_times[@]}" | median)
    find_med=$(printf '%s\n' "${find_times[@]}" | median)
    echo "  corvella-cli scan: median ${scan_med} ms (runs: ${scan_times[*]})"
    echo "  find:              median ${find_med} ms (runs: ${find_times[*]})"
    awk -v s="$scan_med" -v f="$find_med" -v g="$3" 'BEGIN {printf "  ratio scan/find: %.2f (goal: at most %s)\n", s / f, g}'
}
row "1,000 sources" "$tree" 1.50
row "one source with its 5,000 folders" "$tree2" 1.20
