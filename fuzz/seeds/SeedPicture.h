#pragma once
// The picture every seed shows, and how its rows are laid out in the files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteWriter.h"

namespace seeds {

struct Rgb {
    std::uint8_t r, g, b;
};

// What a format can show decides the colours of the picture: five colours,
// five greys, or black and white.
enum class Kind { Colour, Grey, Bilevel };

// A picture in four quadrants of different colours, so that a decoder that
// mirrors or flips the rows gets the corners wrong. A textured picture also
// has scattered pixels of a fifth colour inside its border, which gives the
// run-length writers both runs and literal stretches to encode; the corners
// are never touched by it.
struct Picture {
    std::uint32_t width, height;
    Kind kind;
    bool textured;
};

const std::vector<Rgb>& paletteOf(Kind kind);

unsigned indexAt(const Picture& p, std::uint32_t x, std::uint32_t y);

Rgb colourAt(const Picture& p, std::uint32_t x, std::uint32_t y);

// The indices of row y packed at 1, 4 or 8 bits a pixel, leftmost pixel in
// the most significant bits, zero-padded to `bytes`.
Bytes packedRow(const Picture& p, std::uint32_t y, int bpp, std::size_t bytes);

// The bytes of one row of a device-independent bitmap, whose rows are padded
// to a multiple of four bytes. BMP files and the bitmaps inside icons share it.
std::size_t dibStride(std::uint32_t width, int bpp);

}  // namespace seeds
