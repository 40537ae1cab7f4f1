// BMP seeds, written byte by byte: every depth from 1 to 32 bits, both row
// orders, bit fields in the info header and behind it, and both run-length
// encodings, since the decoder has separate code for each.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "FormatSeeds.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

struct BmpLayout {
    int bpp = 24;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;
    std::uint32_t headerSize = 40;
    std::uint32_t coloursUsed = 0;         // 0: the depth's full palette
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// A run-length row, a stretch [from, to) at a time. Three equal values or
// more make a run; anything else goes out as a literal stretch, which the
// format only allows from three values on, so one or two values left over
// become runs of their own. At four bits a run byte holds two values that
// alternate, which lets a pair of different values go out as one run.
void encodeRle(ByteWriter& w, const std::vector<unsigned>& v, std::size_t from, std::size_t to, int bpp) {
    auto runAt = [&](std::size_t i) {
        return i + 2 < to && v[i] == v[i + 1] && v[i] == v[i + 2];
    };
    std::size_t i = from;
    while (i < to) {
        if (runAt(i)) {
            std::size_t n = 1;
            while (i + n < to && v[i + n] == v[i] && n < 255) ++n;
            w.u8(unsigned(n));
            w.u8(bpp == 8 ? v[i] : (v[i] << 4) | v[i]);
            i += n;
            continue;
        }
        std::size_t j = i;
        while (j < to && j - i < 255 && !runAt(j)) ++j;
        const std::size_t n = j - i;
        if (n >= 3) {
            w.u8(0);
            w.u8(unsigned(n));
            std::size_t written = 0;
            if (bpp == 8) {
                for (std::size_t k = i; k < j; ++k) w.u8(v[k]);
                written = n;
            } else {
                for (std::size_t k = i; k < j; k += 2) w.u8((v[k] << 4) | (k + 1 < j ? v[k + 1] : 0));
                written = (n + 1) / 2;
            }
            if (written % 2) w.u8(0);
        } else if (bpp == 8) {
            for (std::size_t k = i; k < j; ++k) {
                w.u8(1);
                w.u8(v[k]);
            }
        } else {
            w.u8(unsigned(n));
            w.u8((v[i] << 4) | (n == 2 ? v[i + 1] : 0));
        }
        i = j;
    }
}

Bytes bmpPixels(const Picture& p, const BmpLayout& l) {
    ByteWriter w;
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = l.topDown ? i : p.height - 1 - i;
        if (l.compression == 1 || l.compression == 2) {
            std::vector<unsigned> v(p.width);
            for (std::uint32_t x = 0; x < p.width; ++x) v[x] = indexAt(p, x, y);
            const int bpp = l.compression == 1 ? 8 : 4;
            // One row in the middle skips two pixels with a delta, so that
            // the seed carries every kind of escape the format has.
            if (y == p.height / 2 && p.width >= 4) {
                encodeRle(w, v, 0, 1, bpp);
                w.u8(0);
                w.u8(2);
                w.u8(2);
                w.u8(0);
                encodeRle(w, v, 3, v.size(), bpp);
            } else {
                encodeRle(w, v, 0, v.size(), bpp);
            }
            w.u8(0);
            w.u8(i + 1 < p.height ? 0 : 1);
            continue;
        }
        const std::size_t stride = dibStride(p.width, l.bpp);
        if (l.bpp <= 8) {
            w.bytes(packedRow(p, y, l.bpp, stride));
            continue;
        }
        const std::size_t start = w.size();
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            if (l.bpp == 16) {
                const bool wideGreen = l.masks[1] == 0x07E0;
                const unsigned v = wideGreen ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                             : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                w.le16(v);
            } else {
                w.u8(c.b);
                w.u8(c.g);
                w.u8(c.r);
                // The fourth byte: alpha where the layout has a mask for it,
                // varying so that the picture is neither opaque nor empty.
                if (l.bpp == 32) w.u8(l.masks[3] ? ((x + y) % 3 ? 255 : 96) : 0);
            }
        }
        w.zeros(stride - (w.size() - start));
    }
    return w.take();
}

Bytes bmp(const Picture& p, const BmpLayout& l) {
    const std::size_t entries = l.bpp > 8 ? 0 : l.coloursUsed ? l.coloursUsed : std::size_t(1) << l.bpp;
    const bool trailingMasks = l.compression == 3 && l.headerSize == 40;
    const Bytes pixels = bmpPixels(p, l);
    const std::uint32_t offset = 14 + l.headerSize + 4 * std::uint32_t(entries) + (trailingMasks ? 12 : 0);

    ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.le32(offset + std::uint32_t(pixels.size()));
    w.le32(0);
    w.le32(offset);
    w.le32(l.headerSize);
    w.le32(p.width);
    w.le32(l.topDown ? std::uint32_t(-std::int32_t(p.height)) : p.height);
    w.le16(1);
    w.le16(unsigned(l.bpp));
    w.le32(l.compression);
    w.le32(std::uint32_t(pixels.size()));
    w.le32(2835);
    w.le32(2835);
    w.le32(l.coloursUsed);
    w.le32(0);
    if (l.headerSize >= 56) {
        for (std::uint32_t m : l.masks) w.le32(m);
        // The colour space: calibrated sRGB, so the endpoints and gamma
        // values that follow are unused.
        w.le32(0x73524742);
        w.zeros(l.headerSize - 60);
    }
    if (trailingMasks)
        for (int i = 0; i < 3; ++i) w.le32(l.masks[i]);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries the picture does not use get a colour of their own, so a
        // decoder that picks the wrong one shows it.
        const Rgb c = i < pal.size() ? pal[i] : Rgb{std::uint8_t(i * 37), std::uint8_t(i * 11), 77};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    w.bytes(pixels);
    return w.take();
}

}  // namespace

std::vector<Seed> bmpSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const BmpLayout& l) { s.push_back({name, p, bmp(p, l)}); };
    BmpLayout l;
    l.bpp = 1;
    add("1bit", {13, 9, Kind::Bilevel, true}, l);
    l.bpp = 4;
    add("4bit", {11, 6, Kind::Colour, true}, l);
    l.bpp = 8;
    add("8bit", {10, 5, Kind::Grey, true}, l);
    l.coloursUsed = 5;
    add("8bit_5_colours", {9, 7, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 16;
    add("16bit_555", {9, 7, Kind::Colour, true}, l);
    l.compression = 3;
    l.masks[0] = 0xF800;
    l.masks[1] = 0x07E0;
    l.masks[2] = 0x001F;
    add("16bit_565_bitfields", {7, 6, Kind::Colour, true}, l);
    l = BmpLayout{};
    add("24bit", {7, 5, Kind::Colour, true}, l);
    l.topDown = true;
    add("24bit_top_down", {8, 6, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 32;
    add("32bit", {6, 4, Kind::Colour, true}, l);
    l.compression = 3;
    l.headerSize = 108;
    l.masks[0] = 0x00FF0000;
    l.masks[1] = 0x0000FF00;
    l.masks[2] = 0x000000FF;
    l.masks[3] = 0xFF000000;
    add("32bit_alpha_v4", {8, 8, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 8;
    l.compression = 1;
    add("rle8", {24, 8, Kind::Colour, true}, l);
    l.bpp = 4;
    l.compression = 2;
    add("rle4", {21, 8, Kind::Colour, true}, l);
    return s;
}

}  // namespace seeds
