// PCX seeds, written byte by byte: the four layouts of bits and planes the
// decoder reads, run-length encoded or plain.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "FormatSeeds.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

// A PCX of bits x planes (1 x 1, 1 x 4, 8 x 1 or 8 x 3), each scanline of
// each plane run-length encoded on its own as most writers do.
Bytes pcx(const Picture& p, unsigned bits, unsigned planes, bool rle) {
    // Bytes in one plane's row, rounded up to whole bytes and then to an even count: 21 pixels at
    // 1 bit need 3 bytes and get 4, 15 pixels at 8 bits get 16.
    const std::size_t bytesPerLine = ((std::size_t(p.width) * bits + 7) / 8 + 1) & ~std::size_t(1);
    ByteWriter w;
    w.u8(10);
    w.u8(5);
    w.u8(rle ? 1 : 0);
    w.u8(bits);
    w.le16(0);
    w.le16(0);
    // The window's last column and row are inclusive, so a width of 15 is stored as 14; a zero
    // size would wrap around.
    w.le16(p.width - 1);
    w.le16(p.height - 1);
    w.le16(72);
    w.le16(72);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (unsigned i = 0; i < 16; ++i) {
        const Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    w.u8(0);
    w.u8(planes);
    w.le16(unsigned(bytesPerLine));
    w.le16(1);
    // Pads the header to its fixed 128 bytes, so this must run before any pixel data is appended.
    w.zeros(128 - w.size());

    auto put = [&](const Bytes& line) {
        if (!rle) {
            w.bytes(line);
            return;
        }
        for (std::size_t i = 0; i < line.size();) {
            std::size_t n = 1;
            while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
            // A byte with both top bits set is read as a run count, so even a single value from
            // 0xC0 up needs a count of one: 0xFF becomes C1 FF, while a lone 0x20 goes out bare.
            // The count has the six bits left, hence runs of at most 63.
            if (n > 1 || line[i] >= 0xC0) w.u8(0xC0 | unsigned(n));
            w.u8(line[i]);
            i += n;
        }
    };
    for (std::uint32_t y = 0; y < p.height; ++y) {
        for (unsigned plane = 0; plane < planes; ++plane) {
            Bytes line(bytesPerLine, 0);
            for (std::uint32_t x = 0; x < p.width; ++x) {
                if (bits == 8 && planes == 3) {
                    const Rgb c = colourAt(p, x, y);
                    line[x] = plane == 0 ? c.r : plane == 1 ? c.g : c.b;
                } else if (bits == 8) {
                    line[x] = static_cast<std::uint8_t>(indexAt(p, x, y));
                } else if ((indexAt(p, x, y) >> plane) & 1) {
                    // Each plane holds one bit of the palette index: index 5 sets the pixel in
                    // planes 0 and 2. The leftmost pixel is the top bit, so x = 10 sets 0x20 in
                    // byte 1.
                    line[x / 8] = static_cast<std::uint8_t>(line[x / 8] | (0x80 >> (x % 8)));
                }
            }
            put(line);
        }
    }
    if (bits == 8 && planes == 1) {
        // Readers look for this marker 769 bytes before the end of the file, so exactly 256
        // three-byte entries follow it and nothing may come after them.
        w.u8(0x0C);
        for (unsigned i = 0; i < 256; ++i) {
            const Rgb c = i < pal.size() ? pal[i] : Rgb{std::uint8_t(i), 0, std::uint8_t(255 - i)};
            w.u8(c.r);
            w.u8(c.g);
            w.u8(c.b);
        }
    }
    return w.take();
}

}  // namespace

std::vector<Seed> pcxSeeds() {
    return {
        {"8bit_palette", {15, 9, Kind::Colour, true}, pcx({15, 9, Kind::Colour, true}, 8, 1, true)},
        {"8bit_plain", {6, 5, Kind::Grey, true}, pcx({6, 5, Kind::Grey, true}, 8, 1, false)},
        {"24bit_planes", {13, 7, Kind::Colour, true}, pcx({13, 7, Kind::Colour, true}, 8, 3, true)},
        {"1bit", {21, 6, Kind::Bilevel, true}, pcx({21, 6, Kind::Bilevel, true}, 1, 1, true)},
        {"4bit_planes", {10, 6, Kind::Colour, true}, pcx({10, 6, Kind::Colour, true}, 1, 4, true)},
    };
}

}  // namespace seeds
