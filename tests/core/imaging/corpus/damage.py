#!/usr/bin/env python3
"""Damages a sound picture file the way a broken copy, a bad disk or a hostile
download does: a length or count in it comes to claim far more than the file
holds, or a part of it to need far more memory than the picture it shows.

    damage.py KIND IN OUT

KIND names the field and what it is made to claim:

    png-chunk:TYPE      a chunk of TYPE put after the header claims 0x73737373 bytes
    tiff-bytes          the first strip or tile claims 0x7FFFFFF0 bytes
    tiff-count          the strip or tile offsets claim 0x3FFFFFFF entries
    tiff-tile:N         the tiles become N x N pixels, far larger than the picture
    tiff-entries        the first directory claims 65535 entries
    webp-chunk          the first chunk claims 0x7FFFFFF0 bytes
    webp-chunk:TYPE     the chunk of TYPE claims 0x7FFFFFF0 bytes
    riff-size           the RIFF header claims 0xFFFFFFF0 bytes
    box:TYPE            the ISO box (AVIF, JPEG XL container) of TYPE claims 2^40 bytes
    jpeg-segment        an APP1 segment put after the start claims 65533 bytes
    ico-entry           the largest entry's image claims 0x7FFFFFF0 bytes
    bmp-palette         the BMP's colours-used field claims 0x40000000 entries

The input is untouched; the output is the damaged copy. Exits 1 when the input
is not of the kind the damage needs.
"""

import struct
import sys


def fail(message):
    sys.stderr.write("damage.py: %s\n" % message)
    sys.exit(1)


def png_chunk(data, kind):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail("not a PNG")
    after_header = 8 + 12 + struct.unpack(">I", data[8:12])[0]
    # A few bytes of the chunk's data are there; the rest of the file follows
    # as what a reader would take for the remainder.
    body = b"damaged"
    chunk = struct.pack(">I", 0x73737373) + kind.encode() + body
    return data[:after_header] + chunk + data[after_header:]


class Tiff:
    """The first directory of a classic TIFF file, its entries by tag."""

    def __init__(self, data):
        self.data = bytearray(data)
        order = bytes(self.data[:2])
        if order not in (b"II", b"MM"):
            fail("not a TIFF")
        self.e = "<" if order == b"II" else ">"
        if self.u16(2) != 42:
            fail("not a classic TIFF")
        self.ifd = self.u32(4)
        self.entries = {}
        for i in range(self.u16(self.ifd)):
            at = self.ifd + 2 + 12 * i
            self.entries[self.u16(at)] = at

    def u16(self, at):
        return struct.unpack(self.e + "H", self.data[at:at + 2])[0]

    def u32(self, at):
        return struct.unpack(self.e + "I", self.data[at:at + 4])[0]

    def put16(self, at, v):
        self.data[at:at + 2] = struct.pack(self.e + "H", v)

    def put32(self, at, v):
        self.data[at:at + 4] = struct.pack(self.e + "I", v)

    def entry(self, *tags):
        for tag in tags:
            if tag in self.entries:
                return self.entries[tag]
        fail("no tag %s" % (tags,))

    def first_value_at(self, at):
        """Where the first value of an entry of SHORT or LONG values lies."""
        kind, count = self.u16(at + 2), self.u32(at + 4)
        size = {3: 2, 4: 4}.get(kind)
        if size is None:
            fail("tag %d is of type %d" % (self.u16(at), kind))
        return (at + 8 if size * count <= 4 else self.u32(at + 8)), size

    def set_value(self, at, v):
        """Sets an entry to one value, a LONG, stored in the entry itself."""
        self.put16(at + 2, 4)
        self.put32(at + 4, 1)
        self.put32(at + 8, v)


STRIP_OFFSETS, STRIP_BYTES, TILE_WIDTH, TILE_LENGTH, TILE_OFFSETS, TILE_BYTES = 273, 279, 322, 323, 324, 325


def tiff_bytes(data):
    t = Tiff(data)
    at, size = t.first_value_at(t.entry(TILE_BYTES, STRIP_BYTES))
    if size == 2:
        fail("byte counts as SHORT values")
    t.put32(at, 0x7FFFFFF0)
    return bytes(t.data)


def tiff_count(data):
    t = Tiff(data)
    t.put32(t.entry(TILE_OFFSETS, STRIP_OFFSETS) + 4, 0x3FFFFFFF)
    return bytes(t.data)


def tiff_tile(data, side):
    t = Tiff(data)
    if TILE_WIDTH not in t.entries:
        fail("not a tiled TIFF")
    for tag in (TILE_WIDTH, TILE_LENGTH):
        t.set_value(t.entry(tag), side)
    return bytes(t.data)


def tiff_entries(data):
    t = Tiff(data)
    t.put16(t.ifd, 65535)
    return bytes(t.data)


def webp_chunk(data, kind=None):
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        fail("not a WebP")
    at = 12
    while at + 8 <= len(data):
        if kind is None or data[at:at + 4] == kind.encode():
            return data[:at + 4] + struct.pack("<I", 0x7FFFFFF0) + data[at + 8:]
        at += 8 + ((struct.unpack("<I", data[at + 4:at + 8])[0] + 1) & ~1)
    fail("no %s chunk" % kind)


def riff_size(data):
    if data[:4] != b"RIFF":
        fail("not a RIFF file")
    return data[:4] + struct.pack("<I", 0xFFFFFFF0) + data[8:]


def box(data, kind):
    """The first box of the kind, at the top or inside a box that holds boxes,
    takes a 64-bit size of 2^40 bytes in place of its own."""
    containers = {b"meta": 4, b"iprp": 0, b"ipco": 0, b"moov": 0, b"trak": 0}

    def find(start, end):
        at = start
        while at + 8 <= end:
            size = struct.unpack(">I", data[at:at + 4])[0]
            header = 8
            if size == 1:
                size = struct.unpack(">Q", data[at + 8:at + 16])[0]
                header = 16
            elif size == 0:
                size = end - at
            name = data[at + 4:at + 8]
            if name == kind.encode():
                return at, header
            if name in containers and size >= header:
                inner = find(at + header + containers[name], min(end, at + size))
                if inner:
                    return inner
            if size < header:
                return None
            at += size
        return None

    found = find(0, len(data))
    if not found:
        fail("no %s box" % kind)
    at, header = found
    rest = data[at + header:]
    return data[:at] + struct.pack(">I", 1) + kind.encode() + struct.pack(">Q", 1 << 40) + rest


def jpeg_segment(data):
    if data[:2] != b"\xff\xd8":
        fail("not a JPEG")
    return data[:2] + b"\xff\xe1" + struct.pack(">H", 65535) + b"Exif\0\0damaged" + data[2:]


def ico_entry(data):
    if len(data) < 22 or struct.unpack("<HHH", data[:6])[:2] != (0, 1):
        fail("not an icon")
    count = struct.unpack("<H", data[4:6])[0]
    best = max(range(count), key=lambda i: ((data[6 + 16 * i] or 256) * (data[7 + 16 * i] or 256)))
    at = 6 + 16 * best + 8
    return data[:at] + struct.pack("<I", 0x7FFFFFF0) + data[at + 4:]


def bmp_palette(data):
    if data[:2] != b"BM" or struct.unpack("<I", data[14:18])[0] < 40:
        fail("not a BMP with an info header")
    return data[:46] + struct.pack("<I", 0x40000000) + data[50:]


def main():
    if len(sys.argv) != 4:
        fail("usage: damage.py KIND IN OUT")
    kind, source, target = sys.argv[1:]
    name, _, arg = kind.partition(":")
    with open(source, "rb") as f:
        data = f.read()
    makers = {
        "png-chunk": lambda: png_chunk(data, arg),
        "tiff-bytes": lambda: tiff_bytes(data),
        "tiff-count": lambda: tiff_count(data),
        "tiff-tile": lambda: tiff_tile(data, int(arg)),
        "tiff-entries": lambda: tiff_entries(data),
        "webp-chunk": lambda: webp_chunk(data, arg or None),
        "riff-size": lambda: riff_size(data),
        "box": lambda: box(data, arg),
        "jpeg-segment": lambda: jpeg_segment(data),
        "ico-entry": lambda: ico_entry(data),
        "bmp-palette": lambda: bmp_palette(data),
    }
    if name not in makers or (name in ("png-chunk", "tiff-tile", "box") and not arg):
        fail("unknown damage %s" % kind)
    damaged = makers[name]()
    with open(target, "wb") as f:
        f.write(damaged)


if __name__ == "__main__":
    main()
