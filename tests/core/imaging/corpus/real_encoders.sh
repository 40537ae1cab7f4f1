#!/bin/bash
# The real-encoder corpus: pictures written by the encoders Debian ships
# (ImageMagick, netpbm, libtiff's tools, libjpeg-turbo's, the PNG tools and
# icoutils), made here at test time and never kept, each decoded by the
# project's decoders and compared pixel for pixel with the netpbm picture it
# was made from (corpus_check does the decoding and the comparing).
#
# The damaged set (the rows that must fail, and those damaged as damage.py
# damages them, which may load or fail) is then loaded once more, each file
# on its own by corvella-cli render as a change loads it, with the peak
# memory of that process measured by GNU time: no file may take more than
# 64 MB plus four bytes a pixel of the picture it was made from above what
# the same command takes for a file that is no picture at all (the
# program's own memory, and Wine's under Wine).
#
# Usage: real_encoders.sh [RUNNER...] CHECKER CLI   (RUNNER: e.g. the Wine wrapper)
# Exits 77 (skipped) when an encoder is missing: scripts/setup.sh installs them.
set -uo pipefail
checker=${*: -2:1}
cli=${!#}
runner=("${@:1:$#-2}")
here=$(cd "$(dirname "$0")" && pwd)
regressions=$(cd "$here/../../../../fuzz/regressions" && pwd)
damage="python3 $here/damage.py"

for tool in convert-im6.q16 pnmtopng ppmtobmp tiffcp cjpeg jpegtran pngcrush optipng icotool \
            cwebp dwebp webpmux avifenc avifdec cjxl djxl exiftool tiffset python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup.sh as root"; exit 77; }
done
im=convert-im6.q16
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Widths that leave every remainder by 8 but none (12 stands in for 4), so
# that each padding a row can have (to 2, 4 or 8 pixels, or 32 bits) is
# met, and a wider one; odd and even heights.
sizes="1x1 2x7 3x3 5x6 6x5 7x2 12x9 35x17"

# The table: name, source, extension, tolerance, expected size, command.
# The command writes $OUT from $IN, the source in netpbm form; $T is a
# scratch prefix. Sources: rgb8 (colour noise), rgb16 (16 bits a sample),
# rgb5 (5-bit levels), grey8, grey16, grey4, grey2 (4 and 2 bits), bw
# (bilevel), pal16 and pal256 (at most 16 and 256 colours), smooth (a
# gradient, for the lossy JPEG). Tolerance: the largest difference in any
# channel; "jpeg": lossy. A 16-bit source may differ by one level of rounding,
# a 5-bit one by one 5-bit level (ImageMagick truncates where others round).
# "fail": a file cut short that a sound reader must refuse, and that must fail
# to load cleanly; "damaged": a file of the damaged set that a reader may
# load (libtiff, say, recovers from a strip's byte count past the end) or
# refuse, cleanly either way. The expected size is the source's: "=" as it is, "v"
# upside down; "r" the reference decoder's output, which the command writes
# to $REF: the library's own command-line decoder, whose pixels the
# project's decoder, running the same library, must give exactly. djxl of
# this release reduces a 16-bit picture to 8 bits wrongly when asked to
# (--bits_per_sample=8 goes wrong), so the 16-bit JPEG XL is
# compared with its 16-bit output, within a level of rounding. ImageMagick's
# PNG files declare a gamma of 1/2.2, which a lossy JPEG XL keeps as its
# original colour space; the decoder converts such a picture to sRGB, and
# djxl is asked for sRGB too.
# ImageMagick 6.9.11 writes Targa rows top first but marks them bottom first
# (netpbm's tgatoppm and libtiff-free readers see them upside down too), so
# its Targa files are compared with the source turned upside down.
table=$(cat <<'ROWS'
im-bmp24        |rgb8  |bmp |0   |=|$im $IN -type TrueColor BMP3:$OUT
im-bmp8         |pal256|bmp |0   |=|$im $IN -type Palette BMP3:$OUT
im-bmp4         |pal16 |bmp |0   |=|$im $IN -type Palette BMP3:$OUT
im-bmp1         |bw    |bmp |0   |=|$im $IN -type Bilevel BMP3:$OUT
im-bmp-rle8     |pal256|bmp |0   |=|$im $IN -type Palette -compress RLE BMP3:$OUT
im-bmp-rle4     |pal16 |bmp |0   |=|$im $IN -type Palette -compress RLE BMP3:$OUT
im-bmp32-v5     |rgb8  |bmp |0   |=|$im $IN -type TrueColorAlpha BMP:$OUT
im-bmp-v4       |rgb8  |bmp |0   |=|$im $IN -type TrueColor -define bmp:format=bmp4 BMP:$OUT
im-bmp555       |rgb5  |bmp |9   |=|$im $IN -define bmp:subtype=RGB555 BMP:$OUT
im-bmp565       |rgb5  |bmp |9   |=|$im $IN -define bmp:subtype=RGB565 BMP:$OUT
im-bmp-os2-8    |pal256|bmp |0   |=|$im $IN -type Palette BMP2:$OUT
im-bmp-os2-24   |rgb8  |bmp |0   |=|$im $IN -type TrueColor BMP2:$OUT
nb-bmp24        |rgb8  |bmp |0   |=|ppmtobmp -bpp 24 $IN > $OUT
nb-bmp8         |pal256|bmp |0   |=|ppmtobmp -bpp 8 $IN > $OUT
nb-bmp4         |pal16 |bmp |0   |=|ppmtobmp -bpp 4 $IN > $OUT
nb-bmp1         |bw    |bmp |0   |=|ppmtobmp -bpp 1 $IN > $OUT
nb-bmp-os2-24   |rgb8  |bmp |0   |=|ppmtobmp -os2 -bpp 24 $IN > $OUT
nb-bmp-os2-8    |pal256|bmp |0   |=|ppmtobmp -os2 -bpp 8 $IN > $OUT
nb-bmp-os2-4    |pal16 |bmp |0   |=|ppmtobmp -os2 -bpp 4 $IN > $OUT
nb-bmp-os2-1    |bw    |bmp |0   |=|ppmtobmp -os2 -bpp 1 $IN > $OUT
im-png24        |rgb8  |png |0   |=|$im $IN PNG24:$OUT
im-png8         |pal256|png |0   |=|$im $IN PNG8:$OUT
im-png48        |rgb16 |png |1   |=|$im $IN PNG48:$OUT
im-png-grey     |grey8 |png |0   |=|$im $IN -type Grayscale PNG:$OUT
im-png-interlace|rgb8  |png |0   |=|$im $IN -interlace PNG PNG24:$OUT
nb-png-rgb8     |rgb8  |png |0   |=|pnmtopng $IN > $OUT
nb-png-rgb16    |rgb16 |png |1   |=|pnmtopng $IN > $OUT
nb-png-grey1    |bw    |png |0   |=|pnmtopng $IN > $OUT
nb-png-grey2    |grey2 |png |0   |=|pnmtopng $IN > $OUT
nb-png-grey4    |grey4 |png |0   |=|pnmtopng $IN > $OUT
nb-png-grey8    |grey8 |png |0   |=|pnmtopng $IN > $OUT
nb-png-grey16   |grey16|png |1   |=|pnmtopng $IN > $OUT
nb-png-pal      |pal256|png |0   |=|pnmtopng $IN > $OUT
nb-png-pal-trns |pal16 |png |0   |=|pnmtopng -transparent black $IN > $OUT
nb-png-interlace|rgb8  |png |0   |=|pnmtopng -interlace $IN > $OUT
nb-png-int-grey4|grey4 |png |0   |=|pnmtopng -interlace $IN > $OUT
pngcrush        |rgb8  |png |0   |=|pnmtopng $IN > $T.png && pngcrush -q $T.png $OUT
pngcrush-reduce |pal16 |png |0   |=|pnmtopng $IN > $T.png && pngcrush -q -reduce $T.png $OUT
optipng-o2      |pal256|png |0   |=|$im $IN PNG24:$T.png && optipng -quiet -o2 -out $OUT $T.png
optipng-grey    |grey8 |png |0   |=|$im $IN PNG24:$T.png && optipng -quiet -o2 -out $OUT $T.png
im-tif-none     |rgb8  |tif |0   |=|$im $IN -compress None TIFF:$OUT
im-tif-lzw      |rgb8  |tif |0   |=|$im $IN -compress LZW TIFF:$OUT
im-tif-zip      |rgb8  |tif |0   |=|$im $IN -compress Zip TIFF:$OUT
im-tif-packbits |rgb8  |tif |0   |=|$im $IN -compress RLE TIFF:$OUT
im-tif-jpeg     |smooth|tif |jpeg|=|$im $IN -quality 95 -compress JPEG TIFF:$OUT
im-tif-g4       |bw    |tif |0   |=|$im $IN -compress Group4 TIFF:$OUT
im-tif-pal      |pal256|tif |0   |=|$im $IN -type Palette TIFF:$OUT
im-tif-grey16   |grey16|tif |1   |=|$im $IN -depth 16 -type Grayscale TIFF:$OUT
nb-tif          |rgb8  |tif |0   |=|pnmtotiff $IN > $OUT
nb-tif-lzw      |rgb8  |tif |0   |=|pnmtotiff -lzw $IN > $OUT
nb-tif-flate    |rgb8  |tif |0   |=|pnmtotiff -flate $IN > $OUT
nb-tif-packbits |rgb8  |tif |0   |=|pnmtotiff -packbits -rowsperstrip 1 $IN > $OUT
nb-tif-grey     |grey8 |tif |0   |=|pnmtotiff $IN > $OUT
nb-tif-pal      |pal16 |tif |0   |=|pnmtotiff $IN > $OUT
nb-tif-g3       |bw    |tif |0   |=|pnmtotiff -g3 $IN > $OUT
nb-tif-g4       |bw    |tif |0   |=|pnmtotiff -g4 $IN > $OUT
tiffcp-lsb2msb  |bw    |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -f lsb2msb -c none $T.tif $OUT
tiffcp-lsb2msb-g3|bw   |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -f lsb2msb -c g3 $T.tif $OUT
tiffcp-none     |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c none $T.tif $OUT
tiffcp-lzw      |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c lzw $T.tif $OUT
tiffcp-lzw-pred |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c lzw:2 $T.tif $OUT
tiffcp-zip-pred |rgb16 |tif |1   |=|pnmtotiff $IN > $T.tif && tiffcp -c zip:2 $T.tif $OUT
tiffcp-packbits |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c packbits $T.tif $OUT
tiffcp-jpeg     |smooth|tif |jpeg|=|pnmtotiff -truecolor $IN > $T.tif && tiffcp -c jpeg:95 $T.tif $OUT
tiffcp-jpeg-rgb |smooth|tif |jpeg|=|pnmtotiff -truecolor $IN > $T.tif && tiffcp -c jpeg:r:95 $T.tif $OUT
tiffcp-g3       |bw    |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c g3 $T.tif $OUT
tiffcp-g3-2d    |bw    |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c g3:2d:fill $T.tif $OUT
tiffcp-g4       |bw    |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c g4 $T.tif $OUT
tiffcp-tiles    |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c lzw -t -w 16 -l 16 $T.tif $OUT
tiffcp-tiles-grey|grey8|tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -c zip -t -w 16 -l 16 $T.tif $OUT
tiffcp-separate |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -p separate $T.tif $OUT
tiffcp-sep-tiles|rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -p separate -c lzw -t -w 16 -l 16 $T.tif $OUT
tiffcp-bigendian|rgb16 |tif |1   |=|pnmtotiff $IN > $T.tif && tiffcp -B -c lzw $T.tif $OUT
tiffcp-strip1   |rgb8  |tif |0   |=|pnmtotiff $IN > $T.tif && tiffcp -r 1 -c zip $T.tif $OUT
im-tga          |rgb8  |tga |0   |v|$im $IN -compress None TGA:$OUT
im-tga-rle      |rgb8  |tga |0   |v|$im $IN -compress RLE TGA:$OUT
im-tga-pal      |pal256|tga |0   |v|$im $IN -type Palette TGA:$OUT
im-tga-grey     |grey8 |tga |0   |v|$im $IN -type Grayscale TGA:$OUT
im-tga-alpha    |rgb8  |tga |0   |v|$im $IN -type TrueColorAlpha TGA:$OUT
nb-tga          |rgb8  |tga |0   |=|ppmtotga -rgb -norle $IN > $OUT
nb-tga-rle      |rgb8  |tga |0   |=|ppmtotga -rgb $IN > $OUT
nb-tga-cmap     |pal256|tga |0   |=|ppmtotga -cmap $IN > $OUT
nb-tga-cmap-rle |pal16 |tga |0   |=|ppmtotga -cmap $IN > $OUT
nb-tga-mono     |grey8 |tga |0   |=|ppmtotga -mono -norle $IN > $OUT
im-pcx24        |rgb8  |pcx |0   |=|$im $IN -type TrueColor PCX:$OUT
im-pcx8         |pal256|pcx |0   |=|$im $IN -type Palette PCX:$OUT
im-pcx1         |bw    |pcx |0   |=|$im $IN -type Bilevel PCX:$OUT
nb-pcx24        |rgb8  |pcx |0   |=|ppmtopcx -24bit $IN > $OUT
nb-pcx8         |pal256|pcx |0   |=|ppmtopcx -8bit $IN > $OUT
nb-pcx16        |pal16 |pcx |0   |=|ppmtopcx $IN > $OUT
nb-pcx16-packed |pal16 |pcx |0   |=|ppmtopcx -packed $IN > $OUT
nb-pcx1         |bw    |pcx |0   |=|ppmtopcx $IN > $OUT
im-jpg          |smooth|jpg |jpeg|=|$im $IN -quality 95 JPEG:$OUT
im-jpg-cmyk     |smooth|jpg |jpeg|=|$im $IN -quality 95 -colorspace CMYK JPEG:$OUT
im-jpg-grey     |grey8 |jpg |jpeg|=|$im $IN -quality 95 -type Grayscale JPEG:$OUT
nb-jpg          |smooth|jpg |jpeg|=|pnmtojpeg --quality=95 $IN > $OUT
cjpeg-baseline  |smooth|jpg |jpeg|=|cjpeg -quality 95 -baseline $IN > $OUT
cjpeg-progress  |smooth|jpg |jpeg|=|cjpeg -quality 95 -progressive $IN > $OUT
cjpeg-arith     |smooth|jpg |jpeg|=|cjpeg -quality 95 -arithmetic $IN > $OUT
cjpeg-restart   |smooth|jpg |jpeg|=|cjpeg -quality 95 -restart 1B $IN > $OUT
cjpeg-grey      |grey8 |jpg |jpeg|=|cjpeg -quality 95 -grayscale $IN > $OUT
cjpeg-444       |smooth|jpg |jpeg|=|cjpeg -quality 95 -sample 1x1 $IN > $OUT
cjpeg-422       |smooth|jpg |jpeg|=|cjpeg -quality 95 -sample 2x1 $IN > $OUT
cjpeg-420       |smooth|jpg |jpeg|=|cjpeg -quality 95 -sample 2x2 $IN > $OUT
cjpeg-rgb       |smooth|jpg |jpeg|=|cjpeg -quality 95 -rgb $IN > $OUT
jpegtran-prog   |smooth|jpg |jpeg|=|cjpeg -quality 95 $IN > $T.jpg && jpegtran -progressive $T.jpg > $OUT
jpegtran-arith  |smooth|jpg |jpeg|=|cjpeg -quality 95 $IN > $T.jpg && jpegtran -arithmetic $T.jpg > $OUT
jpegtran-restart|smooth|jpg |jpeg|=|cjpeg -quality 95 $IN > $T.jpg && jpegtran -restart 2 -optimize $T.jpg > $OUT
jpegtran-cmyk   |smooth|jpg |jpeg|=|$im $IN -quality 95 -colorspace CMYK JPEG:$T.jpg && jpegtran -progressive $T.jpg > $OUT
icotool         |rgb8  |ico |0   |=|$im $IN -crop 1x1+0+0 PNG24:$T-s.png && $im $IN PNG24:$T.png && icotool -c -o $OUT $T-s.png $T.png
icotool-pal     |pal16 |ico |0   |=|$im $IN -crop 1x1+0+0 PNG8:$T-s.png && $im $IN PNG8:$T.png && icotool -c -o $OUT $T-s.png $T.png
icotool-raw-png |rgb8  |ico |0   |=|$im $IN -crop 1x1+0+0 PNG24:$T-s.png && $im $IN PNG24:$T.png && icotool -c -o $OUT $T-s.png --raw=$T.png
im-ico          |rgb8  |ico |0   |=|$im $IN ICO:$OUT
im-wbmp         |bw    |wbmp|0   |=|$im $IN WBMP:$OUT
nb-wbmp         |bw    |wbmp|0   |=|pbmtowbmp $IN > $OUT
cwebp-lossy     |smooth|webp|0   |r|$im $IN $T.png && cwebp -quiet -q 80 $T.png -o $OUT && dwebp -quiet $OUT -ppm -o $REF
cwebp-noise     |rgb8  |webp|0   |r|$im $IN $T.png && cwebp -quiet -q 95 -m 6 $T.png -o $OUT && dwebp -quiet $OUT -ppm -o $REF
cwebp-lossless  |rgb8  |webp|0   |=|$im $IN $T.png && cwebp -quiet -lossless $T.png -o $OUT
cwebp-grey      |grey8 |webp|0   |=|$im $IN $T.png && cwebp -quiet -lossless $T.png -o $OUT
cwebp-alpha     |rgb8  |webp|0   |=|$im $IN -alpha on -channel A -evaluate set 50% +channel PNG32:$T.png && cwebp -quiet -lossless -exact $T.png -o $OUT
avifenc-8-420   |smooth|avif|0   |r|$im $IN $T.png && avifenc -j 1 -d 8 -y 420 $T.png $OUT >/dev/null && avifdec -j 1 -d 8 $OUT $T-ref.png >/dev/null && $im $T-ref.png -depth 8 ppm:$REF
avifenc-10-444  |rgb16 |avif|0   |r|$im $IN $T.png && avifenc -j 1 -d 10 -y 444 $T.png $OUT >/dev/null && avifdec -j 1 -d 8 $OUT $T-ref.png >/dev/null && $im $T-ref.png -depth 8 ppm:$REF
avifenc-12-420  |rgb16 |avif|0   |r|$im $IN $T.png && avifenc -j 1 -d 12 -y 420 $T.png $OUT >/dev/null && avifdec -j 1 -d 8 $OUT $T-ref.png >/dev/null && $im $T-ref.png -depth 8 ppm:$REF
avifenc-422     |rgb8  |avif|0   |r|$im $IN $T.png && avifenc -j 1 -d 8 -y 422 $T.png $OUT >/dev/null && avifdec -j 1 -d 8 $OUT $T-ref.png >/dev/null && $im $T-ref.png -depth 8 ppm:$REF
avifenc-grey    |grey8 |avif|0   |r|$im $IN $T.png && avifenc -j 1 -y 400 $T.png $OUT >/dev/null && avifdec -j 1 -d 8 $OUT $T-ref.png >/dev/null && $im $T-ref.png -depth 8 ppm:$REF
avifenc-lossless|rgb8  |avif|0   |=|$im $IN $T.png && avifenc -j 1 -l $T.png $OUT >/dev/null
cjxl-lossy      |smooth|jxl |0   |r|$im $IN $T.png && cjxl --quiet -d 1 $T.png $OUT 2>/dev/null && djxl --quiet --color_space=RGB_D65_SRG_Per_SRG $OUT $REF 2>/dev/null
cjxl-noise      |rgb8  |jxl |0   |r|$im $IN $T.png && cjxl --quiet -d 0.5 -e 3 $T.png $OUT 2>/dev/null && djxl --quiet --color_space=RGB_D65_SRG_Per_SRG $OUT $REF 2>/dev/null
cjxl-lossless   |rgb8  |jxl |0   |=|$im $IN $T.png && cjxl --quiet -d 0 $T.png $OUT 2>/dev/null
cjxl-16         |rgb16 |jxl |1   |r|$im $IN -depth 16 PNG48:$T.png && cjxl --quiet -d 0 $T.png $OUT 2>/dev/null && djxl --quiet $OUT $REF 2>/dev/null
cjxl-grey       |grey8 |jxl |0   |=|$im $IN $T.png && cjxl --quiet -d 0 $T.png $OUT 2>/dev/null
cjxl-jpeg       |smooth|jxl |0   |r|cjpeg -quality 90 $IN > $T.jpg && cjxl --quiet --lossless_jpeg=1 $T.jpg $OUT 2>/dev/null && djxl --quiet $OUT $REF 2>/dev/null
cut-webp        |smooth|webp|fail|=|$im $IN $T.png && cwebp -quiet $T.png -o $T.webp && head -c $(( $(stat -c %s $T.webp) - 8 )) $T.webp > $OUT
cut-avif        |smooth|avif|fail|=|$im $IN $T.png && avifenc -j 1 $T.png $T.avif >/dev/null && head -c $(( $(stat -c %s $T.avif) - 8 )) $T.avif > $OUT
cut-jxl         |rgb8  |jxl |fail|=|$im $IN $T.png && cjxl --quiet -d 0 $T.png $T.jxl 2>/dev/null && head -c $(( $(stat -c %s $T.jxl) - 8 )) $T.jxl > $OUT
cut-png-header  |rgb8  |png |fail|=|pnmtopng $IN > $T.png && head -c 30 $T.png > $OUT
cut-bmp-header  |rgb8  |bmp |fail|=|ppmtobmp -bpp 24 $IN > $T.bmp && head -c 40 $T.bmp > $OUT
cut-tif-header  |rgb8  |tif |fail|=|pnmtotiff $IN > $T.tif && head -c 6 $T.tif > $OUT
cut-jpg-data    |smooth|jpg |fail|=|cjpeg $IN > $T.jpg && head -c 200 $T.jpg > $OUT
ROWS
)

# Photos tagged with each of the eight orientations, which must show as the
# camera saw them: the source turned as the tag says (size "oN"). The tags
# are written by exiftool, by libtiff's tiffset, by avifenc's rotation and
# mirror properties, and carried into JPEG XL's header by cjxl from a tagged
# JPEG. Made at one size only: exiftool takes a while to start.
orientation_rows() {
    local o ir
    for o in 1 2 3 4 5 6 7 8; do
        case $o in
            1) ir="" ;; 2) ir="--imir 1" ;; 3) ir="--irot 2" ;; 4) ir="--imir 0" ;;
            5) ir="--irot 1 --imir 0" ;; 6) ir="--irot 3" ;; 7) ir="--irot 3 --imir 0" ;; 8) ir="--irot 1" ;;
        esac
        echo "orient$o-jpg|smooth|jpg|jpeg|o$o|cjpeg -quality 95 \$IN > \$OUT && exiftool -q -overwrite_original -n -Orientation=$o \$OUT"
        echo "orient$o-tif|rgb8|tif|0|o$o|pnmtotiff \$IN > \$OUT && tiffset -s 274 $o \$OUT"
        echo "orient$o-webp|rgb8|webp|0|o$o|\$im \$IN \$T.png && cwebp -quiet -lossless \$T.png -o \$OUT && exiftool -q -overwrite_original -n -Orientation=$o \$OUT"
        echo "orient$o-avif-exif|rgb8|avif|0|o$o|\$im \$IN \$T.png && avifenc -j 1 -l \$T.png \$OUT >/dev/null && exiftool -q -overwrite_original -n -Orientation=$o \$OUT"
        echo "orient$o-avif|rgb8|avif|0|o$o|\$im \$IN \$T.png && avifenc -j 1 -l $ir \$T.png \$OUT >/dev/null"
        echo "orient$o-jxl|smooth|jxl|jpeg|o$o|cjpeg -quality 95 \$IN > \$T.jpg && exiftool -q -overwrite_original -n -Orientation=$o \$T.jpg && cjxl --quiet --lossless_jpeg=1 \$T.jpg \$OUT 2>/dev/null"
    done
}

# The damaged set beyond files cut short: lengths and counts that claim far
# more than the file holds, in every format, and parts that would need far
# more memory than their picture; and the PNG a fuzzer found, whose damaged
# palette-suggestion chunk once cost 1.9 GB. Made at one size only: what
# matters is what the damage claims, not the picture.
damaged_rows() {
    local kind
    for kind in tEXt zTXt iTXt sPLT iCCP eXIf prVt; do
        echo "dmg-png-$kind|rgb8|png|damaged|=|pnmtopng \$IN > \$T.png && \$damage png-chunk:$kind \$T.png \$OUT"
    done
    cat <<'ROWS'
dmg-png-fuzzed    |rgb8  |png |fail   |=|cp $regressions/png/splt_length_past_the_file.png $OUT
dmg-tif-strip     |rgb8  |tif |damaged|=|pnmtotiff -lzw $IN > $T.tif && $damage tiff-bytes $T.tif $OUT
dmg-tif-raw-strip |rgb8  |tif |damaged|=|pnmtotiff $IN > $T.tif && $damage tiff-bytes $T.tif $OUT
dmg-tif-offsets   |rgb8  |tif |damaged|=|pnmtotiff $IN > $T.tif && $damage tiff-count $T.tif $OUT
dmg-tif-tile-count|rgb8  |tif |damaged|=|pnmtotiff $IN > $T.tif && tiffcp -c zip -t -w 16 -l 16 $T.tif $T-t.tif && $damage tiff-count $T-t.tif $OUT
dmg-tif-tile-size |rgb8  |tif |fail   |=|pnmtotiff $IN > $T.tif && tiffcp -c zip -t -w 16 -l 16 $T.tif $T-t.tif && $damage tiff-tile:5120 $T-t.tif $OUT
dmg-tif-entries   |rgb8  |tif |damaged|=|pnmtotiff $IN > $T.tif && $damage tiff-entries $T.tif $OUT
dmg-webp-lossless |rgb8  |webp|damaged|=|$im $IN $T.png && cwebp -quiet -lossless $T.png -o $T.webp && $damage webp-chunk $T.webp $OUT
dmg-webp-lossy    |smooth|webp|damaged|=|$im $IN $T.png && cwebp -quiet $T.png -o $T.webp && $damage webp-chunk $T.webp $OUT
dmg-webp-exif     |rgb8  |webp|damaged|=|$im $IN $T.png && cwebp -quiet -lossless $T.png -o $T.webp && printf 'Exif\0\0MM\0*\0\0\0\010\0\0' > $T.exif && webpmux -set exif $T.exif $T.webp -o $T-x.webp >/dev/null && $damage webp-chunk:EXIF $T-x.webp $OUT
dmg-webp-riff     |rgb8  |webp|damaged|=|$im $IN $T.png && cwebp -quiet -lossless $T.png -o $T.webp && $damage riff-size $T.webp $OUT
dmg-jxl-box       |rgb8  |jxl |damaged|=|$im $IN $T.png && cjxl --quiet --container=1 -d 0 $T.png $T.jxl 2>/dev/null && $damage box:jxlc $T.jxl $OUT
dmg-jxl-ftyp      |rgb8  |jxl |damaged|=|$im $IN $T.png && cjxl --quiet --container=1 -d 0 $T.png $T.jxl 2>/dev/null && $damage box:ftyp $T.jxl $OUT
dmg-avif-meta     |rgb8  |avif|damaged|=|$im $IN $T.png && avifenc -j 1 $T.png $T.avif >/dev/null && $damage box:meta $T.avif $OUT
dmg-avif-iloc     |rgb8  |avif|damaged|=|$im $IN $T.png && avifenc -j 1 $T.png $T.avif >/dev/null && $damage box:iloc $T.avif $OUT
dmg-avif-ipco     |rgb8  |avif|damaged|=|$im $IN $T.png && avifenc -j 1 $T.png $T.avif >/dev/null && $damage box:ipco $T.avif $OUT
dmg-avif-mdat     |rgb8  |avif|damaged|=|$im $IN $T.png && avifenc -j 1 $T.png $T.avif >/dev/null && $damage box:mdat $T.avif $OUT
dmg-jpg-segment   |smooth|jpg |damaged|=|cjpeg $IN > $T.jpg && $damage jpeg-segment $T.jpg $OUT
dmg-ico-entry     |rgb8  |ico |damaged|=|$im $IN -crop 1x1+0+0 PNG24:$T-s.png && $im $IN PNG24:$T.png && icotool -c -o $T.ico $T-s.png $T.png && $damage ico-entry $T.ico $OUT
dmg-bmp-palette   |pal256|bmp |damaged|=|ppmtobmp -bpp 8 $IN > $T.bmp && $damage bmp-palette $T.bmp $OUT
ROWS
}

# The sources of one size, in netpbm form.
make_sources() {  # SIZE DIR
    local s=$1 d=$2 w=${1%x*} h=${1#*x}
    mkdir -p "$d"
    $im -size "$s" -seed 11 plasma:fractal -depth 16 "$d/rgb16.ppm"
    $im "$d/rgb16.ppm" -depth 8 "$d/rgb8.ppm"
    $im "$d/rgb8.ppm" -depth 5 "$d/rgb5.ppm"
    $im "$d/rgb16.ppm" -colorspace Gray -depth 16 "$d/grey16.pgm"
    $im "$d/grey16.pgm" -depth 8 "$d/grey8.pgm"
    pamdepth 15 "$d/grey8.pgm" > "$d/grey4.pgm"
    pamdepth 3 "$d/grey8.pgm" > "$d/grey2.pgm"
    $im "$d/grey8.pgm" -threshold 50% "$d/bw.pbm"
    $im "$d/rgb8.ppm" +dither -colors 16 "$d/pal16.ppm"
    $im "$d/rgb8.ppm" +dither -colors 200 "$d/pal256.ppm"
    $im -size "${h}x${w}" gradient:'#304060-#b0c0e0' -rotate 90 -depth 8 "$d/smooth.ppm"
}

# One size: its sources, then every row of the table, into its own part of
# the table for the checker.
encode_size() {  # SIZE
    local s=$1 d=$work/$1 made=0 broken=0 name src ext tol size cmd IN OUT T REF w h rows=$table
    make_sources "$s" "$d" 2>"$d.errors" || { echo "cannot make the sources for $s:"; cat "$d.errors"; return 1; }
    : > "$d.table"
    [ "$s" = 35x17 ] && rows+=$'\n'$(orientation_rows)$'\n'$(damaged_rows)
    while IFS='|' read -r name src ext tol size cmd; do
        name=${name// /}; src=${src// /}; ext=${ext// /}; tol=${tol// /}; size=${size// /}
        case $src in bw) IN=$d/$src.pbm ;; grey*) IN=$d/$src.pgm ;; *) IN=$d/$src.ppm ;; esac
        OUT=$d/$name.$ext
        T=$d/$name.tmp
        REF=$d/$name.ref.ppm
        if ! eval "$cmd" 2>"$d.errors" || [ ! -s "$OUT" ]; then
            echo "ENCODER FAILED $name $s: $cmd"
            cat "$d.errors"
            broken=$((broken + 1))
            continue
        fi
        if [ "$size" = v ]; then
            pamflip -tb "$IN" > "$d/$name.flipped.pnm"
            IN=$d/$name.flipped.pnm
        elif [ "$size" = r ]; then
            IN=$REF
        fi
        w=${s%x*} h=${s#*x}
        case $size in
            o[1-8])
                local xf=(none none leftright leftright,topbottom topbottom transpose transpose,leftright
                          transpose,leftright,topbottom transpose,topbottom)
                if [ "${size#o}" -gt 1 ]; then
                    pamflip -xform="${xf[${size#o}]}" "$IN" > "$d/$name.turned.pnm"
                    IN=$d/$name.turned.pnm
                fi
                [ "${size#o}" -ge 5 ] && { w=${s#*x} h=${s%x*}; }
                ;;
        esac
        printf '%s\t%s\t%s\t%s\t%s\t%s %s\n' "$OUT" "$IN" "$w" "$h" "$tol" "$name" "$s" >> "$d.table"
    done <<< "$rows"
    [ $broken -eq 0 ]
}

# The sizes are made side by side: most of the time goes in starting the
# encoders, not in running them.
status=0
pids=()
for s in $sizes; do
    encode_size "$s" > "$work/$s.log" 2>&1 &
    pids+=($!)
    if [ ${#pids[@]} -ge 4 ]; then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
out=$work/table.txt
for s in $sizes; do cat "$work/$s.log"; done
cat "$work"/*.table > "$out"
made=$(wc -l < "$out")
echo "made $made files with $(wc -l <<< "$table") encoder settings at sizes $sizes"
"${runner[@]}" "$checker" "$out" || status=1

# The peak memory of one load of FILE, in kilobytes, or the exit status of a
# load that crashed. A Windows build sees the script's paths on Wine's Z:.
drive=
[ ${#runner[@]} -gt 0 ] && drive=Z:
printf '[app]\n' > "$work/empty.ini"
peak_of() {  # FILE
    local code
    /usr/bin/time -o "$work/time.$BASHPID" -f %M "${runner[@]}" "$cli" render --ini "$drive$work/empty.ini" \
        --screen 64x64 "$drive$1" "$drive$work/out.$BASHPID.bmp" >/dev/null 2>&1
    code=$?
    # 0 loaded, 1 refused; anything else is a crash.
    if [ $code -gt 1 ]; then echo "crashed:$code"; else tail -n 1 "$work/time.$BASHPID"; fi
}
printf 'not a picture' > "$work/none.png"
baseline=$( (peak_of "$work/none.png"; peak_of "$work/none.png"; peak_of "$work/none.png") | sort -n | sed -n 2p)
measured=0 worst=0 worst_name=
while IFS=$'\t' read -r file _ w h tol label; do
    [ "$tol" = fail ] || [ "$tol" = damaged ] || continue
    peak=$(peak_of "$file")
    limit=$((65536 + 4 * w * h / 1024))
    measured=$((measured + 1))
    case $peak in
        crashed:*) echo "FAIL $label ($file): the load $peak"; status=1; continue ;;
    esac
    above=$((peak - baseline))
    if [ "$above" -gt "$limit" ]; then
        echo "FAIL $label ($file): $above KB above the baseline, more than $limit KB"
        status=1
    fi
    if [ "$above" -gt "$worst" ]; then worst=$above worst_name=$label; fi
done < "$out"
echo "peak memory of $measured damaged files, each loaded alone: at most $worst KB above the baseline of $baseline KB ($worst_name)"
exit $status
