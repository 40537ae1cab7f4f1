#!/usr/bin/env python3
"""Writes check_images.h beside this file: the small WebP and JPEG XL files
that the --check of scripts/build-deps.sh decodes, as C byte arrays.

The picture is the gradient that check.c draws itself (red grows with x,
green with y, blue stays at 128), so the check can compare what it decodes
with what it expects. Debian's own encoders write the files: cwebp and
webpmux (package webp), cjxl (package libjxl-tools). The lossy WebP carries a
small EXIF chunk for the demuxer to find, and the header records the hash of
the pixels Debian's dwebp decodes from it, because a WebP decoder gives the
same bytes on every processor and with every SIMD path.

Run it again only when the pictures have to change; the output is committed.
"""

import os
import subprocess
import sys
import tempfile

W, H = 64, 48
HERE = os.path.dirname(os.path.abspath(__file__))
# A big-endian TIFF header whose first directory has no entries: the
# smallest payload an EXIF chunk can hold.
EXIF = b"MM\x00\x2a\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00"


def gradient():
    return bytes(v for y in range(H) for x in range(W) for v in (x * 4, y * 5, 128))


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, size, maxval, pixels = data.split(b"\n", 3)
    if magic != b"P6" or size != b"%d %d" % (W, H) or maxval != b"255":
        sys.exit(f"{path}: unexpected PPM header")
    return pixels


def c_array(name, data):
    lines = [f"static const unsigned char {name}[{len(data)}] = {{"]
    for i in range(0, len(data), 12):
        lines.append("    " + " ".join(f"0x{b:02x}," for b in data[i:i + 12]))
    lines.append("};")
    return "\n".join(lines)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        def p(name):
            return os.path.join(tmp, name)

        with open(p("gradient.ppm"), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H) + gradient())
        with open(p("exif.bin"), "wb") as f:
            f.write(EXIF)
        run("cwebp", "-quiet", "-q", "90", p("gradient.ppm"), "-o", p("plain.webp"))
        run("webpmux", "-set", "exif", p("exif.bin"), p("plain.webp"), "-o", p("lossy.webp"))
        run("dwebp", "-quiet", p("lossy.webp"), "-ppm", "-o", p("webp.ppm"))
        run("cjxl", "--quiet", "-d", "1", p("gradient.ppm"), p("lossy.jxl"))
        run("cjxl", "--quiet", "-d", "0", p("gradient.ppm"), p("lossless.jxl"))
        run("djxl", "--quiet", p("lossless.jxl"), p("lossless.ppm"))
        if read_ppm(p("lossless.ppm")) != gradient():
            sys.exit("cjxl -d 0 did not keep the gradient exactly")
        webp_hash = fnv1a(read_ppm(p("webp.ppm")))
        files = {}
        for name in ("lossy.webp", "lossy.jxl", "lossless.jxl"):
            with open(p(name), "rb") as f:
                files[name] = f.read()

    out = [
        "/* Written by make-check-images.py from the gradient of check.c with",
        " *   cwebp -q 90, then webpmux -set exif (a 14-byte empty TIFF);",
        " *   cjxl -d 1 (lossy, XYB) and cjxl -d 0 (lossless).",
        " * Do not edit; run the script again instead. */",
        "",
        f"#define CHECK_IMAGE_W {W}",
        f"#define CHECK_IMAGE_H {H}",
        "/* FNV-1a of the RGB bytes that Debian's dwebp decodes from webp_lossy_file. */",
        f"#define CHECK_WEBP_RGB_FNV1A 0x{webp_hash:08x}u",
        "",
        c_array("webp_exif_payload", EXIF),
        "",
        c_array("webp_lossy_file", files["lossy.webp"]),
        "",
        c_array("jxl_lossy_file", files["lossy.jxl"]),
        "",
        c_array("jxl_lossless_file", files["lossless.jxl"]),
        "",
    ]
    with open(os.path.join(HERE, "check_images.h"), "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
