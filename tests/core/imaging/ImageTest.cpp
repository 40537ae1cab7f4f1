// The kit's own pixel operations.

#include <gtest/gtest.h>

#include "core/imaging/Image.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

// Takes red first but fills the struct blue first. Values are cut to a byte, so callers keep them
// within 0 to 255.
RGBQuad rgb(int r, int g, int b) {
    return RGBQuad{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
}

// Sets each pixel to f(x, y). The parameter is a plain function pointer, so the lambdas passed in
// cannot capture anything. A failed Create is reported with EXPECT because ASSERT cannot be used
// in a function that returns a value.
Image filled(std::uint32_t w, std::uint32_t h, int bpp, RGBQuad (*f)(std::uint32_t, std::uint32_t)) {
    Image im;
    EXPECT_TRUE(im.Create(w, h, bpp));
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) im.SetPixelColor(x, y, f(x, y));
    return im;
}

TEST(Image, PixelsOutsideReadAsTheFirstAndWritesAreIgnored) {
    Image im = filled(3, 2, 24, [](std::uint32_t x, std::uint32_t y) { return rgb(10 * x, 20 * y, 7); });
    EXPECT_EQ(rgb(0, 0, 7), im.GetPixelColor(-1, 0));
    // Column 3 is one past the last; the read gives pixel (0, 0), not the nearest edge pixel,
    // which would be rgb(20, 20, 7).
    EXPECT_EQ(rgb(0, 0, 7), im.GetPixelColor(3, 1));
    im.SetPixelColor(5, 5, rgb(1, 2, 3));
    im.SetPixelColor(-1, 0, rgb(1, 2, 3));
    EXPECT_EQ(rgb(20, 20, 7), im.GetPixelColor(2, 1));
    EXPECT_FALSE(Image().Create(0, 5, 24));
    // The product is 4,900,000,000, which does not fit in 32 bits and would wrap to 605,032,704,
    // so the size check needs wider arithmetic.
    EXPECT_FALSE(Image().Create(70000, 70000, 24));  // more than an image may hold
    EXPECT_FALSE(Image().Create(5, 5, 16));
}

TEST(Image, PaletteWritesStoreTheNearestEntry) {
    for (int bpp : {1, 4, 8}) {
        Image im;
        ASSERT_TRUE(im.Create(9, 3, bpp));
        im.palette()[0] = rgb(0, 0, 0);
        im.palette()[1] = rgb(250, 10, 10);
        // By squared distance this colour is 2500 + 900 + 400 = 3800 from entry 1 and 42500 from
        // black, so entry 1 is stored and reads back as its own colour, not the one written.
        im.SetPixelColor(8, 2, rgb(200, 40, 30));
        EXPECT_EQ(1, im.GetPixelIndex(8, 2)) << bpp;
        EXPECT_EQ(rgb(250, 10, 10), im.GetPixelColor(8, 2)) << bpp;
        EXPECT_EQ(0, im.GetPixelIndex(7, 2)) << bpp;  // neighbours in the same byte untouched
    }
}

// The operations build on each other, so each expectation depends on those before it. Pixel (0, 0)
// gets column 2 from Mirror, then row 1 from Flip, and Negative turns (200, 100, 255) into (55,
// 155, 0).
TEST(Image, MirrorFlipNegativeAndGrey) {
    Image im = filled(3, 2, 24, [](std::uint32_t x, std::uint32_t y) { return rgb(x * 100, y * 100, 255); });
    im.Mirror();
    EXPECT_EQ(rgb(200, 0, 255), im.GetPixelColor(0, 0));
    im.Flip();
    EXPECT_EQ(rgb(200, 100, 255), im.GetPixelColor(0, 0));
    im.Negative();
    EXPECT_EQ(rgb(55, 155, 0), im.GetPixelColor(0, 0));
    im.GrayScale();
    ASSERT_EQ(8, im.GetBpp());
    // 0.299 * 55 + 0.587 * 155 + 0.114 * 0 = 107.43
    EXPECT_EQ(rgb(107, 107, 107), im.GetPixelColor(0, 0));
    Image white = filled(1, 1, 24, [](std::uint32_t, std::uint32_t) { return rgb(255, 255, 255); });
    white.GrayScale();
    // The three weights add up to 1, so white must stay 255 and not be rounded down to 254.
    EXPECT_EQ(255, white.GetPixelIndex(0, 0));
    // A palette image's negative inverts the palette.
    Image pal;
    pal.Create(2, 1, 1);
    pal.palette()[1] = rgb(10, 20, 30);
    pal.SetPixelIndex(1, 0, 1);
    pal.Negative();
    EXPECT_EQ(rgb(245, 235, 225), pal.GetPixelColor(1, 0));
}

TEST(Image, DitherPatterns) {
    // Level 128 everywhere: error diffusion alternates, the ordered pattern
    // turns exactly half the Bayer cells white.
    Image fs = filled(4, 4, 24, [](std::uint32_t, std::uint32_t) { return rgb(128, 128, 128); });
    // 0 selects error diffusion and 1, used below, the ordered pattern. Both turn the image into a
    // 1-bit one with black at index 0 and white at 1.
    fs.Dither(0);
    ASSERT_EQ(1, fs.GetBpp());
    EXPECT_EQ(rgb(0, 0, 0), fs.palette()[0]);
    EXPECT_EQ(rgb(255, 255, 255), fs.palette()[1]);
    std::string firstRow;
    // The first pixel turns black and hands its error on, which lifts the next one to white, and
    // so on along the row.
    for (int x = 0; x < 4; ++x) firstRow += char('0' + fs.GetPixelIndex(x, 0));
    EXPECT_EQ("0101", firstRow);
    Image ordered = filled(4, 4, 24, [](std::uint32_t, std::uint32_t) { return rgb(128, 128, 128); });
    ordered.Dither(1);
    int white = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white += ordered.GetPixelIndex(x, y);
    EXPECT_EQ(8, white);
    for (int level : {0, 255}) {
        Image flat;
        // No palette is set, so this relies on what Create gives an 8-bit image: index 0 has to
        // dither as black and 255 as white. No cell of the pattern may tip either extreme.
        flat.Create(4, 4, 8);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) flat.SetPixelIndex(x, y, static_cast<std::uint8_t>(level));
        flat.Dither(1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(level ? 1 : 0, flat.GetPixelIndex(x, y));
    }
}

TEST(Image, BoxBlurRepeatsTheEdgeAndSnapsPaletteImages) {
    static const long ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    Image im = filled(3, 1, 24, [](std::uint32_t x, std::uint32_t) { return rgb(x == 2 ? 90 : 0, 0, 0); });
    // A 3 x 3 kernel of ones divided by 9. The image has a single row, so all three kernel rows
    // read it, hence the factor 3 below.
    im.Filter(ones, 3, 9, 0);
    // Edge rows repeat: (0 + 0 + 90) * 3 / 9 = 30 in the middle, 60 at the right.
    EXPECT_EQ(rgb(0, 0, 0), im.GetPixelColor(0, 0));
    EXPECT_EQ(rgb(30, 0, 0), im.GetPixelColor(1, 0));
    // The right neighbour repeats the edge pixel: (0 + 90 + 90) * 3 / 9 = 60.
    EXPECT_EQ(rgb(60, 0, 0), im.GetPixelColor(2, 0));
    Image bw;
    bw.Create(3, 1, 1);
    bw.palette() = {rgb(0, 0, 0), rgb(255, 255, 255)};
    bw.SetPixelIndex(2, 0, 1);
    // White at the right edge gives (0 + 255 + 255) * 3 / 9 = 170 there and 255 * 3 / 9 = 85 in
    // the middle; each result is then matched to a palette entry.
    bw.Filter(ones, 3, 9, 0);
    // 170 is nearer white, 85 nearer black.
    EXPECT_EQ(0, bw.GetPixelIndex(1, 0));
    EXPECT_EQ(1, bw.GetPixelIndex(2, 0));
}

TEST(Image, Draw2StretchesByNearestNeighbourAndClips) {
    Image src = filled(3, 2, 24, [](std::uint32_t x, std::uint32_t y) { return rgb(x * 50 + 10, y * 100 + 5, 1); });
    Image canvas;
    canvas.Create(8, 4, 24);
    // Drawn 7 wide from x = -2: destination column i takes source column
    // floor(i * 3 / 7).
    src.Draw2(canvas, -2, 0, 7, 4);
    // Canvas column x is destination column i = x + 2. For i = 4, floor(12 / 7) = 1; for i = 5,
    // floor(15 / 7) = 2.
    const int expectCol[] = {0, 1, 1, 2, 2};  // i = 2..6
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(rgb(expectCol[x] * 50 + 10, 5, 1), canvas.GetPixelColor(x, 0)) << x;
        // Rows stretch the same way: row 3 of 4 takes source row floor(3 * 2 / 4) = 1, whose green
        // is 105.
        EXPECT_EQ(rgb(expectCol[x] * 50 + 10, 105, 1), canvas.GetPixelColor(x, 3)) << x;
    }
    // The drawing ends before column -2 + 7 = 5, which keeps the black of a new canvas.
    EXPECT_EQ(rgb(0, 0, 0), canvas.GetPixelColor(5, 0));
    src.Draw2(canvas, 100, 100, 5, 5);  // wholly off the canvas
}

TEST(Image, Draw2LeavesTransparentPixelsAndBlendsPartialAlpha) {
    Image src = filled(3, 1, 24, [](std::uint32_t, std::uint32_t) { return rgb(200, 100, 0); });
    // Pixel 2 is left as AlphaCreate made it and must draw at full strength, so new alpha has to
    // start opaque.
    ASSERT_TRUE(src.AlphaCreate());
    src.alphaRow(0)[0] = 0;
    src.alphaRow(0)[1] = 128;
    Image canvas;
    canvas.Create(3, 1, 24);
    src.Draw2(canvas, 0, 0, 3, 1);
    EXPECT_EQ(rgb(0, 0, 0), canvas.GetPixelColor(0, 0));
    // The canvas is black and adds nothing; integer division gives 100 and 50.
    EXPECT_EQ(rgb(200 * 128 / 255, 100 * 128 / 255, 0), canvas.GetPixelColor(1, 0));
    EXPECT_EQ(rgb(200, 100, 0), canvas.GetPixelColor(2, 0));
}

TEST(Image, BmpKeepsDepthAndPalette) {
    Image pal;
    pal.Create(5, 2, 4);
    pal.palette()[3] = rgb(1, 2, 3);
    pal.SetPixelIndex(4, 1, 3);
    std::string bmp = pal.EncodeBmp();
    // Headers take 54 bytes and the 16 palette entries 64. Five 4-bit pixels need 3 bytes, padded
    // to 4, for each of two rows: 126 in all.
    ASSERT_EQ(54u + 16 * 4 + 2 * 4, bmp.size());
    // Byte 28 is the low byte of the bit count, 14 bytes into the header that follows the 14-byte
    // file header.
    EXPECT_EQ(4, bmp[28]);
    // Entries are blue, green, red, 0. The explicit length keeps the final zero byte, where a
    // plain string literal would stop.
    EXPECT_EQ(std::string("\x03\x02\x01\x00", 4), bmp.substr(54 + 3 * 4, 4));
    // Bottom row first: pixel (4, 1) is the high nibble of byte 2 of the
    // first stored row.
    EXPECT_EQ(0x30, bmp[54 + 64 + 2] & 0xF0);
}

}  // namespace
