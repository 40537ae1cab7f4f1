#!/bin/bash
# Fuzzes one decoder for a given time:
#
#   fuzz/run_long.sh FORMAT SECONDS [libFuzzer flags...]
#
# FORMAT is one of bmp jpeg png ico tiff tga pcx wbmp webp avif jxl. The working corpus,
# build/fuzz/corpus/FORMAT, carries over from run to run; the seeds and the
# regression inputs are added to it whenever they are missing. Crashing,
# leaking, slow and memory-hungry inputs are saved in build/fuzz/crashes/FORMAT/ and
# libFuzzer's whole output in build/fuzz/logs/FORMAT.log; what is printed is
# its closing statistics and, when it stopped on a failure, the report.
# Flags after SECONDS go to libFuzzer and win over the ones given here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

usage() {
    echo "usage: $0 FORMAT SECONDS [libFuzzer flags...]   (FORMAT: bmp jpeg png ico tiff tga pcx wbmp webp avif jxl)" >&2
    exit 2
}
[ $# -ge 2 ] || usage
format=$1 seconds=$2
shift 2
case $format in
    bmp|jpeg|png|ico|tiff|tga|pcx|wbmp|webp|avif|jxl) ;;
    *) usage ;;
esac
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage

fuzzer=$build/fuzz/fuzz_$format
if [ ! -x "$fuzzer" ] || [ ! -d "$build/seeds/$format" ]; then
    echo "$fuzzer or its seeds are missing: run cmake --preset fuzz && cmake --build --preset fuzz" >&2
    exit 1
fi

corpus=$build/corpus/$format
crashes=$build/crashes/$format
log=$build/logs/$format.log
mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
cp -n "$build/seeds/$format"/* "$corpus"/
find "$root/fuzz/regressions/$format" -maxdepth 1 -type f ! -name '.*' -exec cp -n {} "$corpus"/ \;

# The memory limits of the regular runs, from fuzz/CMakeLists.txt: a single
# allocation that large is a finding (fuzz/run_corpus.cmake says why).
limit() { sed -n "s/^set(CORVELLA_FUZZ_$1 \([0-9]*\))\$/\1/p" "$root/fuzz/CMakeLists.txt"; }
malloc_limit=$(limit MALLOC_LIMIT_MB) rss_limit=$(limit RSS_LIMIT_MB)
[ -n "$malloc_limit" ] && [ -n "$rss_limit" ] || { echo "no memory limits in fuzz/CMakeLists.txt" >&2; exit 1; }

# A single input that takes ten seconds to decode is a finding of its own:
# the same file would hold up the resident program's change of wallpaper.
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb="$malloc_limit" -rss_limit_mb="$rss_limit" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$@" "$corpus" >"$log" 2>&1 || status=$?

if [ $status -eq 0 ]; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$log"
else
    # libFuzzer prints no DONE line when it stops on a failure; the report
    # runs from the sanitizer's or libFuzzer's first line to the statistics.
    echo "== fuzz_$format stopped with status $status; the report (whole log: $log):"
    sed -n '/^==[0-9]*==[[:space:]]*ERROR\|runtime error:\|^ALARM\|out-of-memory\|deadly signal/,$p' "$log" | head -n 80
    echo "== newest inputs saved in $crashes:"
    ls -t "$crashes" | head -n 5
fi
exit $status
