#include <gtest/gtest.h>

#include <functional>

#include "DecoderTestSupport.h"

namespace {

using namespace decoder_test;
using imaging::DecodePcx;

// Run-length encodes a whole stream of scanlines at once, so runs cross
// plane and line boundaries wherever the bytes repeat.
Bytes encodeRuns(const Bytes& raw) {
    Bytes out;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t n = 1;
        while (i + n < raw.size() && raw[i + n] == raw[i] && n < 63) ++n;
        if (n > 1 || raw[i] >= 0xC0) put8(out, 0xC0 | unsigned(n));
        put8(out, raw[i]);
        i += n;
    }
    return out;
}

struct Pcx {
    unsigned manufacturer = 10, version = 5, encoding = 1, bits = 8, planes = 1;
    unsigned xmin = 0, ymin = 0, width = 1, height = 1, bytesPerLine = 2;
    Bytes headerPalette = Bytes(48, 0);
    Bytes scanlines;  // decoded bytes, encoded by build() unless stream is set
    Bytes stream;
    Bytes tail;  // after the image data

    Bytes data() const { return !stream.empty() ? stream : encoding ? encodeRuns(scanlines) : scanlines; }

    Bytes build() const {
        Bytes f = {std::uint8_t(manufacturer), std::uint8_t(version), std::uint8_t(encoding), std::uint8_t(bits)};
        put16(f, xmin);
        put16(f, ymin);
        put16(f, xmin + width - 1);
        put16(f, ymin + height - 1);
        put16(f, 72);
        put16(f, 72);
        append(f, headerPalette);
        put8(f, 0);
        put8(f, planes);
        put16(f, bytesPerLine);
        put16(f, 1);
        f.resize(128, 0);
        append(f, data());
        append(f, tail);
        return f;
    }
};

Pcx monochrome() {
    Pcx p;
    p.bits = 1;
    p.width = 10;
    p.height = 2;
    p.headerPalette = Bytes(48, 0x55);  // monochrome pictures must not take colours from here
    p.scanlines = packRows({{1, 0, 1, 1, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 0, 1}}, 1, false, 2);
    return p;
}

// Index i of the 16-colour header palette is red i * 16, green 255 - i * 16,
// blue i; the 256-colour palette at the end is red i, green 255 - i, blue i / 2.
RGBQuad headerColour(unsigned i) { return rgb(std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i)); }
RGBQuad vgaColour(unsigned i) { return rgb(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)); }

Pcx sixteenColours() {
    Pcx p;
    p.bits = 1;
    p.planes = 4;
    p.width = 8;
    p.height = 1;
    p.headerPalette.clear();
    for (unsigned i = 0; i < 16; ++i) {
        const RGBQuad c = headerColour(i);
        append(p.headerPalette, {c.red, c.green, c.blue});
    }
    // Indices 1 2 4 8 15 0 9 6: plane k holds bit k of each.
    p.scanlines = {0x8A, 0, 0x49, 0, 0x29, 0, 0x1A, 0};
    return p;
}

Pcx twoFiftySixColours(bool withPalette) {
    Pcx p;
    p.width = 3;
    p.height = 2;
    p.bytesPerLine = 4;
    p.scanlines = {0, 200, 255, 0xEE, 7, 8, 9, 0xEE};
    if (withPalette) {
        p.tail = {0x0C};
        for (unsigned i = 0; i < 256; ++i) {
            const RGBQuad c = vgaColour(i);
            append(p.tail, {c.red, c.green, c.blue});
        }
    }
    return p;
}

Pcx trueColour() {
    Pcx p;
    p.planes = 3;
    p.width = 2;
    p.height = 2;
    // Each line: red plane, green plane, blue plane.
    p.scanlines = {10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 0xC5, 0xFF};
    return p;
}

TEST(PcxDecoder, DecodesEachLayoutPlainAndEncoded) {
    for (unsigned encoding : {0u, 1u}) {
        const std::string e = encoding ? "encoded" : "plain";
        Image image;

        Pcx mono = monochrome();
        mono.encoding = encoding;
        ASSERT_TRUE(decode(DecodePcx, mono.build(), image)) << e;
        EXPECT_EQ(1, image.GetBpp());
        EXPECT_EQ((std::vector<RGBQuad>{rgb(0, 0, 0), rgb(255, 255, 255)}), image.palette()) << e;
        expectIndices(image, {{1, 0, 1, 1, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 0, 1}}, "monochrome " + e);

        Pcx sixteen = sixteenColours();
        sixteen.encoding = encoding;
        ASSERT_TRUE(decode(DecodePcx, sixteen.build(), image)) << e;
        EXPECT_EQ(4, image.GetBpp());
        expectIndices(image, {{1, 2, 4, 8, 15, 0, 9, 6}}, "16 colours " + e);
        for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(headerColour(i), image.palette()[i]) << e << ", entry " << i;

        Pcx vga = twoFiftySixColours(true);
        vga.encoding = encoding;
        ASSERT_TRUE(decode(DecodePcx, vga.build(), image)) << e;
        EXPECT_EQ(8, image.GetBpp());
        expectIndices(image, {{0, 200, 255}, {7, 8, 9}}, "256 colours " + e);
        for (unsigned i : {0u, 7u, 200u, 255u}) EXPECT_EQ(vgaColour(i), image.palette()[i]) << e << ", entry " << i;

        Pcx rgbPlanes = trueColour();
        rgbPlanes.encoding = encoding;
        ASSERT_TRUE(decode(DecodePcx, rgbPlanes.build(), image)) << e;
        EXPECT_EQ(24, image.GetBpp());
        EXPECT_EQ(rgb(10, 20, 30), image.GetPixelColor(0, 0)) << e;
        EXPECT_EQ(rgb(11, 21, 31), image.GetPixelColor(1, 0)) << e;
        EXPECT_EQ(rgb(40, 50, 0xC5), image.GetPixelColor(0, 1)) << e;
        EXPECT_EQ(rgb(41, 51, 0xFF), image.GetPixelColor(1, 1)) << e;
    }
}

TEST(PcxDecoder, WithoutTheClosingPaletteIndicesAreGrey) {
    Image image;
    ASSERT_TRUE(decode(DecodePcx, twoFiftySixColours(false).build(), image));
    EXPECT_EQ(rgb(200, 200, 200), image.GetPixelColor(1, 0));

    // 769 bytes at the end that do not start with the marker are no palette.
    Pcx unmarked = twoFiftySixColours(true);
    unmarked.tail[0] = 0x0B;
    ASSERT_TRUE(decode(DecodePcx, unmarked.build(), image));
    EXPECT_EQ(rgb(200, 200, 200), image.GetPixelColor(1, 0));
}

TEST(PcxDecoder, RunsCrossPlanesAndLines) {
    Pcx p = trueColour();
    p.width = 2;
    p.stream = {0xC3, 10,   // red 10 10, green 10
                20,         // green 20
                0xC3, 30,   // blue 30 30, then next line's red 30
                40,         // red 40
                0xC9, 50};  // green and blue 50, and five bytes past the last line, ignored
    p.xmin = 100;           // the window, not its position, gives the size
    p.ymin = 7;
    Image image;
    ASSERT_TRUE(decode(DecodePcx, p.build(), image));
    ASSERT_EQ(2u, image.GetWidth());
    ASSERT_EQ(2u, image.GetHeight());
    EXPECT_EQ(rgb(10, 10, 30), image.GetPixelColor(0, 0));
    EXPECT_EQ(rgb(10, 20, 30), image.GetPixelColor(1, 0));
    EXPECT_EQ(rgb(30, 50, 50), image.GetPixelColor(0, 1));
    EXPECT_EQ(rgb(40, 50, 50), image.GetPixelColor(1, 1));
}

// Regression: ImageMagick and netpbm write the odd number of bytes a line of
// an odd width needs, which the decoder used to refuse.
TEST(PcxDecoder, ReadsOddBytesPerLine) {
    for (unsigned encoding : {0u, 1u}) {
        Image image;
        Pcx p = twoFiftySixColours(true);
        p.encoding = encoding;
        p.bytesPerLine = 3;
        p.scanlines = {0, 200, 255, 7, 8, 9};
        ASSERT_TRUE(decode(DecodePcx, p.build(), image)) << encoding;
        EXPECT_EQ(vgaColour(255), image.GetPixelColor(2, 0));
        EXPECT_EQ(vgaColour(7), image.GetPixelColor(0, 1));

        Pcx t = trueColour();
        t.encoding = encoding;
        t.width = 1;
        t.bytesPerLine = 1;
        t.scanlines = {10, 30, 50, 11, 31, 51};
        ASSERT_TRUE(decode(DecodePcx, t.build(), image)) << encoding;
        EXPECT_EQ(rgb(11, 31, 51), image.GetPixelColor(0, 1));

        Pcx m = monochrome();
        m.encoding = encoding;
        m.width = 3;
        m.bytesPerLine = 1;
        m.scanlines = {0xA0, 0x40};
        ASSERT_TRUE(decode(DecodePcx, m.build(), image)) << encoding;
        EXPECT_EQ(rgb(255, 255, 255), image.GetPixelColor(0, 0));
        EXPECT_EQ(rgb(0, 0, 0), image.GetPixelColor(1, 0));
        EXPECT_EQ(rgb(255, 255, 255), image.GetPixelColor(1, 1));
    }
}

// Regression: netpbm's ppmtopcx -packed writes 2 or 4 bits a pixel in one
// plane, indices into the header palette, which the decoder used to refuse.
TEST(PcxDecoder, ReadsPackedIndicesInOnePlane) {
    Image image;
    Pcx p = sixteenColours();
    p.planes = 1;
    p.bits = 4;
    p.width = 3;
    p.bytesPerLine = 2;
    p.scanlines = {0x1F, 0x90};  // indices 1 15 9
    ASSERT_TRUE(decode(DecodePcx, p.build(), image));
    EXPECT_EQ(headerColour(1), image.GetPixelColor(0, 0));
    EXPECT_EQ(headerColour(15), image.GetPixelColor(1, 0));
    EXPECT_EQ(headerColour(9), image.GetPixelColor(2, 0));

    p.bits = 2;
    p.width = 5;
    p.scanlines = {0x1B, 0x80};  // indices 0 1 2 3 2
    ASSERT_TRUE(decode(DecodePcx, p.build(), image));
    for (unsigned x = 0; x < 5; ++x) EXPECT_EQ(headerColour(x < 4 ? x : 2), image.GetPixelColor(x, 0)) << x;

    // Three planes of one bit: eight colours.
    Pcx e = sixteenColours();
    e.planes = 3;
    e.bytesPerLine = 1;
    e.scanlines = {0x8A, 0x49, 0x29};  // plane k holds bit k: indices 1 2 4 0 1 2 4 3
    ASSERT_TRUE(decode(DecodePcx, e.build(), image));
    EXPECT_EQ(headerColour(1), image.GetPixelColor(0, 0));
    EXPECT_EQ(headerColour(2), image.GetPixelColor(1, 0));
}

// Regression: netpbm writes a picture of at most two colours as one bit with
// those colours in the header palette; only a palette whose two entries are
// the same (commonly all zero) stands for black and white.
TEST(PcxDecoder, MonochromeTakesTwoDistinctHeaderColours) {
    Image image;
    Pcx m = monochrome();
    m.headerPalette = Bytes(48, 0);
    m.headerPalette[0] = 0xA0;
    m.headerPalette[1] = 0xB0;
    m.headerPalette[2] = 0xC0;
    ASSERT_TRUE(decode(DecodePcx, m.build(), image));
    EXPECT_EQ((std::vector<RGBQuad>{rgb(0xA0, 0xB0, 0xC0), rgb(0, 0, 0)}), image.palette());
}

TEST(PcxDecoder, RefusesUnknownLayoutsAndShortData) {
    struct Case {
        const char* name;
        std::function<void(Pcx&)> change;
    } cases[] = {
        {"manufacturer 11", [](Pcx& p) { p.manufacturer = 11; }},
        {"version 6", [](Pcx& p) { p.version = 6; }},
        {"encoding 2", [](Pcx& p) { p.encoding = 2; }},
        {"3 bits, 1 plane", [](Pcx& p) { p.bits = 3; }},
        {"2 bits, 2 planes", [](Pcx& p) {
             p.bits = 2;
             p.planes = 2;
         }},
        {"8 bits, 2 planes", [](Pcx& p) { p.planes = 2; }},
        {"8 bits, 4 planes", [](Pcx& p) { p.planes = 4; }},
        {"window inside out", [](Pcx& p) {
             p.xmin = 5;
             p.width = 0;
         }},
        {"lines narrower than the window", [](Pcx& p) { p.width = 5; }},
        {"encoded data a byte short", [](Pcx& p) { p.stream = {0xC7, 1}; }},
        {"encoded data ending in a run marker", [](Pcx& p) { p.stream = {0xC7, 1, 0xC1}; }},
        {"plain data a byte short", [](Pcx& p) {
             p.encoding = 0;
             p.scanlines.pop_back();
         }},
        {"a claim 65000 square over a few bytes", [](Pcx& p) {
             p.width = p.height = p.bytesPerLine = 65000;
             p.stream = {0xFF, 0, 0xFF, 0};
         }},
    };
    for (const Case& c : cases) {
        Pcx p = twoFiftySixColours(false);
        c.change(p);
        Image image;
        EXPECT_FALSE(decode(DecodePcx, p.build(), image)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
}

TEST(PcxDecoder, TruncatedAndDamagedFiles) {
    const Pcx vga = twoFiftySixColours(true);
    Pcx plain = trueColour();
    plain.encoding = 0;
    struct Case {
        const char* name;
        Bytes file;
        std::size_t firstLoading;
    } cases[] = {
        {"monochrome", monochrome().build(), monochrome().build().size()},
        {"16 colours", sixteenColours().build(), sixteenColours().build().size()},
        {"plain 24 bits", plain.build(), plain.build().size()},
        // Cut inside the closing palette, the picture still loads, in grey.
        {"256 colours", vga.build(), 128 + vga.data().size()},
    };
    for (const Case& c : cases) {
        expectPrefixes(DecodePcx, c.file, c.firstLoading, c.name);
        expectMutationsSafe(DecodePcx, c.file, c.name);
    }
}

TEST(PcxDecoder, FoundWithoutAFormatNumber) {
    const Bytes file = trueColour().build();
    Image image;
    ASSERT_TRUE(image.Decode(file.data(), file.size(), 0));
    EXPECT_EQ(24, image.GetBpp());
    EXPECT_EQ(rgb(41, 51, 0xFF), image.GetPixelColor(1, 1));
}

}  // namespace
