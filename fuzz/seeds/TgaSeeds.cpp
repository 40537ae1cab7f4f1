// TGA seeds, written byte by byte: colour-mapped, true-colour and grey
// pictures, plain and run-length encoded, stored from the top or from the
// bottom, and one with its pixels right to left.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "FormatSeeds.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

// Encodes seed pictures as TGA files, driven by a small layout record. The encoder writes header,
// identifier, colour map and pixels in that fixed order. It first collects the pixels as separate
// byte groups in storage order, so the plain and run-length branches share one source and runs can
// be found by comparing whole pixels. The list at the end reuses one layout variable and assigns
// it afresh between variants, which clears the options of the one before.
struct TgaLayout {
    unsigned type;        // 1, 2, 3, or 9, 10, 11 run-length encoded
    unsigned depth = 8;   // of the pixels: 8, 16, 24 or 32
    unsigned mapBits = 24;
    bool topDown = false;
    bool rightToLeft = false;
    std::string id{};
};

Bytes tga(const Picture& p, const TgaLayout& l) {
    // The low two bits give the picture kind for both families: 9, 10 and 11 become 1, 2 and 3.
    const unsigned kind = l.type & 3;
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    ByteWriter w;
    // The length field is a single byte, so the identifier may have at most 255 characters.
    w.u8(unsigned(l.id.size()));
    w.u8(kind == 1 ? 1 : 0);
    w.u8(l.type);
    w.le16(0);
    w.le16(kind == 1 ? unsigned(pal.size()) : 0);
    w.u8(kind == 1 ? l.mapBits : 0);
    w.le16(0);
    w.le16(0);
    w.le16(p.width);
    w.le16(p.height);
    w.u8(l.depth);
    const unsigned attributeBits = l.depth == 32 ? 8 : l.depth == 16 ? 1 : 0;
    // The low bits count the attribute bits per pixel, and the other two flags give the storage
    // order. A 16-bit picture stored from the top and right to left gets 1 | 0x20 | 0x10 = 0x31.
    w.u8(attributeBits | (l.topDown ? 0x20 : 0) | (l.rightToLeft ? 0x10 : 0));
    for (char ch : l.id) w.u8(static_cast<unsigned char>(ch));

    // Keeps the top five bits of each channel and sets the attribute bit: pure red becomes 0x7C00
    // | 0x8000 = 0xFC00, stored as 00 FC.
    auto colour16 = [](const Rgb& c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3) | 0x8000u; };
    if (kind == 1) {
        for (const Rgb& c : pal) {
            if (l.mapBits <= 16) {
                w.le16(colour16(c));
            } else {
                w.u8(c.b);
                w.u8(c.g);
                w.u8(c.r);
                if (l.mapBits == 32) w.u8(255);
            }
        }
    }

    // Every pixel in the order the file stores them, as bytes.
    std::vector<Bytes> pixels;
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = l.topDown ? i : p.height - 1 - i;
        for (std::uint32_t j = 0; j < p.width; ++j) {
            const std::uint32_t x = l.rightToLeft ? p.width - 1 - j : j;
            const Rgb c = colourAt(p, x, y);
            if (kind == 1) {
                pixels.push_back({static_cast<std::uint8_t>(indexAt(p, x, y))});
            } else if (kind == 3) {
                pixels.push_back({c.r});
            } else if (l.depth == 16) {
                const unsigned v = colour16(c);
                pixels.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
            } else if (l.depth == 24) {
                pixels.push_back({c.b, c.g, c.r});
            } else {
                // Alpha depends on the position in the picture, not in the file, so changing the
                // storage order does not change which pixels are translucent.
                pixels.push_back({c.b, c.g, c.r, static_cast<std::uint8_t>((x + y) % 3 ? 255 : 96)});
            }
        }
    }
    if (l.type < 9) {
        for (const Bytes& px : pixels) w.bytes(px);
        return w.take();
    }
    // Packets run across row ends, as the format allows: a run of two equal
    // pixels or more becomes a run packet, anything else a raw packet.
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t n = 1;
        while (i + n < pixels.size() && pixels[i + n] == pixels[i] && n < 128) ++n;
        if (n >= 2) {
            // The low seven bits hold the count less one, which is why runs stop at 128. Three
            // equal pixels give 0x82 and one copy of the pixel.
            w.u8(0x80 | unsigned(n - 1));
            w.bytes(pixels[i]);
            i += n;
            continue;
        }
        // A raw packet ends just before a pixel that equals its successor, leaving that pair to
        // the next run packet. For A B C C this writes 1, A, B and then 0x81, C. The pixel at i is
        // known to differ from the next or to be the last, so j advances at least once and the
        // count below cannot wrap.
        std::size_t j = i;
        while (j < pixels.size() && j - i < 128 && !(j + 1 < pixels.size() && pixels[j] == pixels[j + 1])) ++j;
        w.u8(unsigned(j - i - 1));
        for (std::size_t k = i; k < j; ++k) w.bytes(pixels[k]);
        i = j;
    }
    return w.take();
}

}  // namespace

std::vector<Seed> tgaSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const TgaLayout& l) { s.push_back({name, p, tga(p, l)}); };
    const Picture colour{11, 7, Kind::Colour, true}, grey{9, 6, Kind::Grey, true};
    TgaLayout l{1};
    l.id = "seed";
    add("type1_map24_bottom", colour, l);
    l = TgaLayout{9};
    l.mapBits = 16;
    l.topDown = true;
    add("type9_map16_top", colour, l);
    l = TgaLayout{2, 24};
    l.topDown = true;
    add("type2_24bit_top", colour, l);
    l = TgaLayout{2, 32};
    add("type2_32bit_alpha_bottom", colour, l);
    l = TgaLayout{2, 16};
    l.topDown = true;
    l.rightToLeft = true;
    add("type2_16bit_top_right", colour, l);
    l = TgaLayout{10, 24};
    add("type10_24bit_bottom", {30, 8, Kind::Colour, true}, l);
    l = TgaLayout{10, 32};
    l.topDown = true;
    add("type10_32bit_top", colour, l);
    add("type3_grey_bottom", grey, TgaLayout{3});
    l = TgaLayout{11};
    l.topDown = true;
    add("type11_grey_top", grey, l);
    return s;
}

}  // namespace seeds
