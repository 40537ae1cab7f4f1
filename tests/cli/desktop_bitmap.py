#!/usr/bin/env python3
"""Builds the whole-desktop bitmap a layout of monitors should give, from each
monitor's own composition, and compares it with the one the tool wrote.

Usage: desktop_bitmap.py OUT LAYOUT MODE REF[:centred]...
  MODE 1: one REF per monitor in LAYOUT's order, each the --screen render of
          that monitor's picture at the monitor's size;
  MODE 2: one REF, the --screen render at the size of the box around them.
A REF marked :centred holds the picture alone, which is drawn at the
truncated centre of its screen on black. The bitmap tiles from the primary's
corner: virtual (x, y) is pixel (x mod W, y mod H)."""
import re
import struct
import sys


def read_bmp(path):
    data = open(path, 'rb').read()
    off, = struct.unpack_from('<I', data, 10)
    w, h, _, bpp = struct.unpack_from('<iiHH', data, 18)
    ncolors, = struct.unpack_from('<I', data, 46)
    top_down = h < 0
    h = abs(h)
    pal = []
    if bpp <= 8:
        n = ncolors or (1 << bpp)
        pal = [data[54 + 4 * i:54 + 4 * i + 3] for i in range(n)]
    stride = ((w * bpp + 31) // 32) * 4
    rows = []
    for y in range(h):
        src = y if top_down else h - 1 - y
        row = data[off + src * stride:off + src * stride + stride]
        if bpp == 24:
            rows.append(bytearray(row[:3 * w]))
        elif bpp == 32:
            rows.append(bytearray(b''.join(row[4 * x:4 * x + 3] for x in range(w))))
        elif bpp in (1, 4, 8):
            per = 8 // bpp
            index = lambda x: (row[x // per] >> (8 - bpp * (x % per + 1))) & ((1 << bpp) - 1)
            rows.append(bytearray(b''.join(pal[index(x)] for x in range(w))))
        else:
            sys.exit('unexpected depth %d in %s' % (bpp, path))
    return w, h, rows


def on_canvas(ref, w, h):
    """The screen of w x h as the monitor shows it: the composition, or the
    picture alone drawn at the centre (division truncating toward zero)."""
    path, centred = (ref[:-8], True) if ref.endswith(':centred') else (ref, False)
    iw, ih, rows = read_bmp(path)
    if not centred:
        assert (iw, ih) == (w, h), '%s is %dx%d, not %dx%d' % (path, iw, ih, w, h)
        return rows
    x0, y0 = int((w - iw) / 2), int((h - ih) / 2)
    canvas = [bytearray(3 * w) for _ in range(h)]
    for y in range(ih):
        if 0 <= y0 + y < h:
            for x in range(iw):
                if 0 <= x0 + x < w:
                    canvas[y0 + y][3 * (x0 + x):3 * (x0 + x) + 3] = rows[y][3 * x:3 * x + 3]
    return canvas


def main():
    out, layout, mode, refs = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    mons = [tuple(int(v) for v in re.fullmatch(r'(\d+)x(\d+)([+-]\d+)([+-]\d+)', m).groups())
            for m in layout.split(',')]
    left = min(m[2] for m in mons)
    top = min(m[3] for m in mons)
    W = max(m[2] + m[0] for m in mons) - left
    H = max(m[3] + m[1] for m in mons) - top
    expected = [bytearray(3 * W) for _ in range(H)]
    box = on_canvas(refs[0], W, H) if mode == 2 else None
    for i, (w, h, mx, my) in enumerate(mons):
        part = on_canvas(refs[i], w, h) if mode == 1 else None
        for y in range(h):
            for x in range(w):
                px = part[y][3 * x:3 * x + 3] if part else box[my - top + y][3 * (mx - left + x):3 * (mx - left + x) + 3]
                bx, by = (mx + x) % W, (my + y) % H
                expected[by][3 * bx:3 * bx + 3] = px
    ow, oh, got = read_bmp(out)
    if (ow, oh) != (W, H):
        sys.exit('%s is %dx%d, the box is %dx%d' % (out, ow, oh, W, H))
    for y in range(H):
        if got[y] != expected[y]:
            x = next(i for i in range(3 * W) if got[y][i] != expected[y][i]) // 3
            sys.exit('%s differs at (%d, %d): %s, expected %s' % (out, x, y, got[y][3 * x:3 * x + 3].hex(),
                                                                 expected[y][3 * x:3 * x + 3].hex()))


main()
