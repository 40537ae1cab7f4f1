#!/bin/bash
# The seeds of the WebP, AVIF and JPEG XL fuzz targets: small pictures written
# by the libraries' own encoders (cwebp, img2webp, avifenc, cjxl) in the
# kinds the decoders take apart: lossy and lossless, grey, alpha, animation,
# depths above eight bits, chroma layouts, and a tagged orientation.
#
# Usage: encode_seeds.sh OUTDIR   (writes OUTDIR/webp, OUTDIR/avif, OUTDIR/jxl)
set -euo pipefail
out=$1
for tool in convert-im6.q16 cwebp img2webp avifenc cjxl exiftool; do
    command -v "$tool" >/dev/null || { echo "encode_seeds.sh: $tool is missing: run scripts/setup.sh as root" >&2; exit 1; }
done
im=convert-im6.q16
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/webp" "$out/avif" "$out/jxl"

$im -size 37x23 -seed 5 plasma:fractal -depth 8 "$work/rgb.png"
$im -size 37x23 -seed 5 plasma:fractal -depth 16 PNG48:"$work/rgb16.png"
$im "$work/rgb.png" -colorspace Gray "$work/grey.png"
$im "$work/rgb.png" -alpha on -channel A -fx 'i/w' +channel PNG32:"$work/alpha.png"
$im -size 37x23 -seed 6 plasma:fractal -depth 8 "$work/rgb2.png"
$im -size 1x1 xc:red "$work/one.png"
$im -size 300x260 -seed 7 plasma:fractal -depth 8 "$work/big.png"

cwebp -quiet -q 75 "$work/rgb.png" -o "$out/webp/lossy.webp"
cwebp -quiet -lossless "$work/rgb.png" -o "$out/webp/lossless.webp"
cwebp -quiet -q 75 "$work/alpha.png" -o "$out/webp/lossy-alpha.webp"
cwebp -quiet -lossless "$work/alpha.png" -o "$out/webp/lossless-alpha.webp"
cwebp -quiet -q 60 "$work/grey.png" -o "$out/webp/grey.webp"
cwebp -quiet "$work/one.png" -o "$out/webp/one.webp"
cwebp -quiet -q 50 "$work/big.png" -o "$out/webp/big.webp"
img2webp -q 60 -lossy "$work/rgb.png" "$work/rgb2.png" -o "$out/webp/animated.webp" >/dev/null 2>&1
cp "$out/webp/lossy.webp" "$out/webp/turned.webp"
exiftool -q -overwrite_original -n -Orientation=6 "$out/webp/turned.webp"

avifenc -j 1 -s 10 -d 8 -y 420 "$work/rgb.png" "$out/avif/420.avif" >/dev/null
avifenc -j 1 -s 10 -d 10 -y 444 "$work/rgb16.png" "$out/avif/10-444.avif" >/dev/null
avifenc -j 1 -s 10 -d 12 -y 422 "$work/rgb16.png" "$out/avif/12-422.avif" >/dev/null
avifenc -j 1 -s 10 -y 400 "$work/grey.png" "$out/avif/grey.avif" >/dev/null
avifenc -j 1 -s 10 "$work/alpha.png" "$out/avif/alpha.avif" >/dev/null
avifenc -j 1 -s 10 -l "$work/rgb.png" "$out/avif/lossless.avif" >/dev/null
avifenc -j 1 -s 10 --irot 1 --imir 0 "$work/rgb.png" "$out/avif/turned.avif" >/dev/null
avifenc -j 1 -s 10 "$work/rgb.png" "$work/rgb2.png" "$out/avif/sequence.avif" >/dev/null
avifenc -j 1 -s 10 "$work/big.png" "$out/avif/big.avif" >/dev/null

cjxl --quiet -d 1 "$work/rgb.png" "$out/jxl/lossy.jxl" 2>/dev/null
cjxl --quiet -d 0 "$work/rgb.png" "$out/jxl/lossless.jxl" 2>/dev/null
cjxl --quiet -d 0 "$work/rgb16.png" "$out/jxl/16.jxl" 2>/dev/null
cjxl --quiet -d 1 "$work/grey.png" "$out/jxl/grey.jxl" 2>/dev/null
cjxl --quiet -d 1 "$work/alpha.png" "$out/jxl/alpha.jxl" 2>/dev/null
cjxl --quiet -d 2 "$work/big.png" "$out/jxl/big.jxl" 2>/dev/null
$im "$work/rgb.png" -quality 90 "$work/photo.jpg"
exiftool -q -overwrite_original -n -Orientation=8 "$work/photo.jpg"
cjxl --quiet --lossless_jpeg=1 "$work/photo.jpg" "$out/jxl/from-jpeg-turned.jxl" 2>/dev/null
cjxl --quiet --lossless_jpeg=0 -d 1 "$work/photo.jpg" "$out/jxl/turned.jxl" 2>/dev/null
