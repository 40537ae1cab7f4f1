/*
 * Targa files are assembled in memory from header fields and byte blocks, decoded, and compared
 * with pixels worked out by hand. A plain record holds the fields, its build() writes them out,
 * and small helpers derive one-row, colour-mapped or otherwise altered pictures from it. The tests
 * cover row placement, pixel kinds, run-length packets, refused headers, and cut or altered files.
 * The last test goes through Image::Decode with format 0 instead of calling the decoder directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DecoderTestSupport.h"

namespace {

using namespace decoder_test;
using imaging::DecodeTga;

struct Tga {
    Bytes id;
    unsigned mapType = 0, type = 2, mapFirst = 0, mapLength = 0, mapBits = 0;
    // Descriptor 0x20 puts the origin at the top left, so pixels given in reading order land in
    // reading order unless a test changes it.
    unsigned width = 1, height = 1, depth = 24, descriptor = 0x20;
    Bytes map, pixels;

    // Writes the 18-byte header, then the image ID, colour map and pixels. The lengths claimed by
    // the header are not derived from the blocks, except for the ID's, so a test can make claim
    // and data disagree. The ID length is a single byte, so an ID must stay within 255 bytes.
    Bytes build() const {
        Bytes f = {std::uint8_t(id.size()), std::uint8_t(mapType), std::uint8_t(type)};
        put16(f, mapFirst);
        put16(f, mapLength);
        put8(f, mapBits);
        put16(f, 0);
        put16(f, 0);
        put16(f, width);
        put16(f, height);
        put8(f, depth);
        put8(f, descriptor);
        append(f, id);
        append(f, map);
        append(f, pixels);
        return f;
    }
};

// Pixels are stored blue first: rgb(1, 2, 3) becomes the bytes 3, 2, 1.
Bytes bgr(RGBQuad c) { return {c.blue, c.green, c.red}; }

TEST(TgaDecoder, OriginBitsPlaceTheRows) {
    // Four different colours, so a swapped row or a mirrored line shows up as a wrong pixel.
    const RGBQuad c[4] = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9), rgb(10, 11, 12)};
    struct Case {
        unsigned descriptor;
        // Bit 0x20 set means rows run from the top, bit 0x10 set means pixels run from the right.
        // With 0x10 alone the first pixel therefore lands at x 1, y 1.
        int at[4][2];  // where each pixel of the stream lands, in order
    } cases[] = {
        {0x00, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},  // bottom-left
        {0x20, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // top-left
        {0x10, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},  // bottom-right
        {0x30, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},  // top-right
    };
    for (const Case& k : cases) {
        for (unsigned type : {2u, 10u}) {
            Tga t;
            t.type = type;
            t.width = t.height = 2;
            t.descriptor = k.descriptor;
            // A packet header with its top bit clear announces raw pixels, one more than its low
            // seven bits: 0x03 gives four. With a width of two the packet spans both rows.
            if (type == 10) put8(t.pixels, 0x03);  // one raw packet of four
            for (const RGBQuad& q : c) append(t.pixels, bgr(q));
            Image image;
            ASSERT_TRUE(decode(DecodeTga, t.build(), image)) << k.descriptor << ", type " << type;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(c[i], image.GetPixelColor(k.at[i][0], k.at[i][1]))
                    << "descriptor " << k.descriptor << ", type " << type << ", pixel " << i;
        }
    }
}

// One-row pictures of each kind of pixel.
struct KindCase {
    const char* name;
    Tga tga;
    int bpp;
    std::vector<RGBQuad> colours;
    std::vector<int> alpha;  // empty: no alpha plane
};

// Height and descriptor keep their defaults, so the result is one row stored from the top left.
Tga row(unsigned type, unsigned depth, Bytes pixels, unsigned width) {
    Tga t;
    t.type = type;
    t.depth = depth;
    t.width = width;
    t.pixels = std::move(pixels);
    return t;
}

// The width is the number of index bytes. A caller that passes run-length packets must set the
// width again, since the packet bytes are counted too.
Tga mapped(unsigned mapBits, Bytes map, unsigned mapFirst, unsigned mapLength, Bytes indices) {
    // The indices are copied, not moved, because their size is read in the same call and the order
    // in which arguments are evaluated is not fixed.
    Tga t = row(1, 8, indices, static_cast<unsigned>(indices.size()));
    t.mapType = 1;
    t.mapBits = mapBits;
    t.mapFirst = mapFirst;
    t.mapLength = mapLength;
    t.map = std::move(map);
    return t;
}

Tga withDescriptor(Tga t, unsigned descriptor) {
    t.descriptor = descriptor;
    return t;
}

Tga withId(Tga t, Bytes id) {
    t.id = std::move(id);
    return t;
}

// Adds two map entries of three bytes to a picture that does not use them. The filler 0x99 would
// show up as a pixel colour if the map were not skipped.
Tga withUnusedMap(Tga t) {
    t.mapType = 1;
    t.mapBits = 24;
    t.mapLength = 2;
    t.map = Bytes(6, 0x99);
    return t;
}

TEST(TgaDecoder, DecodesEachKindOfPixel) {
    const RGBQuad black = rgb(0, 0, 0);
    // 16-bit values are little-endian with five bits a colour: 0x10, 0x42 is 0x4210, which holds
    // 16 in each field, and 16 of 31 scales to 132 of 255. Descriptor 0x28 declares eight
    // attribute bits, which become alpha unless they are zero in the whole picture; with none
    // declared, the fourth byte is dropped.
    const KindCase cases[] = {
        // Stored entries start at index 2; indices below it are black.
        {"colour map of 24 bits from entry 2",
         mapped(24, {10, 20, 30, 40, 50, 60, 70, 80, 90}, 2, 3, {2, 3, 4, 0}), 8,
         {rgb(30, 20, 10), rgb(60, 50, 40), rgb(90, 80, 70), black}, {}},
        {"colour map of 16 bits", mapped(16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x80}, 0, 3, {0, 1, 2}), 8,
         {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)}, {}},
        {"colour map of 32 bits", mapped(32, {1, 2, 3, 0, 4, 5, 6, 255}, 0, 2, {1, 0}), 8,
         {rgb(6, 5, 4), rgb(3, 2, 1)}, {}},
        {"grey", row(3, 8, {0, 128, 255}, 3), 8, {black, rgb(128, 128, 128), rgb(255, 255, 255)}, {}},
        // The attribute bit of 16-bit pixels is not alpha.
        {"16 bits", withDescriptor(row(2, 16, {0x00, 0xFC, 0x10, 0x42, 0xE0, 0x03}, 3), 0x21), 24,
         {rgb(255, 0, 0), rgb(132, 132, 132), rgb(0, 255, 0)}, {}},
        {"15 bits", row(2, 15, {0x1F, 0x00, 0x00, 0x7C}, 2), 24, {rgb(0, 0, 255), rgb(255, 0, 0)}, {}},
        {"24 bits", row(2, 24, {1, 2, 3, 4, 5, 6}, 2), 24, {rgb(3, 2, 1), rgb(6, 5, 4)}, {}},
        {"32 bits with alpha", withDescriptor(row(2, 32, {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255}, 3), 0x28), 24,
         {rgb(3, 2, 1), rgb(6, 5, 4), rgb(9, 8, 7)}, {0, 128, 255}},
        {"32 bits with all alpha 0", withDescriptor(row(2, 32, {1, 2, 3, 0, 4, 5, 6, 0}, 2), 0x28), 24,
         {rgb(3, 2, 1), rgb(6, 5, 4)}, {}},
        {"32 bits without attribute bits", row(2, 32, {1, 2, 3, 50, 4, 5, 6, 60}, 2), 24,
         {rgb(3, 2, 1), rgb(6, 5, 4)}, {}},
        {"image ID skipped", withId(row(2, 24, {1, 2, 3}, 1), {9, 9, 9, 9, 9}), 24, {rgb(3, 2, 1)}, {}},
        {"colour map of a true-colour picture skipped", withUnusedMap(row(2, 24, {1, 2, 3}, 1)), 24,
         {rgb(3, 2, 1)}, {}},
    };
    for (const KindCase& c : cases) {
        Image image;
        ASSERT_TRUE(decode(DecodeTga, c.tga.build(), image)) << c.name;
        EXPECT_EQ(c.bpp, image.GetBpp()) << c.name;
        // The width must match before the loop below uses it as the range of x.
        ASSERT_EQ(c.colours.size(), image.GetWidth()) << c.name;
        for (std::size_t x = 0; x < c.colours.size(); ++x)
            EXPECT_EQ(c.colours[x], image.GetPixelColor(long(x), 0)) << c.name << ", pixel " << x;
        // An empty list demands that no alpha plane exists; otherwise the plane must be there
        // before alphaRow is read.
        ASSERT_EQ(!c.alpha.empty(), image.hasAlpha()) << c.name;
        for (std::size_t x = 0; x < c.alpha.size(); ++x) EXPECT_EQ(c.alpha[x], image.alphaRow(0)[x]) << c.name;
    }
}

TEST(TgaDecoder, RunLengthPacketsCrossRowsAndStopAtTheEnd) {
    const RGBQuad a = rgb(1, 2, 3), b = rgb(4, 5, 6), c = rgb(7, 8, 9);
    Tga t;
    t.type = 10;
    t.width = 3;
    t.height = 2;
    // A run of four fills the top row and the first pixel below it, then a
    // raw packet of two finishes the picture.
    t.pixels = {0x83};
    // The header 0x83 has its top bit set, so a single pixel follows and is repeated 3 + 1 times.
    append(t.pixels, bgr(a));
    put8(t.pixels, 0x01);
    append(t.pixels, bgr(b));
    append(t.pixels, bgr(c));
    Image image;
    ASSERT_TRUE(decode(DecodeTga, t.build(), image));
    for (long x = 0; x < 3; ++x) EXPECT_EQ(a, image.GetPixelColor(x, 0)) << x;
    EXPECT_EQ(a, image.GetPixelColor(0, 1));
    EXPECT_EQ(b, image.GetPixelColor(1, 1));
    EXPECT_EQ(c, image.GetPixelColor(2, 1));

    // Colour-mapped and grey streams; the last packet runs past the picture
    // and is cut short there.
    Tga indices = mapped(24, {10, 20, 30, 40, 50, 60}, 0, 2, {0x82, 1, 0x00, 0, 0x85, 1});
    // The six stream bytes made the width 6, so it is set to the real 5. The packets give three of
    // index 1, one of index 0, then six of index 1, of which only the first still fits.
    indices.type = 9;
    indices.width = 5;
    ASSERT_TRUE(decode(DecodeTga, indices.build(), image));
    expectIndices(image, {{1, 1, 1, 0, 1}}, "colour-mapped runs");
    EXPECT_EQ(rgb(60, 50, 40), image.GetPixelColor(0, 0));

    // 0x81 repeats 50 twice for the top row. 0xFF announces 128 pixels of 70, but only the two of
    // the second row remain.
    Tga grey = row(11, 8, {0x81, 50, 0xFF, 70}, 2);
    grey.height = 2;
    ASSERT_TRUE(decode(DecodeTga, grey.build(), image));
    expectIndices(image, {{50, 50}, {70, 70}}, "grey runs");
}

// Two by two pixels of 24 bits.
Tga smallTrueColour() {
    // Twelve bytes, exactly what four pixels need, so dropping a single one makes the data too
    // short.
    Tga t = row(2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2);
    t.height = 2;
    return t;
}

TEST(TgaDecoder, RefusesHeadersOutOfRangeAndShortData) {
    struct Case {
        const char* name;
        // Takes the picture by reference, so a case may alter one field or replace the whole
        // picture.
        std::function<void(Tga&)> change;
    } cases[] = {
        {"type 0", [](Tga& t) { t.type = 0; }},
        {"type 4", [](Tga& t) { t.type = 4; }},
        {"type 32", [](Tga& t) { t.type = 32; }},
        {"colour map type 2", [](Tga& t) { t.mapType = 2; }},
        {"colour-mapped without a map", [](Tga& t) { t.type = 1; t.depth = 8; }},
        {"map entries of 8 bits", [](Tga& t) { t = withUnusedMap(t); t.mapBits = 8; }},
        {"map entries past index 255", [](Tga& t) {
             // Two entries from index 255 would take up 255 and 256, one past what an 8-bit index
             // reaches.
             t = mapped(24, Bytes(6, 0), 255, 2, {0, 0, 0, 0});
         }},
        {"empty map", [](Tga& t) { t = withUnusedMap(t); t.mapLength = 0; t.map.clear(); }},
        {"map length without a map", [](Tga& t) { t.mapLength = 3; }},
        {"true colour of 8 bits", [](Tga& t) { t.depth = 8; }},
        {"grey of 16 bits", [](Tga& t) { t.type = 3; t.depth = 16; }},
        {"colour-mapped with 16-bit indices", [](Tga& t) {
             t = mapped(24, Bytes(6, 0), 0, 2, {0, 0, 0, 0});
             t.depth = 16;
         }},
        {"zero width", [](Tga& t) { t.width = 0; }},
        {"zero height", [](Tga& t) { t.height = 0; }},
        {"interleaving bits", [](Tga& t) { t.descriptor |= 0x40; }},
        {"nine attribute bits", [](Tga& t) { t.descriptor |= 0x09; }},
        {"map longer than the file", [](Tga& t) { t = withUnusedMap(t); t.map.pop_back(); t.pixels.clear(); }},
        {"pixels a byte short", [](Tga& t) { t.pixels.pop_back(); }},
        {"run-length data ending early", [](Tga& t) {
             t.type = 10;
             // The run covers three of the four pixels and nothing follows it.
             t.pixels = {0x82, 1, 2, 3};
         }},
        {"raw packet cut short", [](Tga& t) {
             t.type = 10;
             // Four raw pixels need twelve bytes; eleven follow the header.
             t.pixels = {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
         }},
        {"run packet without its pixel", [](Tga& t) {
             t.type = 10;
             t.pixels = {0x83, 1, 2};
         }},
        {"a claim 65535 square over a few bytes", [](Tga& t) {
             t.type = 10;
             t.width = t.height = 65535;
             // Two runs of 128 make 256 pixels, far from the more than four thousand million
             // claimed.
             t.pixels = {0xFF, 1, 2, 3, 0xFF, 1, 2, 3};
         }},
    };
    for (const Case& c : cases) {
        Tga t = smallTrueColour();
        c.change(t);
        Image image;
        EXPECT_FALSE(decode(DecodeTga, t.build(), image)) << c.name;
        // A refused file must also leave the image without a picture.
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
}

TEST(TgaDecoder, TruncatedAndDamagedFiles) {
    Tga plain = smallTrueColour();
    // Descriptor 0x08 means rows from the bottom with eight attribute bits. A run of three and one
    // raw pixel fill the two by two picture.
    Tga runs = withDescriptor(row(10, 32, {0x82, 1, 2, 3, 4, 0x00, 5, 6, 7, 8}, 2), 0x08);
    runs.height = 2;
    const Tga indices = withId(mapped(16, {0x00, 0x7C, 0xE0, 0x03}, 1, 2, {1, 2, 2}), {7});
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {{"24 bits", plain.build()}, {"32-bit runs", runs.build()}, {"colour-mapped", indices.build()}};
    for (const Case& c : cases) {
        // The full size is given as the first length that loads, so each shorter cut is expected
        // to fail.
        expectPrefixes(DecodeTga, c.file, c.file.size(), c.name);
        expectMutationsSafe(DecodeTga, c.file, c.name);
    }
}

TEST(TgaDecoder, FoundWithoutAFormatNumber) {
    // The formats tried before it must all turn these down.
    Tga plain = smallTrueColour();
    // Two indices give a width of 2, the same as the true-colour picture, so one check serves
    // both.
    const Tga indices = mapped(24, {10, 20, 30, 40, 50, 60}, 0, 2, {1, 0});
    for (const Bytes& file : {plain.build(), indices.build()}) {
        Image image;
        ASSERT_TRUE(image.Decode(file.data(), file.size(), 0));
        EXPECT_EQ(2u, image.GetWidth());
    }
}

}  // namespace
