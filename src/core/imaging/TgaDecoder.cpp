#include <algorithm>
#include <vector>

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

// What the header says, checked.
struct Header {
    unsigned idLength, mapType, type, mapFirst, mapLength, mapBits, depth, descriptor;
    std::uint32_t width, height;
    bool rle;
    unsigned kind;  // 1 colour-mapped, 2 true colour, 3 grey
    std::size_t mapEntry;
    std::uint64_t pixelStart;
    unsigned bytes;  // a pixel's bytes in the file
};

bool parse(const std::uint8_t* data, std::size_t size, Header& h) {
    if (size < kHeader) return false;
    const unsigned idLength = h.idLength = data[0], mapType = h.mapType = data[1], type = h.type = data[2];
    const unsigned mapFirst = h.mapFirst = le16(data + 3), mapLength = h.mapLength = le16(data + 5);
    const unsigned mapBits = h.mapBits = data[7];
    const std::uint32_t width = h.width = le16(data + 12), height = h.height = le16(data + 14);
    const unsigned depth = h.depth = data[16], descriptor = h.descriptor = data[17];

    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    const bool rle = h.rle = type >= 9;
    const unsigned kind = h.kind = type & 3;
    if (width == 0 || height == 0 || (descriptor & 0xC0) || (descriptor & 0x0F) > 8) return false;
    if (mapType > 1 || (kind == 1 && mapType != 1)) return false;
    if (mapType == 1) {
        if (mapLength == 0 || (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)) return false;
        if (kind == 1 && mapFirst + mapLength > 256) return false;
    } else if (mapLength != 0) {
        return false;
    }
    if (kind == 2 ? (depth != 15 && depth != 16 && depth != 24 && depth != 32) : depth != 8) return false;

    h.mapEntry = mapType ? (mapBits + 7) / 8 : 0;
    const std::uint64_t pixelStart = h.pixelStart = kHeader + idLength + std::uint64_t(mapLength) * h.mapEntry;
    if (pixelStart > size) return false;
    const std::uint64_t available = size - pixelStart;
    const unsigned bytes = h.bytes = (depth + 7) / 8;
    const std::uint64_t count = std::uint64_t(width) * height;
    // Plain pixels must all be there; packets hold at most 128 pixels for one
    // header byte and one pixel, which bounds what a stream can fill.
    if (rle ? count * (1 + bytes) > available * 128 : count * bytes > available) return false;
    return true;
}

// One true-colour pixel to blue, green, red.
inline void putColour(const std::uint8_t* s, unsigned bytes, std::uint8_t* d) {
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
}

bool decodeTga(const std::uint8_t* data, std::size_t size, Image& image) {
    Header hd;
    if (!parse(data, size, hd)) return false;
    const unsigned mapFirst = hd.mapFirst, mapLength = hd.mapLength, depth = hd.depth, descriptor = hd.descriptor;
    const std::uint32_t width = hd.width, height = hd.height;
    const bool rle = hd.rle;
    const unsigned kind = hd.kind, bytes = hd.bytes;
    const std::size_t mapEntry = hd.mapEntry;
    const std::uint64_t pixelStart = hd.pixelStart, count = std::uint64_t(width) * height;
    const unsigned idLength = hd.idLength;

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
            putColour(s, bytes, row + 3 * std::size_t(col));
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

// True-colour pictures without alpha. Lines stored bottom first are read
// from the end: plain lines lie at fixed places, and for run-length data one
// pass over the packets first notes where each line starts, which packet it
// starts in and how much of that packet is left, so that any line can be
// decoded on its own.
bool DecodeTgaRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    Header h;
    if (!parse(data, size, h) || h.kind != 2 || (h.depth == 32 && (h.descriptor & 0x0F) == 8)) return false;
    const std::uint32_t width = h.width, height = h.height;
    const unsigned bytes = h.bytes;
    const bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
    const std::uint8_t* const start = data + h.pixelStart;
    const std::uint8_t* const end = data + size;

    struct LineStart {
        std::size_t at;     // offset of the next packet header, or of the pixels left in the current packet
        unsigned left;      // pixels left in the packet the line starts in (0: starts at a header)
        bool repeat;        // that packet repeats one pixel, which lies at at
    };
    std::vector<LineStart> lines;
    if (h.rle) {
        lines.resize(height);
        const std::uint8_t* p = start;
        unsigned left = 0;
        bool repeat = false;
        std::size_t passedTo = h.pixelStart;
        for (std::uint32_t line = 0; line < height; ++line) {
            lines[line] = LineStart{static_cast<std::size_t>(p - data), left, repeat};
            if (lines[line].at >= passedTo + (1u << 20)) {
                // Read again line by line below, from the file.
                receiver.passed(passedTo, lines[line].at);
                passedTo = lines[line].at;
            }
            for (std::uint32_t x = 0; x < width;) {
                if (!left) {
                    if (p == end) return false;
                    const unsigned header = *p++;
                    left = (header & 0x7F) + 1u;
                    repeat = (header & 0x80) != 0;
                    if (static_cast<std::size_t>(end - p) / bytes < (repeat ? 1u : left)) return false;
                }
                const unsigned n = static_cast<unsigned>(std::min<std::uint64_t>(left, width - x));
                x += n;
                left -= n;
                if (!repeat) p += std::size_t(n) * bytes;
                if (repeat && !left) p += bytes;
            }
        }
    }
    if (Image::rowBytes(width, 24) == 0 || std::uint64_t(Image::rowBytes(width, 24)) * height > Image::maxPixelBytes())
        return false;
    if (!receiver.start(width, height, 24)) return false;

    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t line = topDown ? y : height - 1 - y;
        std::uint8_t* row = receiver.row(y);
        auto put = [&](std::uint32_t x, const std::uint8_t* s) {
            putColour(s, bytes, row + 3 * std::size_t(rightToLeft ? width - 1 - x : x));
        };
        if (!h.rle) {
            const std::uint8_t* s = start + std::uint64_t(line) * width * bytes;
            for (std::uint32_t x = 0; x < width; ++x, s += bytes) put(x, s);
        } else {
            const std::uint8_t* p = data + lines[line].at;
            unsigned left = lines[line].left;
            bool repeat = lines[line].repeat;
            for (std::uint32_t x = 0; x < width;) {
                if (!left) {
                    const unsigned header = *p++;
                    left = (header & 0x7F) + 1u;
                    repeat = (header & 0x80) != 0;
                }
                if (repeat) {
                    for (; left && x < width; --left) put(x++, p);
                    if (!left) p += bytes;
                } else {
                    for (; left && x < width; --left, p += bytes) put(x++, p);
                }
            }
        }
        receiver.rowsDone(y + 1);
        // The lines of every 64 rows are given back together.
        if ((y + 1) % 64 == 0 || y + 1 == height) {
            const std::uint32_t n = (y % 64) + 1;
            const std::uint32_t lo = topDown ? y + 1 - n : height - 1 - y, hi = lo + n;
            if (!h.rle) {
                const std::size_t lineBytes = std::size_t(width) * bytes;
                receiver.passed(h.pixelStart + lo * lineBytes, h.pixelStart + hi * lineBytes);
            } else {
                receiver.passed(lines[lo].at, hi < height ? lines[hi].at : size);
            }
        }
    }
    return true;
}

}  // namespace imaging
