/*
 * Builds icon and cursor files in memory and checks which image the decoder picks, how it derives
 * transparency, and what it refuses. iconDib makes one bitmap resource, iconFile puts a directory
 * in front of the resources, and the tests pass the bytes to DecodeIco or, in the last one, to
 * Image::Decode. A directory entry and its resource are described separately, so a test can make
 * them disagree. The damage tests patch bytes at fixed offsets, so they depend on the exact layout
 * these builders write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "DecoderTestSupport.h"
#include "PngWriter.h"

namespace {

using namespace decoder_test;
using imaging::DecodeIco;

// One directory entry with the resource it points to. Nothing checks the stored size or bits
// against the resource, and the selection test relies on that freedom.
struct Entry {
    unsigned width, height;  // as stored: 0 means 256
    unsigned bits;           // an icon's bit count, a cursor's hot spot row
    Bytes resource;
};

// Writes a 6-byte header, 16 bytes per entry, then the resources back to back. With two entries
// the first resource starts at 6 + 32 = 38. Type 1 is an icon, 2 a cursor.
Bytes iconFile(const std::vector<Entry>& entries, unsigned type = 1) {
    Bytes f;
    put16(f, 0);
    put16(f, type);
    put16(f, static_cast<unsigned>(entries.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        append(f, {std::uint8_t(e.width), std::uint8_t(e.height), 0, 0});
        put16(f, 1);
        put16(f, e.bits);
        put32(f, static_cast<std::uint32_t>(e.resource.size()));
        put32(f, offset);
        // Each offset is the sum of the sizes before it, which holds only while the resources are
        // appended in entry order, without gaps, as below.
        offset += static_cast<std::uint32_t>(e.resource.size());
    }
    for (const Entry& e : entries) append(f, e.resource);
    return f;
}

// An icon bitmap: header with the doubled height, palette, colour rows and
// mask rows, both already in file order.
Bytes iconDib(std::int32_t width, std::int32_t height, unsigned bpp, const Bytes& palette, const Bytes& colour,
              const Bytes& mask, std::uint32_t colorsUsed = 0) {
    Bytes d;
    put32(d, 40);
    put32(d, static_cast<std::uint32_t>(width));
    // The stored height counts colour rows and mask rows together, so a 3 x 2 icon stores 4.
    // Callers pass the real height.
    put32(d, static_cast<std::uint32_t>(2 * height));
    put16(d, 1);
    put16(d, bpp);
    put32(d, 0);
    put32(d, static_cast<std::uint32_t>(colour.size() + mask.size()));
    put32(d, 0);
    put32(d, 0);
    // Zero stands for the full palette of the depth, so callers that leave the default must supply
    // 2, 16 or 256 entries. A shorter palette needs its count here.
    put32(d, colorsUsed);
    put32(d, 0);
    append(d, palette);
    append(d, colour);
    append(d, mask);
    return d;
}

// A one-pixel 24-bit icon of a colour, opaque.
Bytes pixelIcon(RGBQuad c) { return iconDib(1, 1, 24, {}, {c.blue, c.green, c.red, 0}, {0, 0, 0, 0}); }

// Every resource is the same one-pixel bitmap but for its colour, so the choice can come only from
// the directory, and the colour read back tells which entry won. Examples: 12 x 12 = 144 beats 64
// x 2 = 128, and 256 x 256 beats 255 x 255 despite its lower depth. In the cursor case the last
// field is a hot spot row, so 30 must not beat 1 and the first entry wins the tie.
TEST(IcoDecoder, ShowsTheLargestImageThenTheDeepestThenTheFirst) {
    const RGBQuad colours[] = {rgb(200, 0, 0), rgb(0, 200, 0), rgb(0, 0, 200)};
    struct Case {
        const char* name;
        unsigned type;
        std::vector<Entry> entries;  // resources filled in below
        // Indexes both entries and colours, so a case can have at most three entries.
        int chosen;
    } cases[] = {
        {"largest area", 1, {{16, 16, 32, {}}, {32, 32, 8, {}}, {24, 24, 32, {}}}, 1},
        {"area, not width", 1, {{64, 2, 32, {}}, {12, 12, 32, {}}}, 1},
        {"stored 0 is 256", 1, {{255, 255, 32, {}}, {0, 0, 8, {}}}, 1},
        {"equal size: deeper", 1, {{32, 32, 8, {}}, {32, 32, 32, {}}, {32, 32, 24, {}}}, 1},
        {"equal size and depth: first", 1, {{32, 32, 32, {}}, {32, 32, 32, {}}}, 0},
        {"cursor hot spots do not count as depth", 2, {{32, 32, 1, {}}, {32, 32, 30, {}}}, 0},
    };
    for (Case& c : cases) {
        for (std::size_t i = 0; i < c.entries.size(); ++i) c.entries[i].resource = pixelIcon(colours[i]);
        Image image;
        ASSERT_TRUE(decode(DecodeIco, iconFile(c.entries, c.type), image)) << c.name;
        EXPECT_EQ(colours[c.chosen], image.GetPixelColor(0, 0)) << c.name;
    }
}

TEST(IcoDecoder, MaskMakesSetBitsTransparent) {
    // 3 x 2 pixels; the mask's set bits must become alpha 0, the rest 255.
    const Grid indices = {{1, 0, 1}, {0, 1, 1}};
    const Grid mask = {{1, 0, 0}, {0, 0, 1}};
    // Bottom row first, each row padded to 4 bytes: {0, 0, 1} becomes 0x20, 0, 0, 0 and then {1,
    // 0, 0} becomes 0x80, 0, 0, 0.
    const Bytes maskRows = packRows(mask, 1, true, 4);
    for (unsigned bpp : {1u, 4u, 8u, 24u}) {
        const std::string label = std::to_string(bpp) + " bits";
        Bytes dib;
        if (bpp == 24) {
            // Index 1 as a colour, index 0 as black.
            Bytes rows;
            for (std::size_t i = 0; i < 2; ++i) {
                // Row 1 - i puts the bottom row first, as packRows does for the other depths.
                for (int v : indices[1 - i])
                    append(rows, {std::uint8_t(v * 10), std::uint8_t(v * 20), std::uint8_t(v * 30)});
                // Three 24-bit pixels take 9 bytes; three more bring the row to a multiple of
                // four.
                append(rows, {0, 0, 0});
            }
            dib = iconDib(3, 2, 24, {}, rows, maskRows);
        } else {
            // The palette has all 2^bpp entries because the colour count in the header stays 0.
            // The indices are only 0 and 1, so the same grid fits every depth.
            dib = iconDib(3, 2, bpp, paletteBytes(std::size_t(1) << bpp, 4), packRows(indices, bpp, true, 4), maskRows);
        }
        Image image;
        ASSERT_TRUE(decode(DecodeIco, iconFile({{3, 2, bpp, dib}}), image)) << label;
        ASSERT_TRUE(image.hasAlpha()) << label;
        EXPECT_EQ(int(bpp), image.GetBpp()) << label;
        for (std::uint32_t y = 0; y < 2; ++y) {
            for (std::uint32_t x = 0; x < 3; ++x) {
                const int v = indices[y][x];
                const RGBQuad expected = bpp == 24
                                             ? rgb(std::uint8_t(v * 30), std::uint8_t(v * 20), std::uint8_t(v * 10))
                                             : paletteColour(std::size_t(v));
                EXPECT_EQ(expected, image.GetPixelColor(x, y)) << label << " at " << x << "," << y;
                EXPECT_EQ(mask[y][x] ? 0 : 255, image.alphaRow(y)[x]) << label << " at " << x << "," << y;
            }
        }
    }
}

// Top row first, left to right, whereas the fixtures store the bottom row first.
std::vector<int> alphaOf2x2(const Image& image) {
    return {image.alphaRow(0)[0], image.alphaRow(0)[1], image.alphaRow(1)[0], image.alphaRow(1)[1]};
}

TEST(IcoDecoder, ThirtyTwoBitIconsUseTheirAlphaUnlessItIsAllZero) {
    // Two pixels a row, two rows, bottom row first; the mask marks the
    // bottom-left and top-right pixels transparent.
    const Bytes maskRows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    // Blue, green, red, alpha. The first two pixels are the bottom row, with alpha 0 and 128; the
    // last two are the top row, with 255 and 20.
    const Bytes withAlpha = {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255, 10, 11, 12, 20};
    Image image;
    ASSERT_TRUE(decode(DecodeIco, iconFile({{2, 2, 32, iconDib(2, 2, 32, {}, withAlpha, maskRows)}}), image));
    // The fourth byte moves to the separate alpha rows, which leaves 24-bit colour.
    ASSERT_EQ(24, image.GetBpp());
    EXPECT_EQ(rgb(9, 8, 7), image.GetPixelColor(0, 0));
    EXPECT_EQ(rgb(3, 2, 1), image.GetPixelColor(0, 1));
    ASSERT_TRUE(image.hasAlpha());
    // The top right pixel keeps 20 although the mask marks it transparent: one nonzero alpha value
    // is enough for the mask to be ignored.
    EXPECT_EQ((std::vector<int>{255, 20, 0, 128}), alphaOf2x2(image));

    Bytes noAlpha = withAlpha;
    for (std::size_t i = 3; i < noAlpha.size(); i += 4) noAlpha[i] = 0;
    // The image still holds the first picture, so this also checks that a new load replaces the
    // old alpha.
    ASSERT_TRUE(decode(DecodeIco, iconFile({{2, 2, 32, iconDib(2, 2, 32, {}, noAlpha, maskRows)}}), image));
    ASSERT_TRUE(image.hasAlpha());
    // With all alpha bytes zero the mask decides, and its two marked pixels become 0 while the
    // others become 255.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), alphaOf2x2(image));
}

// ---- PNG inside an icon ----------------------------------------------------

// A 2 x 1 RGBA picture, red and opaque then blue and half transparent.
Bytes smallPng() {
    PngLayout layout;
    layout.colorType = PNG_COLOR_TYPE_RGBA;
    return WritePng(2, 1, layout, [](std::uint32_t, std::uint8_t* row) {
        const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
        std::copy(std::begin(pixels), std::end(pixels), row);
    });
}

TEST(IcoDecoder, PngImagesGoToThePngDecoder) {
    const Bytes png = smallPng();
    // The PNG is the largest image, so it is the one shown; the bitmap
    // beside it is there to be passed over.
    const Bytes ico = iconFile({{1, 1, 32, pixelIcon(rgb(1, 2, 3))}, {2, 1, 32, png}});
    Image direct, viaIcon;
    // The same PNG decoded directly serves as the reference for the depth expected through the
    // icon.
    const bool pngLoads = decode(imaging::DecodePng, png, direct);
    ASSERT_TRUE(pngLoads);
    EXPECT_EQ(pngLoads, decode(DecodeIco, ico, viaIcon));

    ASSERT_EQ(2u, viaIcon.GetWidth());
    ASSERT_EQ(1u, viaIcon.GetHeight());
    EXPECT_EQ(direct.GetBpp(), viaIcon.GetBpp());
    EXPECT_EQ(rgb(255, 0, 0), viaIcon.GetPixelColor(0, 0));
    EXPECT_EQ(rgb(0, 0, 255), viaIcon.GetPixelColor(1, 0));
    ASSERT_TRUE(viaIcon.hasAlpha());
    EXPECT_EQ(128, viaIcon.alphaRow(0)[1]);
}

// ---- Damaged files ---------------------------------------------------------

Bytes fourBitIcon() {
    return iconFile({{3, 2, 4,
                      iconDib(3, 2, 4, paletteBytes(16, 4), packRows({{1, 2, 3}, {4, 5, 6}}, 4, true, 4),
                              packRows({{1, 0, 0}, {0, 0, 1}}, 1, true, 4))}});
}

TEST(IcoDecoder, RefusesWhatTheDirectoryOrBitmapCannotBack) {
    struct Case {
        const char* name;
        // Edits a fresh copy of the icon in place. Offsets below 22 are in the header or
        // directory, and 22 + n is byte n of the bitmap header. For example, nine entries would
        // need 6 + 9 * 16 = 150 bytes, more than the 142 there are.
        std::function<void(Bytes&)> change;
    } cases[] = {
        {"reserved word set", [](Bytes& f) { f[0] = 1; }},
        {"type 3", [](Bytes& f) { f[2] = 3; }},
        {"no images", [](Bytes& f) { f[4] = 0; }},
        {"more entries than the file holds", [](Bytes& f) { f[4] = 9; }},
        {"resource past the end", [](Bytes& f) { f[18] = 0xF0; }},
        {"resource longer than the file", [](Bytes& f) { f[14] = static_cast<std::uint8_t>(f[14] + 1); }},
        {"bitmap height of 1", [](Bytes& f) { f[22 + 8] = 1; }},
        {"compressed bitmap", [](Bytes& f) { f[22 + 16] = 1; }},
        {"16 bits", [](Bytes& f) { f[22 + 14] = 16; }},
        {"header shorter than 40", [](Bytes& f) { f[22] = 12; }},
        {"more than 256 colours", [](Bytes& f) { f[22 + 34] = 1; }},
        {"colours that push the rows out", [](Bytes& f) { f[22 + 32] = 200; }},
        {"mask cut short", [](Bytes& f) {
             // The directory length shrinks along with the file, so the two still agree and only
             // the missing mask byte can cause the refusal.
             f.pop_back();
             f[14] = static_cast<std::uint8_t>(f[14] - 1);
         }},
    };
    for (const Case& c : cases) {
        Bytes file = fourBitIcon();
        c.change(file);
        Image image;
        EXPECT_FALSE(decode(DecodeIco, file, image)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
}

TEST(IcoDecoder, TruncatedAndDamagedFiles) {
    // The second image wins by area, 2 pixels against 1, and its resource comes last. Any
    // truncation therefore cuts into the image to be shown.
    const Bytes twoImages =
        iconFile({{1, 1, 32, iconDib(1, 1, 32, {}, {1, 2, 3, 4}, {0, 0, 0, 0})},
                  {2, 1, 8, iconDib(2, 1, 8, paletteBytes(3, 4), {0, 2, 0, 0}, {0x40, 0, 0, 0}, 3)}});
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {{"4 bits", fourBitIcon()}, {"two images", twoImages}};
    for (const Case& c : cases) {
        // Passing the full size as the first loading length demands that every shorter prefix
        // fail, which fits files whose chosen image runs to the last byte.
        expectPrefixes(DecodeIco, c.file, c.file.size(), c.name);
        expectMutationsSafe(DecodeIco, c.file, c.name);
    }
}

TEST(IcoDecoder, FoundWithoutAFormatNumber) {
    const Bytes file = fourBitIcon();
    Image image;
    ASSERT_TRUE(image.Decode(file.data(), file.size(), 0));
    // The indices, not just the colours, must survive the route through Image::Decode.
    expectIndices(image, {{1, 2, 3}, {4, 5, 6}}, "icon");
    EXPECT_TRUE(image.hasAlpha());
}

}  // namespace
