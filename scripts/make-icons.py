#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files.

The tray shows one of two icons: a framed landscape while the program runs,
and the same frame greyed out under two red pause bars while it is paused.
They have to be told apart at a glance in a 16 x 16 notification area, so the
paused icon changes both the colours (grey instead of blue and green) and the
shape (two bars across the middle), not just one detail.

Each .ico holds 16, 20, 24, 32 and 48 pixel square images of 32-bit BGRA (the
small icon at 100, 125 and 150 % and the large one at 100 and 150 %) with an
AND mask. Only the Python standard library is used. The generated files are
committed, so the build never runs this; run it again after changing the
drawing:

    python3 scripts/make-icons.py [OUTPUT_FOLDER]    (default: resources/icons)
"""

import os
import struct
import sys

SIZES = (16, 20, 24, 32, 48)
# Samples per pixel along each axis: curves get smooth edges, while the
# frame's edges, which lie on pixel boundaries, stay sharp.
SUPERSAMPLE = 4

TRANSPARENT = (0, 0, 0, 0)
FRAME_OUTLINE = (59, 36, 16, 255)
FRAME_WOOD = (176, 122, 58, 255)
FRAME_GILT = (232, 186, 90, 255)
SKY_TOP = (40, 110, 210)
SKY_BOTTOM = (150, 200, 245)
SUN = (255, 214, 30, 255)
SUN_RIM = (240, 150, 20, 255)
HILL_BACK = (40, 140, 60, 255)
HILL_FRONT = (70, 185, 60, 255)
BAR_FILL = (225, 30, 30, 255)
BAR_OUTLINE = (96, 0, 0, 255)


def frame_geometry(size):
    """Pixel edges of the frame: a landscape rectangle on whole pixels."""
    top = round(size * 0.125)
    bottom = size - top
    band = max(2, round(size * 0.14))
    return top, bottom, band


def landscape_sample(x, y, size):
    """The colour of the normal icon at the point (x, y) in pixel units."""
    top, bottom, band = frame_geometry(size)
    if y < top or y >= bottom or x < 0 or x >= size:
        return TRANSPARENT
    edge = min(x, size - x, y - top, bottom - y)
    outline = 1 if size < 40 else 2
    if edge < outline:
        return FRAME_OUTLINE
    if edge < band:
        # Larger sizes get a gilt line on the inner edge of the wood.
        if size >= 32 and edge >= band - 1:
            return FRAME_GILT
        return FRAME_WOOD

    # The picture inside the frame, in coordinates of the opening (0..1).
    left, right = band, size - band
    inner_top, inner_bottom = top + band, bottom - band
    u = (x - left) / (right - left)
    v = (y - inner_top) / (inner_bottom - inner_top)

    hill_front = 0.62 + 0.22 * ((u - 0.25) ** 2) * 2.2
    if v >= hill_front:
        return HILL_FRONT
    hill_back = 0.50 + 0.9 * ((u - 0.85) ** 2)
    if v >= hill_back:
        return HILL_BACK

    # The sun sits in the upper right; distances in pixels keep it round.
    sun_x = left + 0.72 * (right - left)
    sun_y = inner_top + 0.32 * (inner_bottom - inner_top)
    radius = 0.24 * (inner_bottom - inner_top)
    d2 = (x - sun_x) ** 2 + (y - sun_y) ** 2
    if d2 <= radius ** 2:
        rim = max(0.6, size / 32)
        return SUN_RIM if d2 >= (radius - rim) ** 2 else SUN

    t = min(max(v, 0.0), 1.0)
    sky = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    return sky + (255,)


def render(size, sample):
    """Averages SUPERSAMPLE x SUPERSAMPLE samples per pixel, weighted by alpha."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    cr, cg, cb, ca = sample(px + (sx + 0.5) / n, py + (sy + 0.5) / n, size)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a == 0:
                row.append(TRANSPARENT)
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(a / (n * n))))
        rows.append(row)
    return rows


def greyed(pixel):
    """A washed-out grey of the pixel: the picture is still recognisable but
    plainly inactive."""
    r, g, b, a = pixel
    if a == 0:
        return pixel
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    grey = round(110 + lum * 0.45)
    return (grey, grey, grey, a)


def pause_bars(size):
    """Rectangles (x0, y0, x1, y1) of the two pause bars, on whole pixels."""
    width = size // 4
    gap = size // 8
    top = (size * 3) // 16
    bottom = size - top
    left = (size - 2 * width - gap) // 2
    return [(left, top, left + width, bottom),
            (left + width + gap, top, left + 2 * width + gap, bottom)]


def paused_image(size):
    pixels = [[greyed(p) for p in row] for row in render(size, landscape_sample)]
    outline = 1 if size < 40 else 2
    for x0, y0, x1, y1 in pause_bars(size):
        for y in range(y0, y1):
            for x in range(x0, x1):
                inner = x0 + outline <= x < x1 - outline and y0 + outline <= y < y1 - outline
                pixels[y][x] = BAR_FILL if inner else BAR_OUTLINE
    return pixels


def normal_image(size):
    return render(size, landscape_sample)


def ico_image(pixels):
    """One icon image: BITMAPINFOHEADER, BGRA rows and the AND mask, both
    bottom-up as the format wants them."""
    size = len(pixels)
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_file(images):
    """ICONDIR, one entry per image, then the images in the same order."""
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, pixels in images:
        blob = ico_image(pixels)
        dim = 0 if size >= 256 else size
        data += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    return data + b"".join(blobs)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
    os.makedirs(out, exist_ok=True)
    icons = {
        "tray-normal.ico": normal_image,
        "tray-paused.ico": paused_image,
    }
    for name, draw in icons.items():
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(ico_file([(size, draw(size)) for size in SIZES]))
        print(path)


if __name__ == "__main__":
    main()
