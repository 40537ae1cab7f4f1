#!/bin/bash
# Times one wallpaper change of large photos against the tools a user might
# pick instead, side by side in one run, on a 1920x1080 screen with the style
# "fit" (nMethod 2). Prints the median wall time of each command, its ratio to
# the bare JPEG decode, and its peak resident memory.
# Usage: bench/render_bench.sh [RUNS]   (the native build must exist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/native/src/corvella-cli
runs=${1:-5}
[ -x "$cli" ] || { echo "build the native preset first (cmake --build --preset native)" >&2; exit 1; }

need=()
for p in imagemagick libvips-tools libjpeg-turbo-progs time; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
convert=/usr/bin/convert-im6.q16
[ -x "$convert" ] || convert=$(command -v convert)

data=${BENCH_DATA:-/tmp/corvella-render-bench}
mkdir -p "$data"
# Photo-like inputs: smooth shading with fine noise, which keeps the JPEG
# entropy decoder as busy as a real photo does.
make_photo() {  # WIDTH HEIGHT OUT
    [ -s "$3" ] && return
    echo "making $3"
    MAGICK_THREAD_LIMIT=2 "$convert" -size "$1x$2" -seed 7 plasma:fractal -attenuate 0.6 +noise Gaussian \
        -quality 90 "$3"
}
make_photo 6000 4000 "$data/photo24.jpg"
make_photo 4240 2832 "$data/photo12.jpg"
[ -s "$data/photo24.png" ] || "$convert" "$data/photo24.jpg" "$data/photo24.png"

for m in 0 1 2 3; do
    printf '[app]\r\nnMethod=2\r\nnResizeMethod=%d\r\n' "$m" > "$data/method$m.ini"
done

# Median wall seconds and median peak memory of RUNS runs of a command.
measure() {
    local times=() mems=() i out
    for i in $(seq "$runs"); do
        /usr/bin/time -f '%e %M' -o "$data/time.txt" "$@" >/dev/null 2>&1 || true
        out=$(tail -1 "$data/time.txt")
        times+=("${out% *}")
        mems+=("${out#* }")
    done
    local t m
    t=$(printf '%s\n' "${times[@]}" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    m=$(printf '%s\n' "${mems[@]}" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    echo "$t $m"
}

for input in photo24.jpg photo12.jpg photo24.png; do
    in=$data/$input
    echo
    echo "== $input ($(identify -format '%wx%h' "$in" 2>/dev/null))"
    printf '%-44s %9s %8s %9s\n' command "median s" ratio "peak MB"
    base=
    row() {  # LABEL CMD...
        local label=$1; shift
        read -r t m < <(measure "$@")
        [ -n "$base" ] || base=$t
        awk -v l="$label" -v t="$t" -v b="$base" -v m="$m" \
            'BEGIN {printf "%-44s %9.3f %8.2f %9.1f\n", l, t, t / b, m / 1024}'
    }
    case $input in
        *.jpg) row "djpeg -ppm (bare decode)" sh -c "djpeg -ppm '$in' > /dev/null" ;;
        *.png) row "convert to PPM (bare decode)" sh -c "MAGICK_THREAD_LIMIT=1 $convert '$in' ppm:- > /dev/null" ;;
    esac
    for m in 0 1 2 3; do
        row "corvella-cli render, nResizeMethod $m" "$cli" render --ini "$data/method$m.ini" --screen 1920x1080 \
            "$in" "$data/out$m.bmp"
    done
    row "vipsthumbnail, 1 thread" env VIPS_CONCURRENCY=1 vipsthumbnail "$in" -s '1920x1080!' -o "$data/vips1.bmp"
    row "vipsthumbnail, default threads" vipsthumbnail "$in" -s '1920x1080!' -o "$data/vips.bmp"
    row "convert -resize, 1 thread" env MAGICK_THREAD_LIMIT=1 "$convert" "$in" -resize '1920x1080!' "BMP3:$data/im1.bmp"
    row "convert -resize, default threads" "$convert" "$in" -resize '1920x1080!' "BMP3:$data/im.bmp"
done
