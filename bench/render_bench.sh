#!/bin/bash
# Times one wallpaper change of large photos against the tools a user might
# pick instead, side by side in one run, on a 1920x1080 screen with the style
# "fit" (nMethod 2). Prints the median wall time of each command, the median
# of its time over the bare decode's, run by run, and its peak resident memory.
#
# Inputs: a 24-megapixel JPEG, the same picture as PNG and as TIFF (LZW, in
# strips), as WebP, AVIF and JPEG XL written by each library's own encoder,
# and a 12-megapixel JPEG. The bare decode of each is the format's own tool
# writing raw pixels: djpeg -ppm, pngtopnm, tifftopnm, dwebp -ppm, avifdec to
# .y4m and djxl to .ppm, the last two with the threads the program's decoders
# use (two on a machine of two cores). The peers are
# vipsthumbnail and ImageMagick's convert, each with one thread and with its
# default threads. When the win64 preset is built, its corvella-cli.exe runs
# the same renders under Wine (x86_64; the i686 build cannot run on a 64-bit
# only Wine and is reported as such).
# The 24-megapixel JPEG is also rendered with the styles that show one copy,
# each resize method and the centre base point: fill (nMethod 5) and fit
# (nMethod 6) on black, whose goal is 1.15 times the bare decode and 40 MB,
# and fit on the blurred copy of the picture (nBackground 2), whose goal is
# 1.25 times and 45 MB.
# Usage: bench/render_bench.sh [RUNS]   (the native build must exist)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/native/src/corvella-cli
runs=${1:-5}
[ -x "$cli" ] || { echo "build the native preset first (cmake --build --preset native)" >&2; exit 1; }

need=()
for p in imagemagick libvips-tools libjpeg-turbo-progs netpbm libtiff-tools time webp libavif-bin libjxl-tools; do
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
if [ ! -s "$data/photo24.tif" ]; then
    # tiffcp's default strips: about 8 kB each, one row of this picture.
    "$convert" "$data/photo24.png" -compress None "$data/plain24.tif"
    tiffcp -c lzw "$data/plain24.tif" "$data/photo24.tif"
    rm -f "$data/plain24.tif"
fi

# The newer formats, each from its own library's encoder at its usual
# settings (AVIF a little faster than its default, which takes minutes).
[ -s "$data/photo24.webp" ] || cwebp -quiet -q 85 "$data/photo24.png" -o "$data/photo24.webp"
[ -s "$data/photo24.avif" ] || avifenc -j 2 -s 8 "$data/photo24.png" "$data/photo24.avif" >/dev/null
[ -s "$data/photo24.jxl" ] || cjxl --quiet -d 1 "$data/photo24.png" "$data/photo24.jxl" 2>/dev/null
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))

# The Windows build under Wine, when it is there.
win64=$root/build/win64/src/corvella-cli.exe
wine_cli=()
if [ -f "$win64" ] && [ -f "$root/scripts/wine-env.sh" ]; then
    # A prefix of the bench's own: the tests may be using the shared one.
    export CORVELLA_WINEPREFIX=$data/wine-prefix
    . "$root/scripts/wine-env.sh"
    "$root/scripts/wine-prefix.sh" >/dev/null 2>&1 || true
    # A server that stays up while the bench runs, so that each run pays for
    # Wine's start, not the server's; it ends 60 s after the last program.
    "$WINESERVER" -p 60 </dev/null >/dev/null 2>&1 || true
    wine_cli=("$WINE" "$win64")
    # The cross-built libjpeg-turbo must carry its SIMD code.
    simd=$(x86_64-w64-mingw32-nm "$win64" 2>/dev/null | grep -c 'jsimd_.*avx2' || true)
    echo "win64 corvella-cli.exe: $simd symbols of libjpeg-turbo's AVX2 code linked in"
    deps_stamp=${CORVELLA_DEPS_DIR:-/var/cache/corvella/deps}/x86_64-w64-mingw32/.corvella-deps-stamp
    [ -f "$deps_stamp" ] && echo "win64 libraries' SIMD code: $(grep '^simd ' "$deps_stamp" | cut -d' ' -f2-)"
fi
# Debian's libraries pick their SIMD code at run time from what the processor
# has.
echo "native: libwebp, libjxl (highway) and dav1d pick SIMD at run time; this processor has:" \
    "$(grep -o -w 'sse4_1\|avx2\|avx512f' /proc/cpuinfo | sort -u | tr '\n' ' ')"
[ -f "$root/build/win32/src/corvella-cli.exe" ] &&
    echo "win32 corvella-cli.exe: built, but not run: this machine's Wine runs 64-bit programs only"

for m in 0 1 2 3; do
    printf '[app]\r\nnMethod=2\r\nnResizeMethod=%d\r\n' "$m" > "$data/method$m.ini"
    printf '[app]\r\nnMethod=5\r\nnResizeMethod=%d\r\nnTileStartPoint=4\r\n' "$m" > "$data/fill$m.ini"
    printf '[app]\r\nnMethod=6\r\nnResizeMethod=%d\r\nnTileStartPoint=4\r\n' "$m" > "$data/fit$m.ini"
    printf '[app]\r\nnMethod=6\r\nnResizeMethod=%d\r\nnTileStartPoint=4\r\nnBackground=2\r\n' "$m" > "$data/blurred$m.ini"
done

. "$root/bench/timing.sh"

for input in ${BENCH_INPUTS:-photo24.jpg photo24.png photo24.tif photo24.webp photo24.avif photo24.jxl photo12.jpg}; do
    in=$data/$input
    echo
    echo "== $input ($(identify -format '%wx%h' "$in" 2>/dev/null))"
    printf '%-44s %9s %8s %9s\n' command "median s" "/decode" "peak MB"
    # Each command runs in turn with the bare decode, RUNS pairs after a
    # warm-up of both, so that the ratio of each pair holds when the machine's
    # speed drifts; the medians of the times, the pair ratios and the peaks
    # are printed.
    row() {  # LABEL CMD...
        local label=$1; shift
        local i a b m st failed=0 times=() ratios=() mems=()
        run_once "${base_cmd[@]}" >/dev/null
        run_once "$@" >/dev/null
        for i in $(seq "$runs"); do
            # Which of the two goes first alternates: the second of a pair
            # finds the caches warmer.
            if [ $((i % 2)) -eq 1 ]; then
                read -r b _ < <(run_once "${base_cmd[@]}")
                read -r a m st < <(run_once "$@")
            else
                read -r a m st < <(run_once "$@")
                read -r b _ < <(run_once "${base_cmd[@]}")
            fi
            [ "$st" = 0 ] || failed=$((failed + 1))
            times+=("$a")
            mems+=("$m")
            ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", a / b}')")
        done
        awk -v l="$label" -v t="$(printf '%s\n' "${times[@]}" | median)" \
            -v r="$(printf '%s\n' "${ratios[@]}" | median)" -v m="$(printf '%s\n' "${mems[@]}" | median)" \
            'BEGIN {printf "%-44s %9.3f %8.2f %9.1f\n", l, t / 1000, r, m / 1024}'
        # A command that fails is not a fast one.
        [ "$failed" = 0 ] || echo "    FAILED: $label exited with an error in $failed of $runs runs"
    }
    case $input in
        *.jpg) base_label="djpeg -ppm" base_cmd=(sh -c "djpeg -ppm '$in' > /dev/null") ;;
        *.png) base_label="pngtopnm" base_cmd=(sh -c "pngtopnm '$in' > /dev/null") ;;
        *.tif) base_label="tifftopnm" base_cmd=(sh -c "tifftopnm '$in' 2>/dev/null > /dev/null") ;;
        *.webp) base_label="dwebp -ppm" base_cmd=(dwebp -quiet -ppm "$in" -o /dev/null) ;;
        *.avif) base_label="avifdec -j $threads to .y4m" base_cmd=(avifdec -j "$threads" "$in" "$data/bare.y4m") ;;
        *.jxl) base_label="djxl --num_threads=$threads to .ppm" base_cmd=(djxl --quiet --num_threads="$threads" "$in" "$data/bare.ppm") ;;
    esac
    row "$base_label (bare decode)" "${base_cmd[@]}"
    for m in 0 1 2 3; do
        row "corvella-cli render, nResizeMethod $m" "$cli" render --ini "$data/method$m.ini" --screen 1920x1080 \
            "$in" "$data/out$m.bmp"
    done
    if [ "$input" = photo24.jpg ]; then
        for style in fill fit blurred; do
            for m in 0 1 2 3; do
                row "corvella-cli render, $style, method $m" "$cli" render --ini "$data/$style$m.ini" \
                    --screen 1920x1080 "$in" "$data/$style$m.bmp"
            done
        done
    fi
    if [ ${#wine_cli[@]} -gt 0 ] && [ "${input##*.}" = avif ]; then
        echo "corvella-cli.exe: not run, the Windows builds leave AVIF out"
    elif [ ${#wine_cli[@]} -gt 0 ]; then
        for m in 0 1 2 3; do
            row "corvella-cli.exe (x86_64, Wine), method $m" "${wine_cli[@]}" render --ini "Z:$data/method$m.ini" \
                --screen 1920x1080 "Z:$in" "Z:$data/wout$m.bmp"
        done
    fi
    row "vipsthumbnail, 1 thread" env VIPS_CONCURRENCY=1 vipsthumbnail "$in" -s '1920x1080!' -o "$data/vips1.bmp"
    row "vipsthumbnail, default threads" vipsthumbnail "$in" -s '1920x1080!' -o "$data/vips.bmp"
    # ImageMagick 6 reads no JPEG XL.
    [ "${input##*.}" = jxl ] && continue
    row "convert -resize, 1 thread" env MAGICK_THREAD_LIMIT=1 "$convert" "$in" -resize '1920x1080!' "BMP3:$data/im1.bmp"
    row "convert -resize, default threads" "$convert" "$in" -resize '1920x1080!' "BMP3:$data/im.bmp"
done
