#include <cstring>

#include "core/imaging/Decoders.h"

// Icons and cursors: a directory of images, of which we show the largest.
//
// The chosen image is either a complete PNG file, handed to the PNG decoder,
// or a device-independent bitmap of twice the image's height: the colour
// ("XOR") rows followed by a 1-bit mask ("AND") of the same size, both
// bottom-up with rows padded to four bytes.
//
// Palette icons keep their depth and palette, others become 24 bits; every
// bitmap icon gets an alpha plane. A 32-bit icon takes its alpha from the
// fourth byte of its pixels, unless that byte is 0 everywhere, as in icons
// written before alpha existed; then, like every other depth, it takes the
// mask, where a set bit is a transparent pixel.
//
// The chosen resource must lie wholly inside the file and hold both bitmaps;
// anything short of that fails rather than showing part of an icon.

namespace imaging {
namespace {

constexpr std::size_t kDirHeader = 6, kDirEntry = 16, kInfoHeader = 40;

bool decodeDib(const std::uint8_t* res, std::size_t size, Image& image) {
    if (size < kInfoHeader) return false;
    const std::uint32_t headerSize = le32(res);
    if (headerSize < kInfoHeader || headerSize > size) return false;
    const std::int32_t width = static_cast<std::int32_t>(le32(res + 4));
    const std::int32_t doubleHeight = static_cast<std::int32_t>(le32(res + 8));
    const unsigned bpp = le16(res + 14);
    const std::uint32_t compression = le32(res + 16);
    const std::uint32_t colorsUsed = le32(res + 32);
    if (width <= 0 || doubleHeight < 2 || compression != 0) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (colorsUsed > 256) return false;
    const std::uint32_t height = static_cast<std::uint32_t>(doubleHeight) / 2;

    // The palette sits between the header and the colour rows, so every
    // entry it claims counts towards where the rows begin.
    const std::size_t entries = colorsUsed ? colorsUsed : (bpp <= 8 ? std::size_t(1) << bpp : 0);
    const std::uint64_t start = std::uint64_t(headerSize) + 4 * std::uint64_t(entries);
    const std::uint64_t colourStride = ((std::uint64_t(width) * bpp + 31) / 32) * 4;
    const std::uint64_t maskStride = ((std::uint64_t(width) + 31) / 32) * 4;
    if (start > size || (size - start) / (colourStride + maskStride) < height) return false;

    if (!image.Create(static_cast<std::uint32_t>(width), height, bpp <= 8 ? int(bpp) : 24)) return false;
    if (!image.AlphaCreate()) return false;
    const std::uint32_t w = image.GetWidth();

    if (bpp <= 8) {
        const std::size_t colours = std::size_t(1) << bpp;
        std::vector<RGBQuad>& palette = image.palette();
        palette.assign(colours, RGBQuad{});
        const std::uint8_t* e = res + headerSize;
        for (std::size_t i = 0; i < entries && i < colours; ++i, e += 4) palette[i] = RGBQuad{e[0], e[1], e[2], 0};
    }

    const std::uint8_t* colour = res + start;
    bool anyAlpha = false;
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint8_t* s = colour + static_cast<std::size_t>(i * colourStride);
        const std::uint32_t y = height - 1 - i;
        std::uint8_t* d = image.row(y);
        if (bpp <= 8) {
            std::memcpy(d, s, image.stride());
        } else if (bpp == 24) {
            std::memcpy(d, s, 3 * std::size_t(w));
        } else {
            std::uint8_t* a = image.alphaRow(y);
            for (std::uint32_t x = 0; x < w; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                a[x] = s[3];
                anyAlpha = anyAlpha || s[3] != 0;
            }
        }
    }
    if (anyAlpha) return true;

    const std::uint8_t* mask = colour + static_cast<std::size_t>(height * colourStride);
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint8_t* m = mask + static_cast<std::size_t>(i * maskStride);
        std::uint8_t* a = image.alphaRow(height - 1 - i);
        for (std::uint32_t x = 0; x < w; ++x) a[x] = (m[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
    }
    return true;
}

bool decodeIco(const std::uint8_t* data, std::size_t size, Image& image) {
    if (size < kDirHeader) return false;
    const unsigned type = le16(data + 2), count = le16(data + 4);
    if (le16(data) != 0 || (type != 1 && type != 2) || count == 0) return false;
    if ((size - kDirHeader) / kDirEntry < count) return false;

    // The largest image wins (a stored 0 means 256 pixels); among equals the
    // deeper one, then the first. A cursor keeps its hot spot where an icon
    // keeps planes and bit count, so cursors compare by size alone.
    const std::uint8_t* best = nullptr;
    unsigned bestArea = 0, bestBits = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = data + kDirHeader + kDirEntry * i;
        const unsigned area = (e[0] ? e[0] : 256u) * (e[1] ? e[1] : 256u);
        const unsigned bits = type == 1 ? le16(e + 6) : 0;
        if (!best || area > bestArea || (area == bestArea && bits > bestBits)) {
            best = e;
            bestArea = area;
            bestBits = bits;
        }
    }

    const std::uint32_t length = le32(best + 8), offset = le32(best + 12);
    if (offset > size || length > size - offset || length < 4) return false;
    const std::uint8_t* res = data + offset;
    static const std::uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
    if (std::memcmp(res, kPngSignature, sizeof kPngSignature) == 0) return DecodePng(res, length, image);
    return decodeDib(res, length, image);
}

}  // namespace

bool DecodeIco(const std::uint8_t* data, std::size_t size, Image& image) {
    return KeptIfDecoded(decodeIco(data, size, image), image);
}

}  // namespace imaging
