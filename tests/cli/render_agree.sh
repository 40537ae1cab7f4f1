#!/bin/bash
# The Windows build must compose exactly the bytes the native build composes.
# Usage: render_agree.sh NATIVE_CLI RUNNER... WINDOWS_CLI
# Exits 77 (skipped) when the native tool has not been built.
set -uo pipefail
native=$1
shift
win=${!#}
runner=("${@:1:$#-1}")
[ -x "$native" ] || { echo "no native build at $native"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")/../.." && pwd)

# Pictures with detail in them: gradients and edges, palette and true colour.
python3 - "$work" <<'PY'
import struct, sys, zlib
d = sys.argv[1]
def bmp24(path, w, h, f):
    row_pad = (4 - (3 * w) % 4) % 4
    rows = b''.join(b''.join(bytes(f(x, y)[::-1]) for x in range(w)) + b'\0' * row_pad for y in reversed(range(h)))
    hdr = b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54) + struct.pack('<iiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 0, 0, 0, 0)
    open(path, 'wb').write(hdr + rows)
def png_pal(path, w, h):
    pal = b''.join(bytes(((i * 37) % 256, (i * 91) % 256, (i * 13) % 256)) for i in range(16))
    raw = b''.join(b'\0' + bytes(((x ^ y) & 15) for x in range(w)) for y in range(h))
    def chunk(t, c): return struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 3, 0, 0, 0)) +
                           chunk(b'PLTE', pal) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
bmp24(d + '/wide.bmp', 301, 97, lambda x, y: ((x * 255) // 300, (y * 255) // 96, 255 if (x // 7 + y // 5) % 2 else 0))
bmp24(d + '/big.bmp', 1333, 1001, lambda x, y: ((x * 7 + y) % 256, (x * y) % 256, (x // 3) % 256))
png_pal(d + '/pal.png', 77, 131)
PY

topath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
failures=0 passes=0
for settings in "nMethod=0 nTileStartPoint=4" "nMethod=2 nResizeMethod=0" "nMethod=2 nResizeMethod=1" \
                "nMethod=2 nResizeMethod=2 bPreserveAspect=1 nTileStartPoint=7" "nMethod=2 nResizeMethod=3" \
                "nMethod=4 nResizeMethod=2 nShikii=0" "nMethod=1" \
                "nMethod=2 nResizeMethod=1 bGraphSepiaColor=1 bGraphFlipLR=1 bGraphBlur=1" \
                "nMethod=0 bGraphWhiteAndBlack=1 bGraphNegative=1 bGraphDitherType2=1" \
                "nMethod=2 nResizeMethod=3 bGraphDitherType1=1 bGraphFlipUD=1"; do
    printf '[app]\r\n' > "$work/s.ini"
    for kv in $settings; do printf '%s\r\n' "$kv" >> "$work/s.ini"; done
    for image in "$work/wide.bmp" "$work/big.bmp" "$work/pal.png" "$here/examples/pictures/evening/dusk.tga"; do
        rm -f "$work/n.bmp" "$work/w.bmp"
        "$native" render --ini "$work/s.ini" --screen 640x480 "$image" "$work/n.bmp" >"$work/n.out" 2>&1
        native_status=$?
        # The tool prints a line whether it composes or fails; a run that
        # printed nothing never got as far as the tool (Wine could not start
        # it on a busy machine) and is tried again.
        for attempt in 1 2 3; do
            "${runner[@]}" "$win" render --ini "$(topath "$work/s.ini")" --screen 640x480 "$(topath "$image")" \
                "$(topath "$work/w.bmp")" >"$work/w.out" 2>&1
            win_status=$?
            [ $win_status -ne 0 ] && [ ! -s "$work/w.out" ] || break
            echo "the Windows tool printed nothing (status $win_status), run $attempt: $settings on $(basename "$image")"
        done
        if [ $native_status -eq 0 ] && [ $win_status -eq 0 ] && [ -s "$work/n.bmp" ] &&
            cmp -s "$work/n.bmp" "$work/w.bmp"; then
            passes=$((passes + 1))
        else
            failures=$((failures + 1))
            echo "FAIL: $settings on $(basename "$image"): the two builds wrote different bitmaps"
            echo "  native: status $native_status, $(stat -c %s "$work/n.bmp" 2>/dev/null || echo no) bytes: $(tr -d '\r' <"$work/n.out" | head -c 300)"
            echo "  Windows: status $win_status, $(stat -c %s "$work/w.bmp" 2>/dev/null || echo no) bytes: $(tr -d '\r' <"$work/w.out" | head -c 300)"
            [ -s "$work/n.bmp" ] && [ -s "$work/w.bmp" ] && cmp "$work/n.bmp" "$work/w.bmp" | head -n 1
        fi
    done
done
echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
