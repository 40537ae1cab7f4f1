// WBMP seeds, written byte by byte: with and without the extension header,
// and with a width that does not fill the last byte of a row.

#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "FormatSeeds.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

// A wireless bitmap, optionally with an extension header of two bytes in
// the simplest of the extension forms.
Bytes wbmp(const Picture& p, bool extension) {
    ByteWriter w;
    w.u8(0);
    if (extension) {
        w.u8(0x80);
        w.u8(0x85);
        w.u8(0x05);
    } else {
        w.u8(0);
    }
    // Seven bits a byte, most significant group first; every byte but the
    // last has its top bit set.
    auto number = [&](std::uint32_t v) {
        int shift = 28;
        while (shift > 0 && !(v >> shift)) shift -= 7;
        for (; shift > 0; shift -= 7) w.u8(0x80 | ((v >> shift) & 0x7F));
        w.u8(v & 0x7F);
    };
    number(p.width);
    number(p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) w.bytes(packedRow(p, y, 1, (p.width + 7) / 8));
    return w.take();
}

}  // namespace

std::vector<Seed> wbmpSeeds() {
    return {
        {"13x7", {13, 7, Kind::Bilevel, true}, wbmp({13, 7, Kind::Bilevel, true}, false)},
        {"8x8", {8, 8, Kind::Bilevel, false}, wbmp({8, 8, Kind::Bilevel, false}, false)},
        {"extension_header", {17, 5, Kind::Bilevel, true}, wbmp({17, 5, Kind::Bilevel, true}, true)},
    };
}

}  // namespace seeds
