#include <algorithm>

#include "core/imaging/Decoders.h"

// Targa pictures: an 18-byte header, an image ID, an optional colour map,
// then the pixels, plain or in run-length packets.
//
// Colour-mapped pictures become 8-bit palette images, grey ones 8-bit images
// with a grey palette, true-colour ones 24 bits. Only a 32-bit picture whose
// descriptor gives 8 attribute bits carries alpha, and only when some pixel's
// alpha is not 0: writers often fill the fourth byte with zeros.
//
// The format has no signature and comes late in the order in which unknown
// files are tried, so the header is checked closely: known types, depths
// and descriptor bits, a colour map exactly when the type needs one, and
// pixel data that fills the whole image. A run-length stream that ends
// before the image is full fails; a packet that runs past the last pixel is
// cut short there.

namespace imaging {
namespace {

constexpr std::size_t kHeader = 18;

// Five bits of a 15- or 16-bit colour widened to eight.
inline std::uint8_t widen5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

RGBQuad colourOf(const std::uint8_t* s, unsigned bytes) {
    if (bytes == 2) {
        const unsigned v = le16(s);
        return RGBQuad{widen5(v & 0x1F), widen5((v >> 5) & 0x1F), widen5((v >> 10) & 0x1F), 0};
    }
    return RGBQuad{s[0], s[1], s[2], 0};
}

bool decodeTga(const std::uint8_t* data, std::size_t size, Image& image) {
    if (size < kHeader) return false;
    const unsigned idLength = data[0], mapType = data[1], type = data[2];
    const unsigned mapFirst = le16(data + 3), mapLength = le16(data + 5), mapBits = data[7];
    const std::uint32_t width = le16(data + 12), height = le16(data + 14);
    const unsigned depth = data[16], descriptor = data[17];

    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    const bool rle = type >= 9;
    const unsigned kind = type & 3;  // 1 colour-mapped, 2 true colour, 3 grey
    if (width == 0 || height == 0 || (descriptor & 0xC0) || (descriptor & 0x0F) > 8) return false;
    if (mapType > 1 || (kind == 1 && mapType != 1)) return false;
    if (mapType == 1) {
        if (mapLength == 0 || (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)) return false;
        if (kind == 1 && mapFirst + mapLength > 256) return false;
    } else if (mapLength != 0) {
        return false;
    }
    if (kind == 2 ? (depth != 15 && depth != 16 && depth != 24 && depth != 32) : depth != 8) return false;

    const std::size_t mapEntry = mapType ? (mapBits + 7) / 8 : 0;
    const std::uint64_t pixelStart = kHeader + idLength + std::uint64_t(mapLength) * mapEntry;
    if (pixelStart > size) return false;
    const std::uint64_t available = size - pixelStart;
    const unsigned bytes = (depth + 7) / 8;
    const std::uint64_t count = std::uint64_t(width) * height;
    // Plain pixels must all be there; packets hold at most 128 pixels for one
    // header byte and one pixel, which bounds what a stream can fill.
    if (rle ? count * (1 + bytes) > available * 128 : count * bytes > available) return false;

    if (!image.Create(width, height, kind == 2 ? 24 : 8)) return false;
    if (kind == 1) {
        std::vector<RGBQuad>& palette = image.palette();
        palette.assign(256, RGBQuad{});
        const std::uint8_t* e = data + kHeader + idLength;
        for (unsigned i = 0; i < mapLength; ++i, e += mapEntry) palette[mapFirst + i] = colourOf(e, unsigned(mapEntry));
    }
    const bool alpha = depth == 32 && (descriptor & 0x0F) == 8;
    if (alpha && !image.AlphaCreate()) return false;

    // Pixels arrive row by row from the origin corner the descriptor names:
    // bit 5 set for the top, bit 4 set for the right.
    const bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    std::uint32_t x = 0, line = 0;
    std::uint8_t *row = nullptr, *alphaRow = nullptr;
    auto seekLine = [&] {
        const std::uint32_t y = topDown ? line : height - 1 - line;
        row = image.row(y);
        alphaRow = alpha ? image.alphaRow(y) : nullptr;
    };
    bool anyAlpha = false;
    auto emit = [&](const std::uint8_t* s) {
        const std::uint32_t col = rightToLeft ? width - 1 - x : x;
        if (kind != 2) {
            row[col] = s[0];
        } else {
            std::uint8_t* d = row + 3 * std::size_t(col);
            if (bytes == 2) {
                const RGBQuad c = colourOf(s, 2);
                d[0] = c.blue;
                d[1] = c.green;
                d[2] = c.red;
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
            if (alphaRow) {
                alphaRow[col] = s[3];
                anyAlpha = anyAlpha || s[3] != 0;
            }
        }
        if (++x == width) {
            x = 0;
            if (++line < height) seekLine();
        }
    };

    seekLine();
    const std::uint8_t* p = data + pixelStart;
    const std::uint8_t* const end = data + size;
    if (!rle) {
        for (std::uint64_t i = 0; i < count; ++i, p += bytes) emit(p);
    } else {
        for (std::uint64_t done = 0; done < count;) {
            if (p == end) return false;
            const unsigned header = *p++;
            const std::uint64_t left = count - done;
            const unsigned n = static_cast<unsigned>(std::min<std::uint64_t>((header & 0x7F) + 1u, left));
            if (header & 0x80) {
                if (static_cast<std::size_t>(end - p) < bytes) return false;
                for (unsigned k = 0; k < n; ++k) emit(p);
                p += bytes;
            } else {
                if (static_cast<std::size_t>(end - p) / bytes < n) return false;
                for (unsigned k = 0; k < n; ++k, p += bytes) emit(p);
            }
            done += n;
        }
    }
    if (alpha && !anyAlpha) image.AlphaDelete();
    return true;
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, Image& image) {
    return KeptIfDecoded(decodeTga(data, size, image), image);
}

}  // namespace imaging
