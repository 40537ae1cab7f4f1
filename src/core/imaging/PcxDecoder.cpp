#include <cstring>
#include <vector>

#include "core/imaging/Decoders.h"

// PCX pictures: a 128-byte header, then scanlines of bytesPerLine bytes for
// each colour plane in turn, run-length encoded or plain.
//
// Supported layouts:
// - 1 bit, 1 plane: two colours from the header palette, as netpbm writes
//   them; black and white when its first two entries are the same, since
//   monochrome files are commonly written with an empty palette.
// - 1 bit, 2 to 4 planes: up to 16 colours from the header palette; plane 0
//   gives the lowest bit of the index. The result is a 4-bit palette image.
// - 2 or 4 bits, 1 plane: packed indices into the header palette (netpbm's
//   ppmtopcx -packed), also a 4-bit palette image.
// - 8 bits, 1 plane: 256 colours from the palette after the image data
//   (a 0x0C byte, then 768 bytes, at the very end of the file); without it
//   the indices are grey levels.
// - 8 bits, 3 planes: red, green and blue planes, giving a 24-bit image.
//
// Runs may cross plane and scanline boundaries, so the stream is decoded as
// one sequence of bytes cut into scanlines. The file must hold every
// scanline: a stream that ends early fails, because the header's single
// identifying byte is too weak to trust a picture the data does not back.
//
// The format's description asks for an even number of bytes a plane line,
// but ImageMagick and netpbm write the odd count a narrow or odd width
// needs, and other readers take it; any count that holds the width is read.

namespace imaging {
namespace {

constexpr std::size_t kHeader = 128, kVgaPalette = 769;

bool decodePcx(const std::uint8_t* data, std::size_t size, Image& image) {
    if (size <= kHeader || data[0] != 10 || data[1] > 5 || data[2] > 1) return false;
    const bool rle = data[2] == 1;
    const unsigned bits = data[3], planes = data[65];
    const unsigned xmin = le16(data + 4), ymin = le16(data + 6), xmax = le16(data + 8), ymax = le16(data + 10);
    const std::size_t bytesPerLine = le16(data + 66);
    if (xmax < xmin || ymax < ymin) return false;
    const std::uint32_t width = xmax - xmin + 1, height = ymax - ymin + 1;

    int outBpp;
    if (bits == 1 && planes == 1) {
        outBpp = 1;
    } else if ((bits == 1 && planes >= 2 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1)) {
        outBpp = 4;
    } else if (bits == 8 && planes == 1) {
        outBpp = 8;
    } else if (bits == 8 && planes == 3) {
        outBpp = 24;
    } else {
        return false;
    }
    if (bytesPerLine < (std::size_t(width) * bits + 7) / 8) return false;

    // Before allocating, make sure the stream could produce every scanline:
    // a plain byte gives one byte, a two-byte run at most 63.
    const std::size_t lineBytes = bytesPerLine * planes;
    const std::uint64_t total = std::uint64_t(lineBytes) * height;
    const std::uint64_t streamBytes = size - kHeader;
    if (total > (rle ? streamBytes * 32 : streamBytes)) return false;

    if (!image.Create(width, height, outBpp)) return false;
    std::vector<std::uint8_t> line(lineBytes);
    const std::uint8_t* p = data + kHeader;
    const std::uint8_t* const end = data + size;
    std::size_t runLeft = 0;
    std::uint8_t runValue = 0;

    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < lineBytes;) {
            if (runLeft) {
                const std::size_t n = runLeft < lineBytes - i ? runLeft : lineBytes - i;
                std::memset(line.data() + i, runValue, n);
                i += n;
                runLeft -= n;
            } else if (p == end) {
                return false;
            } else if (rle && *p >= 0xC0) {
                if (end - p < 2) return false;
                runLeft = p[0] & 0x3F;
                runValue = p[1];
                p += 2;
            } else {
                line[i++] = *p++;
            }
        }

        const std::uint8_t* s = line.data();
        std::uint8_t* d = image.row(y);
        switch (outBpp) {
        case 1: std::memcpy(d, s, (std::size_t(width) + 7) / 8); break;
        case 8: std::memcpy(d, s, width); break;
        case 4:
            for (std::uint32_t x = 0; x < width; ++x) {
                unsigned index = 0;
                if (bits == 1) {
                    const std::size_t byte = x >> 3;
                    const int shift = 7 - static_cast<int>(x & 7);
                    for (unsigned plane = 0; plane < planes; ++plane)
                        index |= ((s[plane * bytesPerLine + byte] >> shift) & 1u) << plane;
                } else {
                    const unsigned perByte = 8 / bits;
                    const int shift = static_cast<int>(8 - bits * (x % perByte + 1));
                    index = (s[x / perByte] >> shift) & ((1u << bits) - 1);
                }
                d[x >> 1] = static_cast<std::uint8_t>(d[x >> 1] | (x & 1 ? index : index << 4));
            }
            break;
        default:
            for (std::uint32_t x = 0; x < width; ++x, d += 3) {
                d[0] = s[2 * bytesPerLine + x];
                d[1] = s[bytesPerLine + x];
                d[2] = s[x];
            }
            break;
        }
    }

    std::vector<RGBQuad>& palette = image.palette();
    if (outBpp == 1) {
        const std::uint8_t* e = data + 16;
        if (std::memcmp(e, e + 3, 3) != 0)
            for (unsigned i = 0; i < 2; ++i, e += 3) palette[i] = RGBQuad{e[2], e[1], e[0], 0};
    } else if (outBpp == 4) {
        for (unsigned i = 0; i < 16; ++i) {
            const std::uint8_t* e = data + 16 + 3 * i;
            palette[i] = RGBQuad{e[2], e[1], e[0], 0};
        }
    } else if (outBpp == 8 && static_cast<std::size_t>(end - p) >= kVgaPalette) {
        // Only bytes the image data did not use can be the palette.
        const std::uint8_t* e = end - kVgaPalette;
        if (*e++ == 0x0C)
            for (unsigned i = 0; i < 256; ++i, e += 3) palette[i] = RGBQuad{e[2], e[1], e[0], 0};
    }
    return true;
}

}  // namespace

bool DecodePcx(const std::uint8_t* data, std::size_t size, Image& image) {
    return KeptIfDecoded(decodePcx(data, size, image), image);
}

}  // namespace imaging
