#include <algorithm>
#include <cstring>

#include "core/imaging/Decoders.h"

// Device-independent bitmaps: the file header, one of the known info headers,
// an optional palette or set of colour masks, then the pixels from the
// offset the file header gives.
//
// Palette pictures keep their depth and palette; 16- and 32-bit pictures
// become 24 bits, with an alpha plane when the file carries alpha.
//
// Rules for what the header leaves open:
// - The palette lies between the headers and the pixel offset. It holds
//   clrUsed entries (all 1 << bpp when 0); entries past 1 << bpp are
//   ignored, and entries that would reach past the pixel offset are taken
//   as black, so a wrong count can never make us read pixels as colours.
// - Uncompressed pixels must all be in the file; only the padding of the
//   last row may be missing, since writers commonly leave it out.
// - A run-length stream that ends before its end-of-bitmap mark leaves the
//   remaining pixels at index 0 and still loads: the headers were sound, and
//   most of a picture is worth more than none. Pixels skipped by a delta stay
//   at index 0 too. Runs and deltas that reach past the edges are clipped,
//   never wrapped to the next row. Since a few bytes can end a bitmap of any
//   size, only the image size cap bounds what such a file allocates.
// - Alpha comes only from an alpha mask: the one in a 56-, 108- or 124-byte
//   header, or the fourth mask after a 40-byte header with alpha bitfields.
//   The 32-bit pixels of a plain 40-byte header are blue, green, red and an
//   unused byte. When every pixel's alpha is 0 the picture is taken as
//   opaque, because many writers declare an alpha mask and leave it empty.

namespace imaging {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
constexpr std::size_t kFileHeader = 14;

// One channel of a 16- or 32-bit pixel, given by its bit mask and widened to
// eight bits: narrow channels are scaled so that their largest value becomes
// 255, wider ones keep their top eight bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::uint8_t scale[256] = {};

    explicit Channel(std::uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        int top = 31;
        while (!((m >> top) & 1)) --top;
        bits = top - shift + 1;
        if (bits <= 8) {
            const std::uint32_t max = (1u << bits) - 1;
            for (std::uint32_t v = 0; v <= max; ++v) scale[v] = static_cast<std::uint8_t>((v * 255 + max / 2) / max);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        if (!bits) return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        return bits <= 8 ? scale[v] : static_cast<std::uint8_t>(v >> (bits - 8));
    }
};

// Plays a run-length stream of 4- or 8-bit indices into the image. Lines are
// counted in file order and mapped to rows; pixels that fall outside the
// image are dropped.
void playRle(const std::uint8_t* p, const std::uint8_t* end, Image& image, int bpp, bool topDown) {
    const std::uint64_t width = image.GetWidth(), height = image.GetHeight();
    std::uint64_t x = 0, line = 0;
    std::uint8_t* row = nullptr;
    auto seekLine = [&] {
        row = line < height ? image.row(static_cast<std::uint32_t>(topDown ? line : height - 1 - line)) : nullptr;
    };
    // A pixel past the right edge is dropped: runs are clipped at the edge,
    // never carried over onto the next line.
    auto put = [&](std::uint8_t index) {
        if (x < width) {
            if (bpp == 8) {
                row[x] = index;
            } else if (x & 1) {
                row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | index);
            } else {
                row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
            }
        }
        ++x;
    };

    seekLine();
    while (row && end - p >= 2) {
        const std::uint8_t count = p[0], value = p[1];
        p += 2;
        if (count && bpp == 8) {
            if (x < width)
                std::memset(row + x, value, static_cast<std::size_t>(std::min<std::uint64_t>(count, width - x)));
            x += count;
            continue;
        }
        if (count) {
            // A 4-bit run alternates the two nibbles of its byte, high first.
            for (unsigned k = 0; k < count; ++k) put(static_cast<std::uint8_t>(k & 1 ? value & 0x0F : value >> 4));
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            ++line;
            seekLine();
            break;
        case 1: return;
        case 2:
            if (end - p < 2) return;
            x += p[0];
            line += p[1];
            p += 2;
            seekLine();
            break;
        default: {
            // An absolute run of `value` indices, padded to an even number of
            // bytes. Whatever part of it the file still holds is used.
            const std::size_t bytes = bpp == 8 ? value : (value + 1u) / 2;
            const std::size_t avail = static_cast<std::size_t>(end - p);
            const std::size_t have = bytes < avail ? bytes : avail;
            const unsigned pixels =
                bpp == 8 ? static_cast<unsigned>(have) : static_cast<unsigned>(have * 2 < value ? have * 2 : value);
            for (unsigned k = 0; k < pixels; ++k)
                put(bpp == 8 ? p[k] : static_cast<std::uint8_t>(k & 1 ? p[k >> 1] & 0x0F : p[k >> 1] >> 4));
            const std::size_t padded = (bytes + 1) & ~std::size_t(1);
            p += padded < avail ? padded : avail;
            break;
        }
        }
    }
}

// What the headers say: the size, the depth and compression, the colour
// masks and where the pixels are.
struct Layout {
    std::uint32_t infoSize = 0, compression = kRgb, colorsUsed = 0, offset = 0;
    std::int64_t width = 0;
    std::uint64_t rows = 0;
    bool topDown = false, rle = false;
    unsigned bpp = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::size_t headersEnd = 0;
    std::uint64_t fileStride = 0, usedBytes = 0;
};

// Reads and checks the headers; uncompressed rows must all be in the file.
bool parse(const std::uint8_t* data, std::size_t size, Layout& l) {
    if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return false;
    l.offset = le32(data + 10);
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t infoSize = l.infoSize = le32(info);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (size - kFileHeader < infoSize) return false;

    std::int64_t width, height;
    unsigned planes, bpp;
    std::uint32_t compression = kRgb;
    if (infoSize == 12) {
        width = le16(info + 4);
        height = le16(info + 6);
        planes = le16(info + 8);
        bpp = le16(info + 10);
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
    } else {
        width = static_cast<std::int32_t>(le32(info + 4));
        height = static_cast<std::int32_t>(le32(info + 8));
        planes = le16(info + 12);
        bpp = le16(info + 14);
        compression = le32(info + 16);
        l.colorsUsed = le32(info + 32);
    }
    if (planes != 1 || width <= 0 || height == 0) return false;
    l.width = width;
    l.bpp = bpp;
    l.compression = compression;
    l.topDown = height < 0;
    l.rows = static_cast<std::uint64_t>(l.topDown ? -height : height);

    switch (compression) {
    case kRgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
        break;
    case kRle8:
        if (bpp != 8) return false;
        break;
    case kRle4:
        if (bpp != 4) return false;
        break;
    case kBitfields:
    case kAlphaBitfields:
        if (bpp != 16 && bpp != 32) return false;
        break;
    default: return false;
    }

    // Colour masks: fixed for plain pixels, after a 40-byte header or inside
    // the longer ones for bitfields.
    l.headersEnd = kFileHeader + infoSize;
    std::uint32_t* masks = l.masks;
    masks[3] = infoSize >= 56 ? le32(info + 52) : 0;
    if (compression == kBitfields || compression == kAlphaBitfields) {
        if (infoSize == 40) {
            const std::size_t count = compression == kBitfields ? 3 : 4;
            if (size - l.headersEnd < 4 * count) return false;
            for (std::size_t i = 0; i < count; ++i) masks[i] = le32(data + l.headersEnd + 4 * i);
            l.headersEnd += 4 * count;
        } else {
            for (int i = 0; i < 3; ++i) masks[i] = le32(info + 40 + 4 * i);
        }
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (bpp != 16 && bpp != 32) masks[3] = 0;

    if (l.offset < l.headersEnd || l.offset >= size) return false;
    const std::size_t available = size - l.offset;

    // Uncompressed rows must be in the file before anything is allocated.
    l.fileStride = ((std::uint64_t(width) * bpp + 31) / 32) * 4;
    l.usedBytes = (std::uint64_t(width) * bpp + 7) / 8;
    l.rle = compression == kRle8 || compression == kRle4;
    if (!l.rle && (l.usedBytes > available || (l.rows - 1) > (available - l.usedBytes) / l.fileStride)) return false;
    return true;
}

// One row of 16- or 32-bit pixels to blue, green, red.
void colourRow(const std::uint8_t* s, std::uint8_t* d, std::uint32_t w, unsigned bpp, const Channel& red,
               const Channel& green, const Channel& blue) {
    for (std::uint32_t x = 0; x < w; ++x, d += 3) {
        const std::uint32_t v = bpp == 16 ? le16(s + 2 * std::size_t(x)) : le32(s + 4 * std::size_t(x));
        d[0] = blue(v);
        d[1] = green(v);
        d[2] = red(v);
    }
}

bool decodeBmp(const std::uint8_t* data, std::size_t size, Image& image) {
    Layout l;
    if (!parse(data, size, l)) return false;
    const unsigned bpp = l.bpp;
    const std::uint8_t* pixels = data + l.offset;

    if (!image.Create(static_cast<std::uint32_t>(l.width), static_cast<std::uint32_t>(l.rows), bpp <= 8 ? int(bpp) : 24))
        return false;

    if (bpp <= 8) {
        const std::size_t entrySize = l.infoSize == 12 ? 3 : 4;
        const std::size_t colours = std::size_t(1) << bpp;
        std::size_t count = (l.infoSize == 12 || l.colorsUsed == 0 || l.colorsUsed > colours) ? colours : l.colorsUsed;
        const std::size_t room = (l.offset - l.headersEnd) / entrySize;
        if (count > room) count = room;
        std::vector<RGBQuad>& palette = image.palette();
        palette.assign(colours, RGBQuad{});
        const std::uint8_t* e = data + l.headersEnd;
        for (std::size_t i = 0; i < count; ++i, e += entrySize) palette[i] = RGBQuad{e[0], e[1], e[2], 0};
    }

    if (l.rle) {
        playRle(pixels, data + size, image, int(bpp), l.topDown);
        return true;
    }

    const std::uint32_t w = image.GetWidth(), h = image.GetHeight();
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]), alpha(l.masks[3]);
    if (alpha.bits && !image.AlphaCreate()) return false;
    bool anyAlpha = false;
    for (std::uint32_t i = 0; i < h; ++i) {
        const std::uint8_t* s = pixels + static_cast<std::size_t>(i * l.fileStride);
        const std::uint32_t y = l.topDown ? i : h - 1 - i;
        std::uint8_t* d = image.row(y);
        if (bpp <= 8 || bpp == 24) {
            std::memcpy(d, s, static_cast<std::size_t>(l.usedBytes));
            continue;
        }
        colourRow(s, d, w, bpp, red, green, blue);
        if (alpha.bits) {
            std::uint8_t* a = image.alphaRow(y);
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t v = bpp == 16 ? le16(s + 2 * std::size_t(x)) : le32(s + 4 * std::size_t(x));
                a[x] = alpha(v);
                anyAlpha = anyAlpha || a[x] != 0;
            }
        }
    }
    if (alpha.bits && !anyAlpha) image.AlphaDelete();
    return true;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image& image) {
    return KeptIfDecoded(decodeBmp(data, size, image), image);
}

// Uncompressed pictures of 16, 24 or 32 bits without an alpha mask. Their
// rows all lie in the file at fixed places, so bottom-up files are read from
// the end, top row first, with nothing held.
bool DecodeBmpRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    Layout l;
    if (!parse(data, size, l) || l.rle || (l.bpp != 16 && l.bpp != 24 && l.bpp != 32) || l.masks[3]) return false;
    const auto w = static_cast<std::uint32_t>(l.width), h = static_cast<std::uint32_t>(l.rows);
    if (Image::rowBytes(w, 24) == 0 || std::uint64_t(Image::rowBytes(w, 24)) * h > Image::maxPixelBytes()) return false;
    if (!receiver.start(w, h, 24)) return false;
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    const std::uint8_t* pixels = data + l.offset;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint32_t i = l.topDown ? y : h - 1 - y;
        const std::uint8_t* s = pixels + static_cast<std::size_t>(i * l.fileStride);
        std::uint8_t* d = receiver.row(y);
        if (l.bpp == 24) std::memcpy(d, s, static_cast<std::size_t>(l.usedBytes));
        else colourRow(s, d, w, l.bpp, red, green, blue);
        receiver.rowsDone(y + 1);
        // The rows of every 64 are given back together, whichever way the
        // file stores them.
        if ((y + 1) % 64 == 0 || y + 1 == h) {
            const std::uint32_t lo = l.topDown ? y + 1 - ((y % 64) + 1) : h - 1 - y;
            const std::uint32_t hi = l.topDown ? y + 1 : h - 1 - y + ((y % 64) + 1);
            receiver.passed(l.offset + static_cast<std::size_t>(lo * l.fileStride),
                            l.offset + static_cast<std::size_t>(hi * l.fileStride));
        }
    }
    return true;
}

}  // namespace imaging
