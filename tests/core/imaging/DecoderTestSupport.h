#pragma once
// Helpers shared by the decoder tests: byte writers for building fixtures in
// code, and the checks every decoder must pass on damaged input.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"

namespace imaging {
// Lets failed comparisons show colours instead of raw bytes.
inline void PrintTo(const RGBQuad& c, std::ostream* os) {
    *os << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}
}  // namespace imaging

namespace decoder_test {

using imaging::Image;
using imaging::RGBQuad;
using Bytes = std::vector<std::uint8_t>;
using Decoder = bool (*)(const std::uint8_t*, std::size_t, Image&);

inline RGBQuad rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return RGBQuad{b, g, r, 0}; }

inline void put8(Bytes& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
inline void put16(Bytes& out, unsigned v) {
    put8(out, v & 0xFF);
    put8(out, (v >> 8) & 0xFF);
}
inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
inline void append(Bytes& out, std::initializer_list<std::uint8_t> more) { out.insert(out.end(), more); }

using Grid = std::vector<std::vector<int>>;  // palette indices, top row first

// Rows of indices packed most significant bits first, each padded to a
// multiple of align bytes, top row first or bottom row first.
inline Bytes packRows(const Grid& grid, unsigned bpp, bool bottomUp, std::size_t align) {
    Bytes out;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const auto& row = grid[bottomUp ? grid.size() - 1 - i : i];
        Bytes packed(((row.size() * bpp + 7) / 8 + align - 1) / align * align, 0);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::size_t bit = x * bpp;
            packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bpp - bit % 8));
        }
        append(out, packed);
    }
    return out;
}

// A palette of distinct colours in blue, green, red order, with entries of
// three or four bytes.
inline Bytes paletteBytes(std::size_t count, std::size_t entrySize) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) {
        append(out, {std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i)});
        if (entrySize == 4) put8(out, 0x77);  // the reserved byte must not leak into the palette
    }
    return out;
}

inline RGBQuad paletteColour(std::size_t i) {
    return RGBQuad{std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i), 0};
}

inline void expectIndices(const Image& image, const Grid& grid, const std::string& label) {
    ASSERT_EQ(grid.size(), image.GetHeight()) << label;
    ASSERT_EQ(grid[0].size(), image.GetWidth()) << label;
    for (std::size_t y = 0; y < grid.size(); ++y)
        for (std::size_t x = 0; x < grid[y].size(); ++x)
            EXPECT_EQ(grid[y][x], image.GetPixelIndex(long(x), long(y))) << label << " at " << x << "," << y;
}

inline bool decode(Decoder decoder, const Bytes& file, Image& image) {
    return decoder(file.data(), file.size(), image);
}

// Every proper prefix of a file, as a truncated download would leave it:
// shorter than firstLoading bytes it must fail and leave the image empty,
// from there on it must load.
inline void expectPrefixes(Decoder decoder, const Bytes& file, std::size_t firstLoading, const std::string& label) {
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A copy of exactly the prefix, so that a read past its end is a read
        // past an allocation the sanitizer build catches.
        Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        Image image;
        const bool loaded = decoder(prefix.data(), prefix.size(), image);
        EXPECT_EQ(length >= firstLoading, loaded) << label << ", prefix of " << length << " of " << file.size();
        EXPECT_EQ(loaded, image.IsValid()) << label << ", prefix of " << length;
    }
}

// Overwrites each byte in turn with values that tend to break size and count
// fields. Whatever the decoder makes of it, it must not crash, and must
// either load a whole image or fail with the image left empty.
inline void expectMutationsSafe(Decoder decoder, const Bytes& file, const std::string& label) {
    for (std::size_t i = 0; i < file.size(); ++i) {
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0x01), std::uint8_t(0x7F), std::uint8_t(0x80),
                                   std::uint8_t(0xFF), static_cast<std::uint8_t>(file[i] ^ 0x10)}) {
            Bytes damaged = file;
            damaged[i] = value;
            Image image;
            const bool loaded = decode(decoder, damaged, image);
            EXPECT_EQ(loaded, image.IsValid()) << label << ", byte " << i << " set to " << int(value);
        }
    }
}

}  // namespace decoder_test
