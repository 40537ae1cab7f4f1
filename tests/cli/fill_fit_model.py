#!/usr/bin/python3
"""What the wallpaper of one screen should hold for the styles that show one
copy of a picture, worked out here from the definitions, independently of the
program: the resamplers, the fill and fit sizes, the base point and the
background. Arithmetic is double precision in the order the definitions
write it, so the bytes must equal the program's.

Usage: fill_fit_model.py < CASES
  each line of CASES: PICTURE WxH STYLE METHOD BASE BACKGROUND COLOUR OUT.bmp [mirror]
  STYLE 5 fill, 6 fit, 1 the picture centred at its own size (as a monitor of
  several shows it); METHOD nResizeMethod; BASE nTileStartPoint; BACKGROUND
  0 black, 1 COLOUR (R*65536+G*256+B), 2 blurred; mirror: the picture is
  mirrored left to right first, as the effect does before composition.
Writes each OUT.bmp, 24 bits, bottom-up, as the wallpaper writes it. PICTURE
is read through ImageMagick."""
import struct
import subprocess
import sys

import numpy as np


def load(path):
    w, h = (int(v) for v in subprocess.check_output(['identify', '-format', '%w %h', path + '[0]']).split())
    raw = subprocess.check_output(['convert', path + '[0]', '-depth', '8', 'rgb:-'])
    return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 3).astype(np.float64)


def trunc_int(v):
    return np.trunc(v).astype(np.int64)


def cubic_weight(t):
    a = np.abs(t)
    near = 1 - 2 * a * a + a * a * a
    far = 4 - 8 * a + 5 * a * a - a * a * a
    return np.where(a < 1, near, np.where(a < 2, far, 0.0))


def bilinear_samples(img, W, H):
    """The four neighbours of each result pixel and its fractions, the last
    row and column standing in for the ones past it."""
    ih, iw = img.shape[:2]
    sx = np.arange(W) * (iw / W)
    sy = np.arange(H) * (ih / H)
    ix, iy = trunc_int(sx), trunc_int(sy)
    fx, fy = (sx - ix)[None, :, None], (sy - iy)[:, None, None]
    ix1 = np.where(ix < iw - 1, ix + 1, ix)
    iy1 = np.where(iy < ih - 1, iy + 1, iy)
    return img[iy][:, ix], img[iy][:, ix1], img[iy1][:, ix], img[iy1][:, ix1], fx, fy


def bilinear_filter(img, W, H):
    p00, p10, p01, p11, fx, fy = bilinear_samples(img, W, H)
    v = p00 * (1 - fx) * (1 - fy) + p10 * fx * (1 - fy) + p01 * (1 - fx) * fy + p11 * fx * fy
    return np.trunc(v)


def kit_bilinear(img, W, H):
    """The image kit's own: the four weights made first, then applied."""
    p00, p10, p01, p11, fx, fy = bilinear_samples(img, W, H)
    a, b = (1 - fx) * (1 - fy), fx * (1 - fy)
    c, e = (1 - fx) * fy, fx * fy
    return np.trunc(p00 * a + p10 * b + p01 * c + p11 * e)


def footprints(n, size):
    """For each of n result indices: the first source index, and the weight of
    each covered source index in turn (padded with zeros)."""
    firsts, weights = [], []
    for i in range(n):
        a, b = i * size / n, (i + 1) * size / n
        first = int(a)
        end = min(size, int(np.ceil(b)))
        firsts.append(first)
        weights.append([min(s + 1.0, b) - max(float(s), a) for s in range(first, end)])
    longest = max(len(w) for w in weights)
    table = np.zeros((n, longest))
    for i, w in enumerate(weights):
        table[i, :len(w)] = w
    return np.array(firsts), table


def area_average(img, W, H):
    ih, iw = img.shape[:2]
    fx, wx = footprints(W, iw)
    fy, wy = footprints(H, ih)
    total = np.zeros((H, W, 1))
    sums = np.zeros((H, W, 3))
    # Rows of the footprint outside, its columns inside, as the sums run.
    for j in range(wy.shape[1]):
        rows = np.minimum(fy + j, ih - 1)
        for i in range(wx.shape[1]):
            cols = np.minimum(fx + i, iw - 1)
            w = (wx[:, i][None, :] * wy[:, j][:, None])[:, :, None]
            total += w
            sums += w * img[rows][:, cols]
    out = np.zeros((H, W, 3))
    nz = total[:, :, 0] != 0
    out[nz] = np.trunc(sums[nz] * (1 / total[nz]) + 0.5)
    return out


def bicubic(img, W, H):
    ih, iw = img.shape[:2]

    def taps(n, size):
        s = np.arange(n) * size / n
        i = trunc_int(s)
        f = s - i
        at = np.minimum(i[:, None] + np.arange(4)[None, :], size - 1)
        w = np.stack([cubic_weight(1 + f), cubic_weight(f), cubic_weight(1 - f), cubic_weight(2 - f)], axis=1)
        return at, w

    ax, wx = taps(W, iw)
    ay, wy = taps(H, ih)
    value = np.zeros((H, W, 3))
    for j in range(4):
        c = np.zeros((H, W, 3))
        for i in range(4):
            c = c + wy[:, i][:, None, None] * img[ay[:, i]][:, ax[:, j]]
        value = value + wx[:, j][None, :, None] * c
    return np.clip(np.trunc(value), 0, 255)


def area_resize(img, W, H, enlarge):
    ih, iw = img.shape[:2]
    if iw > W and ih > H:
        return area_average(img, W, H)
    if iw < W:
        if ih > H:
            img = area_average(img, iw, H)
        return enlarge(img, W, H)
    if ih < H:
        if iw != W:
            img = area_average(img, W, ih)
        return enlarge(img, W, H)
    return img


def resample(img, W, H, method):
    if method == 1:
        return bilinear_filter(img, W, H)
    if method == 2:
        return area_resize(img, W, H, bicubic)
    if method == 3:
        return area_resize(img, W, H, kit_bilinear)
    return img  # drawn stretched


def draw(canvas, img, x0, y0, w, h):
    """The whole picture stretched to w x h at (x0, y0), nearest pixel, cut."""
    H, W = canvas.shape[:2]
    ih, iw = img.shape[:2]
    xs = np.arange(max(x0, 0), min(x0 + w, W))
    ys = np.arange(max(y0, 0), min(y0 + h, H))
    if len(xs) == 0 or len(ys) == 0:
        return
    sx = (xs - x0) * iw // w
    sy = (ys - y0) * ih // h
    canvas[ys[0]:ys[-1] + 1, xs[0]:xs[-1] + 1] = img[sy][:, sx]


def fill_size(iw, ih, W, H):
    r = min(iw / W, ih / H)
    s = 1 / r
    return max(W, int(iw * s + 0.5)), max(H, int(ih * s + 0.5))


def fit_size(iw, ih, W, H):
    r = max(iw / W, ih / H)
    s = 1 / r
    return max(1, int(iw * s)), max(1, int(ih * s))


def place(base, W, H, w, h):
    if not 0 <= base <= 8:
        base = 0
    col, row = base % 3, base // 3
    half = lambda v: int(v / 2)  # toward zero
    x = [0, half(W - w), W - w][col]
    y = [0, half(H - h), H - h][row]
    return x, y


def background(picture, tw, th, kind, colour, base, W, H):
    canvas = np.zeros((H, W, 3))
    if kind == 1:
        canvas[:, :] = [(colour >> 16) & 255, (colour >> 8) & 255, colour & 255]
    elif kind == 2:
        shown = np.zeros((th, tw, 3))
        draw(shown, picture, 0, 0, tw, th)
        sw, sh = max(1, -(-tw // 32)), max(1, -(-th // 32))
        small = area_average(shown, sw, sh)
        fw, fh = fill_size(sw, sh, W, H)
        spread = area_resize(small, fw, fh, bicubic)
        x, y = place(base, W, H, fw, fh)
        draw(canvas, spread, x, y, fw, fh)
    return canvas


def compose(picture, W, H, style, method, base, kind, colour):
    ih, iw = picture.shape[:2]
    if style == 1:
        canvas = background(picture, iw, ih, kind, colour, base, W, H)
        draw(canvas, picture, int((W - iw) / 2), int((H - ih) / 2), iw, ih)
        return canvas
    tw, th = fill_size(iw, ih, W, H) if style == 5 else fit_size(iw, ih, W, H)
    scaled = resample(picture, tw, th, method)
    if style == 6:
        canvas = background(scaled, tw, th, kind, colour, base, W, H)
    else:
        canvas = np.zeros((H, W, 3))
    x, y = place(base, W, H, tw, th)
    draw(canvas, scaled, x, y, tw, th)
    return canvas


def write_bmp(path, canvas):
    H, W = canvas.shape[:2]
    stride = (3 * W + 3) // 4 * 4
    pixels = bytearray()
    for y in range(H - 1, -1, -1):
        row = canvas[y][:, ::-1].astype(np.uint8).tobytes()
        pixels += row + b'\0' * (stride - len(row))
    header = struct.pack('<2sIHHI', b'BM', 0, 0, 0, 54)  # the size field left 0, as the wallpaper writes it
    header += struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + pixels)


def main():
    pictures = {}
    for line in sys.stdin:
        if not line.strip():
            continue
        src, size, style, method, base, kind, colour, out, *effects = line.split()
        if src not in pictures:
            pictures[src] = load(src)
        picture = pictures[src][:, ::-1] if 'mirror' in effects else pictures[src]
        W, H = (int(v) for v in size.split('x'))
        canvas = compose(picture, W, H, int(style), int(method), int(base), int(kind), int(colour))
        write_bmp(out, canvas)


if __name__ == '__main__':
    main()
