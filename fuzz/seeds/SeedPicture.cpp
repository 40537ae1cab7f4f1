/*
 * Computes the picture from pixel positions instead of storing it. A position gives an index, and
 * the index selects a colour from the palette of the picture's kind. Packed rows carry the same
 * indices, so indexed and true-colour files show the same image.
 */
#include "SeedPicture.h"

namespace seeds {

const std::vector<Rgb>& paletteOf(Kind kind) {
    static const std::vector<Rgb> colour = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};
    static const std::vector<Rgb> grey = {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}, {40, 40, 40}};
    static const std::vector<Rgb> bilevel = {{0, 0, 0}, {255, 255, 255}};
    switch (kind) {
    case Kind::Colour: return colour;
    case Kind::Grey: return grey;
    default: return bilevel;
    }
}

unsigned indexAt(const Picture& p, std::uint32_t x, std::uint32_t y) {
    // Neither dimension may be zero. At width 13, x = 6 gives 12 / 13 = 0, the left half, and x =
    // 7 gives 1.
    const unsigned quadrant = (x * 2 / p.width) + 2 * (y * 2 / p.height);
    const bool spot = p.textured && x > 0 && y > 0 && x + 1 < p.width && y + 1 < p.height &&
                      (x * 7 + y * 3) % 11 == 0;
    // The bilevel palette has no fifth entry, so a spot inverts the pixel instead.
    if (p.kind == Kind::Bilevel) return unsigned(quadrant == 1 || quadrant == 2) ^ unsigned(spot);
    return spot ? 4 : quadrant;
}

Rgb colourAt(const Picture& p, std::uint32_t x, std::uint32_t y) { return paletteOf(p.kind)[indexAt(p, x, y)]; }

Bytes packedRow(const Picture& p, std::uint32_t y, int bpp, std::size_t bytes) {
    Bytes row(bytes, 0);
    for (std::uint32_t x = 0; x < p.width; ++x) {
        const std::size_t bit = std::size_t(x) * bpp;
        // At 4 bits, x = 0 shifts by 4 and x = 1 by 0. An index must fit in bpp bits, or it can
        // spill into its neighbour.
        const int shift = 8 - bpp - static_cast<int>(bit % 8);
        row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (indexAt(p, x, y) << shift));
    }
    return row;
}

std::size_t dibStride(std::uint32_t width, int bpp) { return (std::size_t(width) * bpp + 31) / 32 * 4; }

}  // namespace seeds
