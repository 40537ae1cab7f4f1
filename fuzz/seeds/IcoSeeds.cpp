// ICO seeds, written byte by byte: icons whose image is a bitmap with its
// transparency mask or alpha, one whose image is a PNG file, and one with two
// sizes, of which the decoder must show the larger.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>

#include "ByteWriter.h"
#include "FormatSeeds.h"
#include "PngSeeds.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

// A bitmap resource of an icon: the info header with twice the height, the
// palette, the colour rows and the 1-bit mask, all bottom-up. A block in the
// upper left quarter is transparent, through the mask or, at 32 bits,
// through the alpha byte; the corners stay opaque.
Bytes iconBitmap(const Picture& p, int bpp) {
    auto transparent = [&](std::uint32_t x, std::uint32_t y) {
        return x >= p.width / 4 && x < p.width / 2 && y >= p.height / 4 && y < p.height / 2;
    };
    const std::size_t entries = bpp <= 8 ? std::size_t(1) << bpp : 0;
    const std::size_t colourStride = dibStride(p.width, bpp), maskStride = dibStride(p.width, 1);
    ByteWriter w;
    w.le32(40);
    w.le32(p.width);
    w.le32(2 * p.height);
    w.le16(1);
    w.le16(unsigned(bpp));
    w.le32(0);
    w.le32(std::uint32_t((colourStride + maskStride) * p.height));
    w.zeros(16);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = p.height - 1 - i;
        if (bpp <= 8) {
            w.bytes(packedRow(p, y, bpp, colourStride));
            continue;
        }
        const std::size_t start = w.size();
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            w.u8(c.b);
            w.u8(c.g);
            w.u8(c.r);
            if (bpp == 32) w.u8(transparent(x, y) ? 0 : 255);
        }
        w.zeros(colourStride - (w.size() - start));
    }
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = p.height - 1 - i;
        Bytes mask(maskStride, 0);
        for (std::uint32_t x = 0; x < p.width; ++x)
            if (transparent(x, y)) mask[x / 8] = static_cast<std::uint8_t>(mask[x / 8] | (0x80 >> (x % 8)));
        w.bytes(mask);
    }
    return w.take();
}

struct IconEntry {
    std::uint32_t width, height;
    int bpp;
    Bytes resource;
};

Bytes ico(const std::vector<IconEntry>& entries) {
    ByteWriter w;
    w.le16(0);
    w.le16(1);
    w.le16(unsigned(entries.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
    for (const IconEntry& e : entries) {
        w.u8(e.width & 0xFF);
        w.u8(e.height & 0xFF);
        w.u8(e.bpp < 8 ? 1u << e.bpp : 0);
        w.u8(0);
        w.le16(1);
        w.le16(unsigned(e.bpp));
        w.le32(std::uint32_t(e.resource.size()));
        w.le32(offset);
        offset += std::uint32_t(e.resource.size());
    }
    for (const IconEntry& e : entries) w.bytes(e.resource);
    return w.take();
}

}  // namespace

std::vector<Seed> icoSeeds() {
    std::vector<Seed> s;
    const Picture p16{16, 16, Kind::Colour, true};
    s.push_back({"24bit_mask", p16, ico({{16, 16, 24, iconBitmap(p16, 24)}})});
    s.push_back({"32bit_alpha", p16, ico({{16, 16, 32, iconBitmap(p16, 32)}})});
    PngSeedLayout rgba{PNG_COLOR_TYPE_RGB_ALPHA, 8};
    const Picture p20{20, 20, Kind::Colour, true};
    s.push_back({"png", p20, ico({{20, 20, 32, png(p20, rgba)}})});
    // Two sizes: the larger, 8-bit one is the one shown.
    const Picture small{8, 8, Kind::Colour, true}, large{12, 12, Kind::Colour, true};
    s.push_back({"two_sizes", large, ico({{8, 8, 4, iconBitmap(small, 4)}, {12, 12, 8, iconBitmap(large, 8)}})});
    return s;
}

}  // namespace seeds
