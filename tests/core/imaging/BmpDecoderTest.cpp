/*
 * Builds BMP files in memory and checks what DecodeBmp makes of them: palette and true-colour
 * pixels, bit masks, run-length streams, refused headers and damaged data. A test sets the header
 * fields it cares about, adds palette and pixel bytes, and passes the result of build() to the
 * decoder. The pixel bytes are laid out by the test in file order, bottom row first unless the
 * height is negative, with their padding included. Expected pictures are written top row first, so
 * the row order is checked along with the values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "DecoderTestSupport.h"

namespace {

using namespace decoder_test;
using imaging::DecodeBmp;


// The fields of a BMP file, written as they stand even where they contradict each other or the
// data, so that a test can also describe a broken file.
struct Bmp {
    std::uint32_t infoSize = 40;
    std::int32_t width = 1, height = 1;
    unsigned planes = 1, bpp = 24;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::uint32_t headerMasks[4] = {};  // written into headers of 52 bytes and more
    Bytes afterHeader;                  // bitfield masks after a 40-byte header
    Bytes palette, pixels;
    // Wider than the 32-bit field in the file, so that -1 can mean "not set" without taking away a
    // value that could be written.
    std::int64_t offset = -1;  // the pixel offset to write instead of the true one

    Bytes build() const {
        // The file header takes 14 bytes. With a 40-byte info header and 256 palette entries of
        // four bytes the pixels start at 14 + 40 + 1024 = 1078.
        const auto trueOffset = static_cast<std::uint32_t>(14 + infoSize + afterHeader.size() + palette.size());
        Bytes f = {'B', 'M'};
        put32(f, static_cast<std::uint32_t>(trueOffset + pixels.size()));
        put32(f, 0);
        put32(f, offset >= 0 ? static_cast<std::uint32_t>(offset) : trueOffset);
        put32(f, infoSize);
        // The 12-byte header has 16-bit sizes and ends after the bit depth, so compression,
        // colorsUsed and headerMasks are not written for it.
        if (infoSize == 12) {
            put16(f, static_cast<unsigned>(width));
            put16(f, static_cast<unsigned>(height));
            put16(f, planes);
            put16(f, bpp);
        } else {
            put32(f, static_cast<std::uint32_t>(width));
            // A negative height keeps its two's complement bits: -3 is written as 0xFFFFFFFD and
            // marks a top-down picture.
            put32(f, static_cast<std::uint32_t>(height));
            put16(f, planes);
            put16(f, bpp);
            put32(f, compression);
            put32(f, static_cast<std::uint32_t>(pixels.size()));
            put32(f, 2835);
            put32(f, 2835);
            put32(f, colorsUsed);
            put32(f, 0);
            // The fields so far end at byte 54. Only masks that fit the header are written: none
            // for 40 bytes, three for 52 and four from 56 on.
            for (int i = 0; i < 4 && f.size() + 4 <= 14 + infoSize; ++i) put32(f, headerMasks[i]);
            // Fills the rest of the longer headers with zeros, so that the palette or the pixels
            // start exactly at trueOffset.
            f.resize(14 + infoSize, 0);
        }
        append(f, afterHeader);
        append(f, palette);
        append(f, pixels);
        return f;
    }
};

TEST(BmpDecoder, PaletteImagesKeepTheirDepthIndicesAndPalette) {
    struct Case {
        std::uint32_t infoSize;
        unsigned bpp;
        bool topDown;
        std::uint32_t colorsUsed;
    } cases[] = {
        {40, 1, false, 0}, {40, 4, false, 0}, {40, 8, false, 0}, {40, 4, true, 0},  {40, 8, false, 5},
        {12, 1, false, 0}, {12, 4, false, 0}, {12, 8, false, 0}, {124, 8, true, 0},
    };
    for (const Case& c : cases) {
        const std::string label = "header " + std::to_string(c.infoSize) + ", " + std::to_string(c.bpp) + " bits" +
                                  (c.topDown ? ", top-down" : "") + ", colours used " + std::to_string(c.colorsUsed);
        // The grid below takes its indices modulo this count so that one pattern fits each depth:
        // at 1 bit, 2 becomes 0 and 3 becomes 1.
        const int colours = 1 << c.bpp;
        // Five columns make every depth's rows end inside a byte or word.
        const Grid grid = {{0, 1, 2 % colours, 3 % colours, (colours - 1) % 5},
                           {1, 0, 1, 0, 1},
                           {colours - 1, 0, 0, 1, 4 % colours}};
        Bmp bmp;
        bmp.infoSize = c.infoSize;
        bmp.width = 5;
        bmp.height = c.topDown ? -3 : 3;
        bmp.bpp = c.bpp;
        bmp.colorsUsed = c.colorsUsed;
        // A count of 0 in the header stands for the full palette of the depth, 16 entries at 4
        // bits for example.
        const std::size_t stored = c.colorsUsed ? c.colorsUsed : std::size_t(colours);
        // Palette entries take three bytes after a 12-byte header and four after the others.
        bmp.palette = paletteBytes(stored, c.infoSize == 12 ? 3 : 4);
        // Rows are padded to four bytes: five pixels take one byte and three of padding at 1 bit,
        // three and one at 4 bits, five and three at 8 bits.
        bmp.pixels = packRows(grid, c.bpp, !c.topDown, 4);

        Image image;
        ASSERT_TRUE(decode(DecodeBmp, bmp.build(), image)) << label;
        EXPECT_EQ(int(c.bpp), image.GetBpp()) << label;
        // The decoded palette has the full size of the depth even if the file stores fewer
        // entries; with five colours used, entries 5 to 255 are expected black.
        ASSERT_EQ(std::size_t(colours), image.palette().size()) << label;
        for (std::size_t i = 0; i < image.palette().size(); ++i)
            EXPECT_EQ(i < stored ? paletteColour(i) : RGBQuad{}, image.palette()[i]) << label << ", entry " << i;
        expectIndices(image, grid, label);
    }

    // The first pixel of a 4-bit row is the high nibble of the first byte.
    Bmp nibbles;
    nibbles.width = 3;
    nibbles.bpp = 4;
    nibbles.palette = paletteBytes(16, 4);
    // Three pixels need a byte and a half. The low nibble of 0x30 and the two zero bytes are
    // padding.
    nibbles.pixels = {0x12, 0x30, 0, 0};
    Image image;
    ASSERT_TRUE(decode(DecodeBmp, nibbles.build(), image));
    expectIndices(image, {{1, 2, 3}}, "nibble order");
}

TEST(BmpDecoder, TrueColourRowsComeOutTopFirstFromEitherOrder) {
    // 3 x 2 at 24 bits: nine bytes of pixels and three of padding a row.
    const Bytes top = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};
    const Bytes bottom = {10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    // Both files describe the same picture, so the same expectations hold for either order.
    for (bool topDown : {false, true}) {
        Bmp bmp;
        bmp.width = 3;
        bmp.height = topDown ? -2 : 2;
        bmp.pixels = topDown ? top : bottom;
        append(bmp.pixels, topDown ? bottom : top);
        Image image;
        ASSERT_TRUE(decode(DecodeBmp, bmp.build(), image)) << topDown;
        ASSERT_EQ(24, image.GetBpp());
        // The file stores blue, green, red: the bytes 1, 2, 3 are the colour rgb(3, 2, 1).
        EXPECT_EQ(rgb(3, 2, 1), image.GetPixelColor(0, 0)) << topDown;
        EXPECT_EQ(rgb(9, 8, 7), image.GetPixelColor(2, 0)) << topDown;
        EXPECT_EQ(rgb(12, 11, 10), image.GetPixelColor(0, 1)) << topDown;
        EXPECT_EQ(rgb(18, 17, 16), image.GetPixelColor(2, 1)) << topDown;
        EXPECT_FALSE(image.hasAlpha());
    }
}

// One row of 16- or 32-bit pixels, decoded and compared with the colours and
// alpha the masks should give; an empty alpha list means no alpha plane.
struct MaskCase {
    const char* name;
    std::uint32_t infoSize;
    unsigned bpp;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;  // after a 40-byte header, else in it
    std::vector<std::uint32_t> pixels;
    std::vector<RGBQuad> colours;
    std::vector<int> alpha;
};

void runMaskCase(const MaskCase& c) {
    Bmp bmp;
    bmp.infoSize = c.infoSize;
    bmp.width = static_cast<std::int32_t>(c.pixels.size());
    bmp.bpp = c.bpp;
    bmp.compression = c.compression;
    // Masks come in the order red, green, blue, alpha. After a 40-byte header they lie between
    // header and pixels, so three masks move the pixels to 14 + 40 + 12 = 66.
    for (std::size_t i = 0; i < c.masks.size(); ++i) {
        if (c.infoSize == 40)
            put32(bmp.afterHeader, c.masks[i]);
        else
            bmp.headerMasks[i] = c.masks[i];
    }
    // Rows end on a multiple of four bytes: five 16-bit pixels make ten bytes, and the loop below
    // adds two.
    for (std::uint32_t p : c.pixels) c.bpp == 16 ? put16(bmp.pixels, p) : put32(bmp.pixels, p);
    while (bmp.pixels.size() % 4) put8(bmp.pixels, 0);

    Image image;
    ASSERT_TRUE(decode(DecodeBmp, bmp.build(), image)) << c.name;
    // Masked pixels come out as 24-bit colour, with any alpha in a plane of its own.
    EXPECT_EQ(24, image.GetBpp()) << c.name;
    for (std::size_t x = 0; x < c.colours.size(); ++x)
        EXPECT_EQ(c.colours[x], image.GetPixelColor(long(x), 0)) << c.name << ", pixel " << x;
    ASSERT_EQ(!c.alpha.empty(), image.hasAlpha()) << c.name;
    for (std::size_t x = 0; x < c.alpha.size(); ++x) EXPECT_EQ(c.alpha[x], image.alphaRow(0)[x]) << c.name << ", " << x;
}

TEST(BmpDecoder, SixteenBitPixelsFollowTheirMasks) {
    const std::vector<std::uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    // Narrow channels are stretched to the full range, so their highest value gives 255. In 0x4210
    // each 5-bit channel is 16 of 31 and gives 132; in 0x0400 the 6-bit green is 32 of 63 and
    // gives 130; a 4-bit alpha of 8 gives 136.
    const MaskCase cases[] = {
        // Without masks the pixels are 5-5-5 and the top bit is unused.
        {"default 5-5-5", 40, 16, 0, {}, {0x7C00, 0x03E0, 0x001F, 0x4210, 0x8000},
         {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(132, 132, 132), rgb(0, 0, 0)}, {}},
        {"5-6-5 after the header", 40, 16, 3, masks565, {0xF800, 0x07E0, 0x0400, 0x001F},
         {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 130, 0), rgb(0, 0, 255)}, {}},
        {"5-6-5 in a 52-byte header", 52, 16, 3, masks565, {0xF800, 0x0400, 0x0010},
         {rgb(255, 0, 0), rgb(0, 130, 0), rgb(0, 0, 132)}, {}},
        {"4-4-4-4 with alpha", 56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0xF00F, 0x8F00, 0x0000},
         {rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 0, 0)}, {255, 136, 0}},
    };
    for (const MaskCase& c : cases) runMaskCase(c);
}

TEST(BmpDecoder, ThirtyTwoBitPixelsTakeAlphaOnlyFromAnAlphaMask) {
    const std::vector<std::uint32_t> rgba = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // An alpha of 0 counts only if some other pixel has a different one; if all are 0 the picture
    // is taken as opaque. In the 10-10-10 case green is 0x155, whose top eight bits are 0x55, and
    // blue is 3, whose top eight bits are 0.
    const MaskCase cases[] = {
        {"plain pixels ignore their fourth byte", 40, 32, 0, {}, {0x55123456, 0xFF000000},
         {rgb(0x12, 0x34, 0x56), rgb(0, 0, 0)}, {}},
        {"alpha mask in a 124-byte header", 124, 32, 3, rgba, {0x00102030, 0x80102030, 0xFFFFFFFF},
         {rgb(0x10, 0x20, 0x30), rgb(0x10, 0x20, 0x30), rgb(255, 255, 255)}, {0, 128, 255}},
        {"an alpha mask with all alpha 0 is opaque", 124, 32, 3, rgba, {0x00102030, 0x00FFFFFF},
         {rgb(0x10, 0x20, 0x30), rgb(255, 255, 255)}, {}},
        {"alpha bitfields after a 40-byte header", 40, 32, 6, rgba, {0x40000000, 0xC0ABCDEF},
         {rgb(0, 0, 0), rgb(0xAB, 0xCD, 0xEF)}, {0x40, 0xC0}},
        {"alpha mask of a 108-byte header with plain pixels", 108, 32, 0, {0, 0, 0, 0xFF000000}, {0x7F010203},
         {rgb(1, 2, 3)}, {0x7F}},
        // Channels wider than eight bits keep their top eight.
        {"10-10-10", 40, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FF00000 | (0x155u << 10) | 0x003},
         {rgb(255, 0x55, 0)}, {}},
    };
    for (const MaskCase& c : cases) runMaskCase(c);
}

TEST(BmpDecoder, RunLengthStreamsAreClippedAndMayEndEarly) {
    // A stream is made of pairs: a count and a value to repeat. After a count of 0, the second
    // byte is 0 for the end of the line, 1 for the end of the picture, 2 for a delta with its x
    // and y steps, and from 3 on the length of an absolute run.
    struct Case {
        const char* name;
        unsigned bpp;
        std::int32_t width, height;
        Bytes stream;
        // Top line first, while a stream with a positive height starts at the bottom. The delta of
        // 1 and 2 therefore leads from the bottom left to the second pixel of the top line.
        Grid expected;
    } cases[] = {
        {"8-bit runs, absolute run, delta and a run past the edge",
         8, 4, 3,
         {3, 5, 1, 7, 0, 0,                 // bottom line: 5 5 5 7
          0, 3, 1, 2, 3, 0, 0, 0,           // absolute 1 2 3, padded to a word
          0, 2, 2, 0, 1, 9, 5, 4, 0, 1},    // delta to x 2, 9, then 4 cut at the edge
         {{0, 0, 9, 4}, {1, 2, 3, 0}, {5, 5, 5, 7}}},
        {"4-bit runs alternate nibbles; odd absolute runs pad to a word",
         4, 5, 2,
         {5, 0x12, 0, 0,                     // 1 2 1 2 1
          0, 5, 0x34, 0x56, 0x70, 0, 0, 1},  // absolute 3 4 5 6 7 in three bytes and one of padding
         {{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}},
        {"a delta can move down several lines",
         8, 2, 3,
         {0, 2, 1, 2, 1, 6, 0, 1},
         {{0, 6}, {0, 0}, {0, 0}}},
        {"a stream without its end mark leaves the rest at index 0",
         8, 3, 2,
         {2, 4, 0, 0, 1},
         {{0, 0, 0}, {4, 4, 0}}},
        {"an absolute run cut off by the end of the file keeps what it has",
         8, 3, 1,
         {0, 5, 8, 9},
         {{8, 9, 0}}},
        {"lines past the top are dropped",
         8, 1, 1,
         {1, 3, 0, 0, 1, 4, 0, 0, 1, 5},
         {{3}}},
        {"top-down streams start at the top",
         8, 2, -2,
         {2, 1, 0, 0, 2, 2, 0, 1},
         {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Bmp bmp;
        bmp.bpp = c.bpp;
        // Compression 1 is the run-length form for 8 bits and 2 the one for 4 bits; other pairings
        // are refused, as a later test checks.
        bmp.compression = c.bpp == 8 ? 1 : 2;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.palette = paletteBytes(std::size_t(1) << c.bpp, 4);
        bmp.pixels = c.stream;
        Image image;
        ASSERT_TRUE(decode(DecodeBmp, bmp.build(), image)) << c.name;
        EXPECT_EQ(int(c.bpp), image.GetBpp()) << c.name;
        expectIndices(image, c.expected, c.name);
    }
}

// A valid 3 x 2 picture for other tests to alter. Its pixel data is eight bytes, 4 5 6 and then 1
// 2 3, each row with one byte of padding.
Bmp smallEightBit() {
    Bmp bmp;
    bmp.width = 3;
    bmp.height = 2;
    bmp.bpp = 8;
    bmp.palette = paletteBytes(256, 4);
    bmp.pixels = packRows({{1, 2, 3}, {4, 5, 6}}, 8, true, 4);
    return bmp;
}

TEST(BmpDecoder, RefusesHeadersThatDoNotFitTheFile) {
    // The size cases start from eight bytes of pixels: cut to four, only the bottom row is left;
    // cut to six, the top row has two of its three pixels. The height of INT32_MIN matters because
    // its positive counterpart does not fit 32 bits.
    struct Case {
        const char* name;
        std::function<void(Bmp&)> change;
    } cases[] = {
        {"two planes", [](Bmp& b) { b.planes = 2; }},
        {"zero width", [](Bmp& b) { b.width = 0; }},
        {"negative width", [](Bmp& b) { b.width = -3; }},
        {"zero height", [](Bmp& b) { b.height = 0; }},
        {"height of INT32_MIN", [](Bmp& b) { b.height = INT32_MIN; }},
        {"7 bits", [](Bmp& b) { b.bpp = 7; }},
        {"embedded JPEG", [](Bmp& b) { b.compression = 4; }},
        {"8-bit runs at 4 bits", [](Bmp& b) { b.bpp = 4; b.compression = 1; }},
        {"4-bit runs at 8 bits", [](Bmp& b) { b.compression = 2; }},
        {"bitfields at 24 bits", [](Bmp& b) { b.bpp = 24; b.palette.clear(); b.compression = 3; }},
        {"unknown header size", [](Bmp& b) { b.infoSize = 64; }},
        {"pixel offset at the end of the file", [](Bmp& b) { b.offset = static_cast<std::int64_t>(b.build().size()); }},
        {"pixel offset inside the header", [](Bmp& b) { b.offset = 30; }},
        {"a row missing", [](Bmp& b) { b.pixels.resize(4); }},
        {"a pixel of the last row missing", [](Bmp& b) { b.pixels.resize(6); }},
        {"more rows than the data holds", [](Bmp& b) { b.height = 200000; }},
        {"rows wider than the data", [](Bmp& b) { b.width = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        // Each case alters a fresh copy, so the changes do not add up.
        Bmp bmp = smallEightBit();
        c.change(bmp);
        Image image;
        EXPECT_FALSE(decode(DecodeBmp, bmp.build(), image)) << c.name;
        // A refused file must also leave no half-built picture behind.
        EXPECT_FALSE(image.IsValid()) << c.name;
    }

    Bytes wrongSignature = smallEightBit().build();
    wrongSignature[1] = 'A';
    Image image;
    EXPECT_FALSE(decode(DecodeBmp, wrongSignature, image));
}

TEST(BmpDecoder, ClampsPaletteCountsInsteadOfReadingPixelsAsColours) {
    // More colours than the depth allows: the extra ones are never read.
    Bmp many = smallEightBit();
    // The file still stores 256 entries, so the pixels start at 1078. Reading 1000 entries would
    // run on into them.
    many.colorsUsed = 1000;
    Image image;
    ASSERT_TRUE(decode(DecodeBmp, many.build(), image));
    ASSERT_EQ(256u, image.palette().size());
    EXPECT_EQ(paletteColour(255), image.palette()[255]);
    expectIndices(image, {{1, 2, 3}, {4, 5, 6}}, "too many colours");

    // A full palette claimed, but the pixels start after two entries: the
    // others are black rather than pixel bytes.
    Bmp few = smallEightBit();
    // The pixels now start at 14 + 40 + 8 = 62, which leaves room for two entries whatever
    // colorsUsed claims. Indices from 2 on stay as they are, though their colours are black.
    few.palette = paletteBytes(2, 4);
    few.colorsUsed = 256;
    ASSERT_TRUE(decode(DecodeBmp, few.build(), image));
    EXPECT_EQ(paletteColour(1), image.palette()[1]);
    EXPECT_EQ(RGBQuad{}, image.palette()[2]);
    expectIndices(image, {{1, 2, 3}, {4, 5, 6}}, "too few colours");
}

TEST(BmpDecoder, HugeRunLengthPictureFailsOnTheSizeCap) {
    // 60000 x 60000 at 8 bits is more than Image::maxPixelBytes allows.
    Bmp bmp;
    // One byte a pixel makes 3,600,000,000 bytes. A run-length stream may rightly be much shorter
    // than its picture, so the short data is no reason to refuse it and the cap has to.
    bmp.width = bmp.height = 60000;
    bmp.bpp = 8;
    bmp.compression = 1;
    bmp.palette = paletteBytes(256, 4);
    bmp.pixels = {4, 1, 0, 0, 4, 2, 0, 0, 0, 1};
    Image image;
    EXPECT_FALSE(decode(DecodeBmp, bmp.build(), image));
}

TEST(BmpDecoder, TruncatedAndDamagedFiles) {
    Bmp eightBit = smallEightBit();  // rows of 3 bytes and one of padding
    Bmp v5;
    v5.infoSize = 124;
    v5.width = 2;
    v5.height = -2;
    v5.bpp = 32;
    v5.compression = 3;
    v5.headerMasks[0] = 0xFF0000;
    v5.headerMasks[1] = 0xFF00;
    v5.headerMasks[2] = 0xFF;
    v5.headerMasks[3] = 0xFF000000;
    // Two rows of two pixels, each with a different alpha in its top byte. At four bytes a pixel
    // the rows need no padding.
    for (std::uint32_t p : {0x80112233u, 0xFF445566u, 0x00778899u, 0x10AABBCCu}) put32(v5.pixels, p);
    // Keeps the default of 24 bits and so has no palette. Each row is six bytes of pixels and two
    // of padding.
    Bmp core;
    core.infoSize = 12;
    core.width = 2;
    core.height = 2;
    core.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    Bmp rle4;
    rle4.bpp = 4;
    rle4.compression = 2;
    rle4.width = 5;
    rle4.height = 2;
    rle4.palette = paletteBytes(16, 4);
    rle4.pixels = {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};

    struct Case {
        const char* name;
        Bytes file;
        // The length of the shortest beginning of the file that must decode. It leaves out the
        // last row's padding, one byte for the 8-bit file and two for the 12-byte header; the
        // 32-bit file has none and must be complete.
        std::size_t firstLoading;
    } cases[] = {
        // Uncompressed files load once the last row has its pixels, even
        // without its padding; run-length files once any data is there.
        {"8 bits", eightBit.build(), eightBit.build().size() - 1},
        {"32 bits, 124-byte header", v5.build(), v5.build().size()},
        {"12-byte header", core.build(), core.build().size() - 2},
        {"4-bit runs", rle4.build(), rle4.build().size() - rle4.pixels.size() + 1},
    };
    for (const Case& c : cases) {
        expectPrefixes(DecodeBmp, c.file, c.firstLoading, c.name);
        expectMutationsSafe(DecodeBmp, c.file, c.name);
    }
}

}  // namespace
