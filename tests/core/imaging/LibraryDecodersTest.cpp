// The JPEG, PNG and TIFF decoders, fed with fixtures that the libraries' own
// encoders write in the test, so that every pixel of the source is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "DecoderTestSupport.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "TiffWriter.h"
#include "core/ports/SystemPorts.h"

namespace {

using namespace decoder_test;
using imaging::DecodeJpeg;
using imaging::DecodePng;
using imaging::DecodeTiff;

// Signed ints rather than bytes, so the test formulas and the differences taken from them cannot
// wrap. expectColours looks at r, g and b and ignores a, which is checked through expectAlpha
// instead.
struct Rgba {
    int r, g, b, a;
};

// Changes the largest image for the length of a test.
class MaxPixelBytes {
public:
    // The limit is reached through static functions of Image, so it holds for every image decoded
    // meanwhile. The old value is read in the initializer, before the body overwrites it.
    explicit MaxPixelBytes(std::size_t bytes) : saved_(Image::maxPixelBytes()) { Image::setMaxPixelBytes(bytes); }
    // Runs on every way out of the scope, also when a failed ASSERT returns early, so a lowered
    // limit does not reach the tests that follow. Nested instances restore correctly because they
    // are destroyed in reverse order.
    ~MaxPixelBytes() { Image::setMaxPixelBytes(saved_); }

private:
    std::size_t saved_;
};

// Compares each channel on its own, so tolerance is the largest error of one channel and 0 asks
// for exact bytes. The sizes are asserted first to keep the loop inside the picture. An ASSERT in
// here leaves this helper but not the test that called it.
void expectColours(const Image& image, std::uint32_t width, std::uint32_t height,
                   const std::function<Rgba(std::uint32_t, std::uint32_t)>& expected, int tolerance,
                   const std::string& label) {
    ASSERT_EQ(width, image.GetWidth()) << label;
    ASSERT_EQ(height, image.GetHeight()) << label;
    int wrong = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba e = expected(x, y);
            const RGBQuad c = image.GetPixelColor(x, y);
            const bool close = std::abs(c.red - e.r) <= tolerance && std::abs(c.green - e.g) <= tolerance &&
                               std::abs(c.blue - e.b) <= tolerance;
            // Each wrong pixel is counted, but a message is printed for the first five. With 20
            // wrong pixels there are five messages, and the check after the loop then reports the
            // full 20.
            if (!close && ++wrong <= 5)
                ADD_FAILURE() << label << " at " << x << "," << y << ": " << testing::PrintToString(c)
                              << ", expected rgb(" << e.r << ", " << e.g << ", " << e.b << ")";
        }
    EXPECT_EQ(0, wrong) << label;
}

// The plane is asserted before any alphaRow call. The loops run over the image's own size, so this
// does not notice a picture of the wrong size; the callers check that separately.
void expectAlpha(const Image& image, const std::function<int(std::uint32_t, std::uint32_t)>& expected,
                 const std::string& label) {
    ASSERT_TRUE(image.hasAlpha()) << label;
    int wrong = 0;
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x)
            if (image.alphaRow(y)[x] != expected(x, y) && ++wrong <= 5)
                ADD_FAILURE() << label << " alpha at " << x << "," << y << ": " << int(image.alphaRow(y)[x])
                              << ", expected " << expected(x, y);
    EXPECT_EQ(0, wrong) << label;
}

// The whole decoded picture: rows, palette and alpha plane.
std::string snapshot(const Image& image) {
    // A picture without a plane gives its BMP bytes alone. One with a plane gets width x height
    // more bytes, so two pictures that differ in having a plane do not compare equal. The string
    // holds arbitrary bytes, zeros included, hence the append with an explicit length.
    std::string s = image.EncodeBmp();
    for (std::uint32_t y = 0; image.hasAlpha() && y < image.GetHeight(); ++y)
        s.append(reinterpret_cast<const char*>(image.alphaRow(y)), image.GetWidth());
    return s;
}

// ---- PNG ----------------------------------------------------------------

struct PngPicture : PngLayout {
    // There is no usable default size: each test sets both. Colour type and depth come from
    // PngLayout, and tests that leave them out rely on its defaults.
    std::uint32_t width = 0, height = 0;
    // Samples of each pixel, channel by channel, at the file's depth.
    std::function<std::vector<unsigned>(std::uint32_t, std::uint32_t)> samples;
};

// Packs one row of samples as PNG stores it, most significant bits first. At depth 4 the samples
// 1, 2, 3 need (12 + 7) / 8 = 2 bytes and become 0x12 0x30, the last four bits staying zero. Below
// 8 bits a sample must fit its depth, or its upper bits are ORed into its neighbour.
Bytes packRow(const std::vector<unsigned>& samples, int depth) {
    Bytes row;
    if (depth == 16) {
        // PNG stores 16-bit samples high byte first. encodeTiff does not come this way for 16
        // bits, because libtiff wants the machine's byte order.
        for (unsigned s : samples) append(row, {std::uint8_t(s >> 8), std::uint8_t(s & 0xFF)});
    } else if (depth == 8) {
        for (unsigned s : samples) put8(row, s);
    } else {
        row.assign((samples.size() * depth + 7) / 8, 0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            row[i * depth / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - depth - (i * depth) % 8));
    }
    return row;
}

// Turns the per-pixel samples function into the row callback of WritePng. Samples of one row are
// strung together first and packed afterwards, since below 8 bits several pixels share a byte. The
// function must return as many samples per pixel as the colour type has channels, or the packed
// row has the wrong length for the buffer it is copied into.
Bytes encodePng(const PngPicture& p) {
    return WritePng(p.width, p.height, p, [&](std::uint32_t y, std::uint8_t* row) {
        std::vector<unsigned> line;
        for (std::uint32_t x = 0; x < p.width; ++x) {
            std::vector<unsigned> s = p.samples(x, y);
            line.insert(line.end(), s.begin(), s.end());
        }
        const Bytes packed = packRow(line, p.depth);
        std::copy(packed.begin(), packed.end(), row);
    });
}

// The three channels follow different formulas, so a wrong entry or swapped channels show. Entry 5
// is (200, 105, 36). The formulas fit a byte for up to seven entries; an eighth would wrap its
// red, 7 * 40 = 280.
std::vector<png_color> pngPalette(int count) {
    std::vector<png_color> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(png_color{png_byte(i * 40), png_byte(255 - i * 30), png_byte(i * 7 + 1)});
    return palette;
}

TEST(PngDecoder, PalettePicturesKeepTheirPaletteAndTakeAlphaFromTrns) {
    struct Case {
        int depth, bpp;
    };
    // Depth 2 is the odd one out: the image gets 8 bits per pixel for it, while 1, 4 and 8 stay as
    // they are.
    for (Case c : {Case{1, 1}, Case{2, 8}, Case{4, 4}, Case{8, 8}}) {
        const std::string label = "palette depth " + std::to_string(c.depth);
        // Gives 2, 4, 6 and 6 entries for the depths 1, 2, 4 and 8, so at the two larger depths
        // the file's palette is shorter than its indices could address.
        const int entries = std::min(1 << c.depth, 6);
        // Each row is shifted by two against the one above. With six entries the pixel (5, 1) has
        // index 7 % 6 = 1. With two entries the shift vanishes and all rows are alike.
        auto index = [&](std::uint32_t x, std::uint32_t y) { return int((x + 2 * y) % unsigned(entries)); };
        PngPicture p;
        p.width = 7;  // odd, so that sub-byte rows end inside a byte
        p.height = 3;
        p.colorType = PNG_COLOR_TYPE_PALETTE;
        p.depth = c.depth;
        p.palette = pngPalette(entries);
        // Shorter than the palette: the entries past its end stay opaque.
        p.paletteAlpha = {0, 128};
        p.samples = [&](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{unsigned(index(x, y))}; };

        Image image;
        ASSERT_TRUE(decode(DecodePng, encodePng(p), image)) << label;
        EXPECT_EQ(c.bpp, image.GetBpp()) << label;
        // The image's palette is full length for its own depth, whatever the file holds: a depth 2
        // file with 4 entries gives 256. Asserted, because the loop below indexes into it.
        ASSERT_EQ(std::size_t(1) << c.bpp, image.palette().size()) << label;
        for (int i = 0; i < entries; ++i)
            EXPECT_EQ(rgb(p.palette[i].red, p.palette[i].green, p.palette[i].blue), image.palette()[i]) << label;
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::uint32_t x = 0; x < p.width; ++x)
                EXPECT_EQ(index(x, y), image.GetPixelIndex(x, y)) << label << " at " << x << "," << y;
        expectAlpha(
            image,
            [&](std::uint32_t x, std::uint32_t y) {
                // Indices 0 and 1 take the alphas 0 and 128 from the table, the others are opaque.
                // At depth 1 the table covers the whole palette.
                int i = index(x, y);
                return i < 2 ? p.paletteAlpha[i] : 255;
            },
            label);
    }
}

TEST(PngDecoder, GreyPicturesGetAGreyPalette) {
    struct Case {
        int depth, bpp;
    };
    for (Case c : {Case{1, 1}, Case{2, 8}, Case{4, 4}, Case{8, 8}, Case{16, 8}}) {
        const std::string label = "grey depth " + std::to_string(c.depth);
        // The largest level of the depth: 1, 3, 15, 255 or 65535. It serves both as the mask that
        // keeps level in range and as the divisor that scales it.
        const unsigned max = (1u << c.depth) - 1;
        // Both factors are odd, so at depth 1 this is a chequerboard. At depth 16 it gives levels
        // whose low bytes are not zero, such as 9001 = 0x2329 at (1, 0).
        auto level = [&](std::uint32_t x, std::uint32_t y) { return (x * 9001u + y * 4099u) & max; };
        PngPicture p;
        p.width = 9;
        p.height = 4;
        p.colorType = PNG_COLOR_TYPE_GRAY;
        p.depth = c.depth;
        p.samples = [&](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{level(x, y)}; };

        Image image;
        ASSERT_TRUE(decode(DecodePng, encodePng(p), image)) << label;
        EXPECT_EQ(c.bpp, image.GetBpp()) << label;
        EXPECT_FALSE(image.hasAlpha()) << label;
        // Sixteen-bit levels keep their top byte; narrower ones are scaled to
        // the full range.
        expectColours(
            image, p.width, p.height,
            [&](std::uint32_t x, std::uint32_t y) {
                // 0x2329 becomes 0x23 = 35. At depth 4 level 5 becomes 5 * 255 / 15 = 85. Since
                // 255 is a multiple of 1, 3, 15 and 255, the scaling has no remainder and the
                // tolerance can be 0.
                int v = c.depth == 16 ? int(level(x, y) >> 8) : int(level(x, y) * 255 / max);
                return Rgba{v, v, v, 255};
            },
            0, label);
    }
}

TEST(PngDecoder, ColourPicturesBecome24BitsWithTheirAlpha) {
    // Four colours in turn; sixteen-bit samples get a low byte that must be
    // dropped, not rounded into the top one.
    const Rgba colours[4] = {{250, 10, 20, 0}, {0, 128, 255, 128}, {77, 66, 55, 255}, {1, 2, 3, 200}};
    auto colour = [&](std::uint32_t x, std::uint32_t y) { return colours[(x + y) % 4]; };
    // The low byte is 0x80 or more, so rounding would raise the top byte by one. For 250 at x = 5
    // the sample is 0xFA85: cutting gives 250, rounding 251. The low byte must not carry, which
    // holds while x is below 128.
    auto wide = [](int v, std::uint32_t x) { return unsigned(v) * 256 + 0x80 + x; };
    struct Case {
        std::string name;
        int colorType, depth;
        bool expectAlpha;
    };
    for (const Case& c : {Case{"rgb 8", PNG_COLOR_TYPE_RGB, 8, false}, Case{"rgb 16", PNG_COLOR_TYPE_RGB, 16, false},
                          Case{"rgba 8", PNG_COLOR_TYPE_RGBA, 8, true}, Case{"rgba 16", PNG_COLOR_TYPE_RGBA, 16, true},
                          Case{"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true}}) {
        // Grey pictures borrow the green value of each colour as their level, and the expected
        // colours repeat it in all three channels.
        const bool grey = c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
        PngPicture p;
        p.width = 6;
        p.height = 5;
        p.colorType = c.colorType;
        p.depth = c.depth;
        p.samples = [&](std::uint32_t x, std::uint32_t y) {
            const Rgba k = colour(x, y);
            std::vector<int> s = grey ? std::vector<int>{k.g} : std::vector<int>{k.r, k.g, k.b};
            // PNG stores alpha as the last channel, after grey or after blue. At depth 16 it is
            // widened like the others, so 0 becomes 0x0080 + x and must still read as 0.
            if (c.colorType & PNG_COLOR_MASK_ALPHA) s.push_back(k.a);
            std::vector<unsigned> out;
            for (int v : s) out.push_back(c.depth == 16 ? wide(v, x) : unsigned(v));
            return out;
        };
        Image image;
        ASSERT_TRUE(decode(DecodePng, encodePng(p), image)) << c.name;
        EXPECT_EQ(24, image.GetBpp()) << c.name;
        // The comparison is exact for pixels of any alpha. The first colour has alpha 0 and must
        // still come back as (250, 10, 20), so the decoder may neither blank nor premultiply what
        // is transparent.
        expectColours(
            image, p.width, p.height,
            [&](std::uint32_t x, std::uint32_t y) {
                Rgba k = colour(x, y);
                return grey ? Rgba{k.g, k.g, k.g, k.a} : k;
            },
            0, c.name);
        if (c.expectAlpha) {
            expectAlpha(image, [&](std::uint32_t x, std::uint32_t y) { return colour(x, y).a; }, c.name);
        } else {
            EXPECT_FALSE(image.hasAlpha()) << c.name;
        }
    }

    // Alpha that is opaque everywhere gives no plane.
    PngPicture opaque;
    opaque.width = opaque.height = 3;
    opaque.colorType = PNG_COLOR_TYPE_RGBA;
    // An alpha channel is in the file but each value is 255. The pixel (2, 1) is 2 * 50, 1 * 60,
    // 9, as checked below.
    opaque.samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{x * 50, y * 60, 9, 255}; };
    Image image;
    ASSERT_TRUE(decode(DecodePng, encodePng(opaque), image));
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(rgb(100, 60, 9), image.GetPixelColor(2, 1));
}

TEST(PngDecoder, ColourKeysMakeMatchingPixelsTransparent) {
    // RGB: only the exact key colour goes.
    PngPicture rgbKey;
    rgbKey.width = 4;
    rgbKey.height = 2;
    rgbKey.colorType = PNG_COLOR_TYPE_RGB;
    rgbKey.keyed = true;
    rgbKey.key.red = 10;
    rgbKey.key.green = 20;
    rgbKey.key.blue = 30;
    rgbKey.samples = [](std::uint32_t x, std::uint32_t y) {
        // Key and near miss alternate and differ by one in blue, so a comparison with any slack
        // would clear the whole picture.
        return (x + y) % 2 ? std::vector<unsigned>{10, 20, 30} : std::vector<unsigned>{10, 20, 31};
    };
    // The same image takes all three files of this test in turn, so each load also has to replace
    // the depth, palette and alpha that the one before left.
    Image image;
    ASSERT_TRUE(decode(DecodePng, encodePng(rgbKey), image));
    EXPECT_EQ(24, image.GetBpp());
    // The keyed pixel keeps its colour; the key shows in the alpha plane alone.
    EXPECT_EQ(rgb(10, 20, 30), image.GetPixelColor(1, 0));
    EXPECT_EQ(rgb(10, 20, 31), image.GetPixelColor(0, 0));
    expectAlpha(image, [](std::uint32_t x, std::uint32_t y) { return (x + y) % 2 ? 0 : 255; }, "rgb key");

    // Sixteen-bit grey: 0x1234 and 0x1256 share their top byte, and only the
    // key's own level may become transparent, so the key must be compared
    // before the levels are narrowed.
    PngPicture greyKey;
    greyKey.width = 2;
    greyKey.height = 1;
    greyKey.colorType = PNG_COLOR_TYPE_GRAY;
    greyKey.depth = 16;
    greyKey.keyed = true;
    greyKey.key.gray = 0x1234;
    greyKey.samples = [](std::uint32_t x, std::uint32_t) { return std::vector<unsigned>{x ? 0x1256u : 0x1234u}; };
    ASSERT_TRUE(decode(DecodePng, encodePng(greyKey), image));
    EXPECT_EQ(8, image.GetBpp());
    // Both pixels end as the same grey, 0x12, and differ just in alpha. Had the key been narrowed
    // first, both would match it and become transparent.
    EXPECT_EQ(rgb(0x12, 0x12, 0x12), image.GetPixelColor(0, 0));
    EXPECT_EQ(rgb(0x12, 0x12, 0x12), image.GetPixelColor(1, 0));
    expectAlpha(image, [](std::uint32_t x, std::uint32_t) { return x ? 255 : 0; }, "grey 16 key");

    // Two-bit grey with a key: widened to 8 bits, and level 2 of 3 goes.
    PngPicture smallGrey;
    smallGrey.width = 4;
    smallGrey.height = 1;
    smallGrey.colorType = PNG_COLOR_TYPE_GRAY;
    smallGrey.depth = 2;
    smallGrey.keyed = true;
    smallGrey.key.gray = 2;
    smallGrey.samples = [](std::uint32_t x, std::uint32_t) { return std::vector<unsigned>{x}; };
    ASSERT_TRUE(decode(DecodePng, encodePng(smallGrey), image));
    EXPECT_EQ(8, image.GetBpp());
    // Level 2 of 3 is scaled to 2 * 255 / 3 = 170. The key is given at the file's own depth, as 2,
    // so it has to be matched against the unscaled level or be scaled along with it.
    EXPECT_EQ(rgb(170, 170, 170), image.GetPixelColor(2, 0));
    expectAlpha(image, [](std::uint32_t x, std::uint32_t) { return x == 2 ? 0 : 255; }, "grey 2 key");
}

TEST(PngDecoder, InterlacedPicturesDecodeAsTheirPlainTwins) {
    // 13 x 11 leaves every pass of the interlacing with partial blocks.
    std::vector<PngPicture> pictures(4);
    // The four pictures cover different row layouts: four and three bytes per pixel, two pixels
    // per byte with a palette, and eight pixels per byte. The factors keep 8-bit samples in range,
    // the largest being 10 * 23 = 230.
    pictures[0].colorType = PNG_COLOR_TYPE_RGBA;
    pictures[0].samples = [](std::uint32_t x, std::uint32_t y) {
        return std::vector<unsigned>{x * 19, y * 23, (x * y) & 0xFF, (x * 40 + y * 7) & 0xFF};
    };
    pictures[1].colorType = PNG_COLOR_TYPE_RGB;
    pictures[1].samples = [](std::uint32_t x, std::uint32_t y) {
        return std::vector<unsigned>{x * 19, y * 23, (x ^ y) * 9};
    };
    pictures[2].colorType = PNG_COLOR_TYPE_PALETTE;
    pictures[2].depth = 4;
    pictures[2].palette = pngPalette(6);
    pictures[2].paletteAlpha = {0, 90, 180};
    pictures[2].samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x + 3 * y) % 6}; };
    pictures[3].colorType = PNG_COLOR_TYPE_GRAY;
    pictures[3].depth = 1;
    pictures[3].samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x * y + x) & 1}; };

    for (PngPicture& p : pictures) {
        const std::string label = "colour type " + std::to_string(p.colorType);
        p.width = 13;
        p.height = 11;
        // The plain file serves as the reference, so no expected pixels are needed here. Between
        // the two encodings just the interlaced flag changes, and any difference in the result
        // comes from it.
        Image plain, interlaced;
        ASSERT_TRUE(decode(DecodePng, encodePng(p), plain)) << label;
        p.interlaced = true;
        const Bytes file = encodePng(p);
        ASSERT_TRUE(decode(DecodePng, file, interlaced)) << label;
        EXPECT_EQ(plain.hasAlpha(), interlaced.hasAlpha()) << label;
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so that a mismatch does not
        // print two binary strings.
        EXPECT_TRUE(snapshot(plain) == snapshot(interlaced)) << label;
    }
}

// The decoder skips every chunk that only describes the picture, unread, so
// such chunks change nothing shown; and one that claims more bytes than the
// file has left fails the load rather than being set aside first.
TEST(PngDecoder, DescriptiveChunksAreSkippedAndMayNotReachPastTheFile) {
    std::vector<PngPicture> pictures(3);
    pictures[0].colorType = PNG_COLOR_TYPE_RGB;
    pictures[0].samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{x * 19, y * 23, x ^ y}; };
    pictures[1].colorType = PNG_COLOR_TYPE_PALETTE;
    pictures[1].depth = 4;
    pictures[1].palette = pngPalette(6);
    pictures[1].paletteAlpha = {0, 90};
    pictures[1].samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x + 2 * y) % 6}; };
    pictures[2].colorType = PNG_COLOR_TYPE_GRAY;
    pictures[2].depth = 16;
    // The largest sample is 15 * 4000 + 7 * 300 = 62100, which still fits 16 bits at this size.
    pictures[2].samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{x * 4000 + y * 300}; };
    for (PngPicture& p : pictures) {
        const std::string label = "colour type " + std::to_string(p.colorType);
        p.width = 16;
        p.height = 8;
        Image plain, described;
        ASSERT_TRUE(decode(DecodePng, encodePng(p), plain)) << label;
        p.descriptiveChunks = true;
        Bytes file = encodePng(p);
        // A string copy of the file, for finding the chunk types by their four letters.
        const std::string text(file.begin(), file.end());
        // Without this check the test would also pass if the writer had left the chunks out, since
        // the two pictures would then be equal for the wrong reason.
        for (const char* kind : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "gAMA", "pHYs", "tIME", "bKGD", "prVt"})
            ASSERT_NE(std::string::npos, text.find(kind)) << label << " has no " << kind;
        ASSERT_TRUE(decode(DecodePng, file, described)) << label;
        EXPECT_TRUE(snapshot(plain) == snapshot(described)) << label;

        for (const char* kind : {"tEXt", "zTXt", "iTXt", "sPLT", "prVt"}) {
            // The length before the kind now claims 1.8 GB.
            Bytes damaged = file;
            // The position of the chunk's type. Its big-endian length is the four bytes just
            // before, at - 4 to at - 1. Set to 0x73737373 it stays below the 2^31 - 1 that PNG
            // allows, so the length is legal in itself and just the end of the file shows that it
            // cannot be true.
            const std::size_t at = text.find(kind);
            for (int i = 1; i <= 4; ++i) damaged[at - i] = 0x73;
            Image image;
            EXPECT_FALSE(decode(DecodePng, damaged, image)) << label << ", " << kind;
            EXPECT_FALSE(image.IsValid()) << label << ", " << kind;
        }
    }
}

// The CRC of a PNG chunk, over its type and data.
std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n) {
    // CRC-32 as PNG uses it, lowest bit first, computed bit by bit without a table. It starts from
    // all ones and is inverted at the end, so no input at all gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0u - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied or masked out without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

TEST(PngDecoder, HugeDeclaredSizeFailsBeforeAllocating) {
    PngPicture p;
    p.width = p.height = 8;
    // Three samples for each pixel, relying on the colour type and depth that PngLayout starts
    // with.
    p.samples = [](std::uint32_t, std::uint32_t) { return std::vector<unsigned>{1, 2, 3}; };
    Bytes file = encodePng(p);
    // The header chunk starts at 8: length, "IHDR", width, height, ..., CRC.
    ASSERT_EQ(0, std::memcmp(file.data() + 12, "IHDR", 4));
    // Width lies at 16, after the 8-byte signature, the length and the type, and height at 20.
    // 100000 is written as 00 01 86 A0, high byte first. Each side is below libpng's default limit
    // of a million, so it is the product of the two that has to be refused.
    for (int field : {16, 20})
        for (int i = 0; i < 4; ++i) file[field + i] = std::uint8_t(100000u >> (24 - 8 * i));
    // Covers the 4 bytes of the type and the 13 of the header's data, so the checksum itself lies
    // at 12 + 17 = 29. It has to be renewed: with the old one the file could be refused for its
    // checksum and the size would never be tested.
    const std::uint32_t crc = pngCrc(file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));

    Image image;
    EXPECT_FALSE(decode(DecodePng, file, image));
    EXPECT_FALSE(image.IsValid());
}

// ---- JPEG ---------------------------------------------------------------

struct JpegPicture {
    // components and space must agree, and samples must return at least that many values from 0 to
    // 255. scans is not owned: the script it points to has to stay alive until encodeJpeg returns.
    JDIMENSION width = 32, height = 24;
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
    bool progressive = false;
    const jpeg_scan_info* scans = nullptr;
    int scanCount = 0;
    std::function<std::vector<int>(JDIMENSION, JDIMENSION)> samples;
};

// Writes interleaved rows at quality 95. The tolerances of the colour and grey tests go with that
// quality; a lower one would lose more than they allow.
Bytes encodeJpeg(const JpegPicture& p) {
    JpegLayout layout;
    layout.quality = 95;
    layout.progressive = p.progressive;
    layout.scans = p.scans;
    layout.scanCount = p.scanCount;
    return WriteJpeg(p.width, p.height, p.components, p.space, layout, [&](JDIMENSION y, JSAMPLE* row) {
        for (JDIMENSION x = 0; x < p.width; ++x) {
            std::vector<int> s = p.samples(x, y);
            for (int k = 0; k < p.components; ++k) row[x * p.components + k] = JSAMPLE(s[k]);
        }
    });
}

// Made for 32 x 24, where red runs from 40 to 226, green from 30 to 214 and blue from 200 down to
// 61. In larger pictures red leaves the byte range (418 at x = 63) and is cut by the cast to
// JSAMPLE; the 64 x 64 size test can live with that as it compares no colours.
Rgba gradient(JDIMENSION x, JDIMENSION y) {
    return Rgba{40 + 6 * int(x), 30 + 8 * int(y), 200 - 3 * int(x) - 2 * int(y), 255};
}

JpegPicture colourJpeg() {
    JpegPicture p;
    p.samples = [](JDIMENSION x, JDIMENSION y) {
        Rgba k = gradient(x, y);
        return std::vector<int>{k.r, k.g, k.b};
    };
    return p;
}

TEST(JpegDecoder, ColourPicturesBecome24BitsTheSameEveryTime) {
    for (bool progressive : {false, true}) {
        const std::string label = progressive ? "progressive" : "baseline";
        JpegPicture p = colourJpeg();
        p.progressive = progressive;
        const Bytes file = encodeJpeg(p);
        Image first, second;
        ASSERT_TRUE(decode(DecodeJpeg, file, first)) << label;
        EXPECT_EQ(24, first.GetBpp()) << label;
        EXPECT_FALSE(first.hasAlpha()) << label;
        // Red, green and blue run in different directions, so channels that
        // come out swapped miss by far more than the compression loses.
        expectColours(first, p.width, p.height, gradient, 8, label);
        ASSERT_TRUE(decode(DecodeJpeg, file, second)) << label;
        // The same bytes decoded into a second image must give the identical BMP, so nothing may
        // carry over from the first decoding.
        EXPECT_TRUE(first.EncodeBmp() == second.EncodeBmp()) << label;
    }
}

TEST(JpegDecoder, GreyPicturesBecome8BitsWithAGreyPalette) {
    JpegPicture p;
    p.components = 1;
    p.space = JCS_GRAYSCALE;
    // Reaches 20 + 5 * 31 + 3 * 23 = 244 in the last corner, so no level is cut.
    p.samples = [](JDIMENSION x, JDIMENSION y) { return std::vector<int>{int(20 + 5 * x + 3 * y)}; };
    Image image;
    ASSERT_TRUE(decode(DecodeJpeg, encodeJpeg(p), image));
    EXPECT_EQ(8, image.GetBpp());
    // Entry i must be grey i, so the index of a pixel is also its level. The colours checked next
    // go through this palette.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(rgb(i, i, i), image.palette()[i]);
    expectColours(
        image, p.width, p.height,
        [](std::uint32_t x, std::uint32_t y) {
            int v = int(20 + 5 * x + 3 * y);
            return Rgba{v, v, v, 255};
        },
        4, "grey");
}

TEST(JpegDecoder, AdobeCmykPicturesAreConvertedToColour) {
    // Four flat quadrants, each given as inks (cyan, magenta, yellow, black)
    // and stored inverted, as the writers of Adobe-marked files store them.
    struct Quadrant {
        int c, m, y, k;
        Rgba colour;
    };
    // Each colour is (255 - ink) * (255 - black) / 255 per channel. The third quadrant has no
    // coloured ink and black 128, giving 127 in all three; the fourth has magenta 128, giving
    // green 127. These two middle values catch a conversion that gets just full and empty inks
    // right.
    const Quadrant quadrants[4] = {{0, 255, 255, 0, {255, 0, 0, 255}},
                                   {255, 0, 255, 0, {0, 255, 0, 255}},
                                   {0, 0, 0, 128, {127, 127, 127, 255}},
                                   {0, 128, 255, 0, {255, 127, 0, 255}}};
    // Numbers the quadrants left to right, then top to bottom: (20, 4) is 1 and (4, 20) is 2.
    // Valid below 32 in both directions.
    auto quadrant = [&](JDIMENSION x, JDIMENSION y) -> const Quadrant& { return quadrants[(x / 16) + 2 * (y / 16)]; };
    JpegPicture p;
    p.width = p.height = 32;
    p.components = 4;
    p.space = JCS_CMYK;
    p.samples = [&](JDIMENSION x, JDIMENSION y) {
        const Quadrant& q = quadrant(x, y);
        // Red has the inks 0, 255, 255, 0 and is stored as 255, 0, 0, 255. A decoder that took the
        // stored values for plain inks would get a wrong colour.
        return std::vector<int>{255 - q.c, 255 - q.m, 255 - q.y, 255 - q.k};
    };
    Image image;
    ASSERT_TRUE(decode(DecodeJpeg, encodeJpeg(p), image));
    EXPECT_EQ(24, image.GetBpp());
    // Away from the quadrants' edges, where the compression blurs them.
    for (JDIMENSION y = 4; y < 32; y += 16)
        for (JDIMENSION x = 4; x < 32; x += 16) {
            // x and y take the values 4 and 20, and the pixel read lies 4 further on, at 8 or 24,
            // the middle of the same quadrant.
            const Rgba e = quadrant(x, y).colour;
            const RGBQuad c = image.GetPixelColor(x + 4, y + 4);
            EXPECT_NEAR(e.r, c.red, 4) << x << "," << y;
            EXPECT_NEAR(e.g, c.green, 4) << x << "," << y;
            EXPECT_NEAR(e.b, c.blue, 4) << x << "," << y;
        }
}

TEST(JpegDecoder, FilesWithEndlessScansFail) {
    // A legal progressive script of 1 + 63 x 6 scans on a grey picture: each
    // coefficient sent on its own and refined bit by bit. Real files have a
    // dozen scans; this many only serves to make decoding slow.
    std::vector<jpeg_scan_info> scans;
    // The fields after the component list are the first and last coefficient, then the bit
    // position sent before and the one sent now. This scan sends the DC coefficient complete,
    // which a progressive file needs before any other.
    scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        // Sends coefficient k without its lowest five bits. The five scans that follow add one bit
        // each, from bit 4 down to bit 0, so a coefficient takes six scans and the script 1 + 63 *
        // 6 = 379.
        scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, 5});
        for (int al = 4; al >= 0; --al) scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, al + 1, al});
    }
    JpegPicture p;
    p.width = p.height = 16;
    p.components = 1;
    p.space = JCS_GRAYSCALE;
    // Taken once the script is complete, because a later push_back could move the vector's storage
    // and leave the pointer dangling.
    p.scans = scans.data();
    p.scanCount = static_cast<int>(scans.size());
    p.samples = [](JDIMENSION x, JDIMENSION y) { return std::vector<int>{int((x * 16 + y * 3) & 0xFF)}; };
    Image image;
    // The picture is just 16 x 16 and its script is legal, so neither size nor damage is a ground
    // for refusal; the number of scans is.
    EXPECT_FALSE(decode(DecodeJpeg, encodeJpeg(p), image));
}

// ---- TIFF ---------------------------------------------------------------

struct TiffPicture : TiffLayout {
    // These two fields belong to the base, so they are set here instead of by initializers of
    // their own. Deflate loses nothing, which lets most TIFF cases ask for exact colours.
    TiffPicture() {
        compression = COMPRESSION_ADOBE_DEFLATE;
        rowsPerStrip = 3;
    }
    std::uint32_t width = 20, height = 13;
    // The samples of a pixel at the file's depth, in stored order.
    std::function<std::vector<unsigned>(std::uint32_t, std::uint32_t)> samples;
};

// y counts the rows as stored in the file, not as shown, so cases with another orientation do the
// flipping in their samples function. The samples are handed over pixel by pixel whatever the
// planar setting is.
Bytes encodeTiff(const TiffPicture& p) {
    return WriteTiff(p.width, p.height, p, [&](std::uint32_t y, std::uint8_t* row) {
        std::vector<unsigned> line;
        for (std::uint32_t x = 0; x < p.width; ++x) {
            std::vector<unsigned> s = p.samples(x, y);
            line.insert(line.end(), s.begin(), s.end());
        }
        if (p.bitsPerSample == 16) {
            // In the byte order of the machine, as libtiff expects to be given.
            for (std::size_t i = 0; i < line.size(); ++i) {
                const std::uint16_t v16 = std::uint16_t(line[i]);
                // memcpy, because row is a byte pointer that need not be aligned for 16-bit
                // writes.
                std::memcpy(row + 2 * i, &v16, 2);
            }
        } else {
            const Bytes packed = packRow(line, p.bitsPerSample);
            std::copy(packed.begin(), packed.end(), row);
        }
    });
}

// Fits a byte at the default 20 x 13: at most 19 * 12 = 228, 12 * 19 = 228 and 31 * 7 = 217. A
// larger picture compared against it would need smaller factors.
Rgba pattern(std::uint32_t x, std::uint32_t y) {
    return Rgba{int(x * 12), int(y * 19), int((x + y) * 7), 255};
}

std::vector<unsigned> rgbSamples(std::uint32_t x, std::uint32_t y) {
    Rgba k = pattern(x, y);
    return {unsigned(k.r), unsigned(k.g), unsigned(k.b)};
}

TEST(TiffDecoder, EveryLayoutBecomes24BitsTopRowFirst) {
    struct Case {
        std::string name;
        TiffPicture picture;
        std::function<Rgba(std::uint32_t, std::uint32_t)> expected;
        int tolerance;
    };
    std::vector<Case> cases;
    // Each case starts as the default RGB picture and changes just what it is about. A case that
    // stores the same picture in another way keeps pattern and tolerance 0 as its expectation; one
    // with other samples or a lossy compression passes its own.
    auto add = [&](const std::string& name, const std::function<void(TiffPicture&)>& change,
                   std::function<Rgba(std::uint32_t, std::uint32_t)> expected = pattern, int tolerance = 0) {
        TiffPicture p;
        p.samples = rgbSamples;
        change(p);
        // The picture is copied into the list and p is gone when add returns. Therefore the
        // samples functions set by the cases capture width and height by value and never p itself.
        cases.push_back(Case{name, p, std::move(expected), tolerance});
    };
    // Thirteen rows in strips of three: the last strip is short.
    add("strips", [](TiffPicture&) {});
    add("one strip, uncompressed", [](TiffPicture& p) {
        p.rowsPerStrip = p.height;
        p.compression = COMPRESSION_NONE;
    });
    // Twenty by thirteen in tiles of 16: the edge tiles are partly outside.
    add("tiles", [](TiffPicture& p) { p.tileSize = 16; });
    add("separate planes", [](TiffPicture& p) { p.planar = PLANARCONFIG_SEPARATE; });
    add("bottom-up rows", [](TiffPicture& p) {
        p.orientation = ORIENTATION_BOTLEFT;
        // Stored row 0 is the bottom of the picture: with 13 rows it takes the samples of row 12.
        // The decoder has to turn this round, since the expected colours are still pattern with
        // the top row first.
        p.samples = [h = p.height](std::uint32_t x, std::uint32_t y) { return rgbSamples(x, h - 1 - y); };
    });
    add("mirrored bottom-up rows", [](TiffPicture& p) {
        p.orientation = ORIENTATION_BOTRIGHT;
        p.samples = [w = p.width, h = p.height](std::uint32_t x, std::uint32_t y) {
            return rgbSamples(w - 1 - x, h - 1 - y);
        };
    });
    add("16 bits", [](TiffPicture& p) {
        p.bitsPerSample = 16;
        p.samples = [](std::uint32_t x, std::uint32_t y) {
            std::vector<unsigned> s = rgbSamples(x, y);
            // v * 257 repeats v in both bytes, 228 becoming 0xE4E4. Cutting off the low byte and
            // scaling by 255 / 65535 both lead back to v, so the case does not depend on which is
            // used.
            for (unsigned& v : s) v = v * 257;
            return s;
        };
    });
    add("8-bit palette", [](TiffPicture& p) {
        p.samplesPerPixel = 1;
        p.photometric = PHOTOMETRIC_PALETTE;
        // A TIFF colour map holds all reds, then all greens, then all blues, as 16-bit values,
        // hence the offsets 0, 256 and 512.
        p.colourMap.assign(3 * 256, 0);
        for (unsigned i = 0; i < 256; ++i) {
            p.colourMap[i] = std::uint16_t((i * 5 % 256) * 257);
            p.colourMap[256 + i] = std::uint16_t((255 - i) * 257);
            p.colourMap[512 + i] = std::uint16_t((i / 2) * 257);
        }
        p.samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x * 13 + y) % 256}; };
    }, [](std::uint32_t x, std::uint32_t y) {
        // Follows the map by hand: the pixel (19, 12) has index 259 % 256 = 3 and the colour (15,
        // 252, 1).
        int i = int((x * 13 + y) % 256);
        return Rgba{i * 5 % 256, 255 - i, i / 2, 255};
    });
    add("bilevel", [](TiffPicture& p) {
        p.samplesPerPixel = 1;
        p.bitsPerSample = 1;
        p.photometric = PHOTOMETRIC_MINISBLACK;
        // Bands three pixels wide that change from row to row, so the edges do not fall on byte
        // boundaries. With MINISBLACK a 1 is white.
        p.samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x / 3 + y) % 2}; };
    }, [](std::uint32_t x, std::uint32_t y) {
        int v = (x / 3 + y) % 2 ? 255 : 0;
        return Rgba{v, v, v, 255};
    });
    add("jpeg compressed", [](TiffPicture& p) {
        p.compression = COMPRESSION_JPEG;
        // JPEG data comes in blocks of eight rows, and libtiff wants strips that match; the
        // default of three would not do.
        p.rowsPerStrip = 8;
    }, pattern, 12);

    for (const Case& c : cases) {
        const Bytes file = encodeTiff(c.picture);
        // An empty result means the writer failed, which is told apart here from a failure of the
        // decoder.
        ASSERT_FALSE(file.empty()) << c.name;
        Image image;
        ASSERT_TRUE(decode(DecodeTiff, file, image)) << c.name;
        EXPECT_EQ(24, image.GetBpp()) << c.name;
        EXPECT_FALSE(image.hasAlpha()) << c.name;
        expectColours(image, c.picture.width, c.picture.height, c.expected, c.tolerance, c.name);
    }
}

TEST(TiffDecoder, AlphaSamplesGiveAnAlphaPlaneOfStraightColours) {
    const int alphas[4] = {0, 128, 255, 64};
    auto alpha = [&](std::uint32_t x, std::uint32_t y) { return alphas[(x + 2 * y) % 4]; };
    for (std::uint16_t kind : {std::uint16_t(EXTRASAMPLE_UNASSALPHA), std::uint16_t(EXTRASAMPLE_ASSOCALPHA)}) {
        const bool associated = kind == EXTRASAMPLE_ASSOCALPHA;
        const std::string label = associated ? "associated" : "unassociated";
        TiffPicture p;
        p.samplesPerPixel = 4;
        p.extraSample = kind;
        p.samples = [&](std::uint32_t x, std::uint32_t y) {
            std::vector<unsigned> s = rgbSamples(x, y);
            // For a colour of 228 and alpha 128 the associated file holds (228 * 128 + 127) / 255
            // = 114, and dividing back gives about 227. The alpha sample itself is stored
            // unchanged in both kinds.
            const unsigned a = unsigned(alpha(x, y));
            // Associated alpha stores colours already multiplied by it.
            if (associated)
                for (unsigned& v : s) v = (v * a + 127) / 255;
            s.push_back(a);
            return s;
        };
        Image image;
        ASSERT_TRUE(decode(DecodeTiff, encodeTiff(p), image)) << label;
        EXPECT_EQ(24, image.GetBpp()) << label;
        expectAlpha(image, alpha, label);
        // Opaque pixels come back exactly; partly transparent ones within the
        // rounding of a multiplication by alpha and the division back.
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::uint32_t x = 0; x < p.width; ++x) {
                const int a = alpha(x, y);
                // With alpha 0 the associated file stores 0 for every colour, so there is nothing
                // to compare with.
                if (a == 0) continue;
                // One step in a stored value is 255 / a steps after the division back, so the
                // allowance grows as alpha falls: 2 for 128 and 4 for 64.
                const int tolerance = a == 255 ? 0 : 255 / a + 1;
                const Rgba e = pattern(x, y);
                const RGBQuad c = image.GetPixelColor(x, y);
                EXPECT_NEAR(e.r, c.red, tolerance) << label << " at " << x << "," << y;
                EXPECT_NEAR(e.g, c.green, tolerance) << label << " at " << x << "," << y;
                EXPECT_NEAR(e.b, c.blue, tolerance) << label << " at " << x << "," << y;
            }
    }

    // Alpha that is opaque everywhere gives no plane.
    TiffPicture opaque;
    opaque.samplesPerPixel = 4;
    opaque.extraSample = EXTRASAMPLE_UNASSALPHA;
    opaque.samples = [](std::uint32_t x, std::uint32_t y) {
        std::vector<unsigned> s = rgbSamples(x, y);
        s.push_back(255);
        return s;
    };
    Image image;
    ASSERT_TRUE(decode(DecodeTiff, encodeTiff(opaque), image));
    EXPECT_FALSE(image.hasAlpha());
    expectColours(image, opaque.width, opaque.height, pattern, 0, "opaque");
}

// ---- Every format -------------------------------------------------------

TEST(LibraryDecoders, PicturesLargerThanAnImageMayHoldFail) {
    // All three are 64 x 64 and decode to 24 bits, so one limit fits them all. The rows of 192
    // bytes are already a multiple of four.
    TiffPicture tiff;
    tiff.width = tiff.height = 64;
    tiff.samples = rgbSamples;
    JpegPicture jpeg = colourJpeg();
    jpeg.width = jpeg.height = 64;
    PngPicture png;
    png.width = png.height = 64;
    png.samples = [](std::uint32_t x, std::uint32_t y) { return rgbSamples(x, y); };
    struct Case {
        const char* name;
        Decoder decoder;
        Bytes file;
    };
    const Case cases[] = {{"jpeg", DecodeJpeg, encodeJpeg(jpeg)},
                          {"png", DecodePng, encodePng(png)},
                          {"tiff", DecodeTiff, encodeTiff(tiff)}};
    // A 64 x 64 picture of 24 bits needs 64 * 192 bytes.
    for (const Case& c : cases) {
        // Shared by both blocks, so the image that a refused load left empty must still be able to
        // take the picture afterwards.
        Image image;
        {
            // One byte too few. The inner block ends the limit before the next one is set, and the
            // second limit, exactly the size needed, must be accepted.
            MaxPixelBytes cap(64 * 192 - 1);
            EXPECT_FALSE(decode(c.decoder, c.file, image)) << c.name;
            EXPECT_FALSE(image.IsValid()) << c.name;
        }
        {
            MaxPixelBytes cap(64 * 192);
            EXPECT_TRUE(decode(c.decoder, c.file, image)) << c.name;
        }
    }
}

TEST(LibraryDecoders, TruncatedAndDamagedFiles) {
    JpegPicture progressive = colourJpeg();
    progressive.progressive = true;
    PngPicture png;
    png.width = 9;
    png.height = 7;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    png.interlaced = true;
    png.samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{x * 20, y * 30, 7, x * y}; };
    PngPicture palettePng;
    palettePng.width = 9;
    palettePng.height = 7;
    palettePng.colorType = PNG_COLOR_TYPE_PALETTE;
    palettePng.depth = 4;
    palettePng.palette = pngPalette(6);
    palettePng.paletteAlpha = {0, 128};
    palettePng.samples = [](std::uint32_t x, std::uint32_t y) { return std::vector<unsigned>{(x + y) % 6}; };
    TiffPicture tiff;
    tiff.width = 9;
    tiff.height = 7;
    tiff.samples = rgbSamples;
    TiffPicture tiledTiff = tiff;
    // The 9 x 7 picture lies in a single tile that reaches past it on both sides, and 16 is a
    // multiple of the JPEG block size.
    tiledTiff.tileSize = 16;
    tiledTiff.compression = COMPRESSION_JPEG;

    struct Case {
        std::string name;
        Decoder decoder;
        Bytes file;
        // Prefixes shorter than this must fail; 0 when only safety is
        // checked, because the format lets a shorter file load.
        std::size_t firstLoading;
    };
    // Kept in variables because the table needs each file twice, for its bytes and for its size.
    const Bytes baseline = encodeJpeg(colourJpeg());
    const Bytes pngFile = encodePng(png), palettePngFile = encodePng(palettePng);
    const Case cases[] = {
        // A JPEG cut inside its pixel data fails; one that lacks only its
        // two-byte end marker still holds every pixel and loads.
        {"baseline jpeg", DecodeJpeg, baseline, baseline.size() - 2},
        // A progressive file cut between two scans is a whole picture of
        // lower quality; cut inside a scan it fails. Only safety is checked.
        {"progressive jpeg", DecodeJpeg, encodeJpeg(progressive), 0},
        // A PNG loads once its image data is complete: the 12-byte end chunk
        // is not needed.
        {"interlaced rgba png", DecodePng, pngFile, pngFile.size() - 12},
        {"palette png", DecodePng, palettePngFile, palettePngFile.size() - 12},
        {"tiff", DecodeTiff, encodeTiff(tiff), 0},
        {"tiled jpeg tiff", DecodeTiff, encodeTiff(tiledTiff), 0},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        // Every seventh prefix, and those on either side of where loading
        // starts.
        std::vector<std::size_t> lengths;
        // Starts at length 0, so the decoders also meet an empty vector, whose data() may be null.
        for (std::size_t length = 0; length < c.file.size(); length += 7) lengths.push_back(length);
        // Skipped for 0, where firstLoading - 1 would wrap to the largest size_t and ask for a
        // prefix longer than the file.
        if (c.firstLoading) lengths.insert(lengths.end(), {c.firstLoading - 1, c.firstLoading});
        for (std::size_t length : lengths) {
            // A copy of exactly the prefix, so that reading past its end is
            // reading past an allocation.
            Bytes prefix(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length));
            Image image;
            const bool loaded = decode(c.decoder, prefix, image);
            if (c.firstLoading) {
                EXPECT_EQ(length >= c.firstLoading, loaded) << c.name << ", prefix of " << length;
            }
            // Holds for every format, also where either outcome is allowed: a load that returns
            // false leaves no image behind, and one that returns true leaves a valid one.
            EXPECT_EQ(loaded, image.IsValid()) << c.name << ", prefix of " << length;
        }
        // Works on the complete file and decodes it six times for every byte, so the pictures in
        // this table are kept small.
        expectMutationsSafe(c.decoder, c.file, c.name);
    }
}

// Natively there is no metafile player: a metafile, here an empty but
// well-formed EMF, fails to load instead of reaching anything.
#if !defined(_WIN32)
TEST(LibraryDecoders, MetafilesFailNatively) {
    Bytes emf;
    put32(emf, 1);   // EMR_HEADER
    put32(emf, 88);  // record size
    for (std::uint32_t v : {0u, 0u, 9u, 9u, 0u, 0u, 254u, 254u}) put32(emf, v);  // bounds and frame
    // Written low byte first, the value gives the bytes 20 45 4D 46, the signature that marks an
    // EMF header.
    put32(emf, 0x464D4520);                                                     // " EMF"
    put32(emf, 0x10000);
    // The 88 bytes of the header and the 20 of the closing record, which are the two records
    // counted next.
    put32(emf, 88 + 20);  // file size
    put32(emf, 2);        // records
    put16(emf, 1);
    put16(emf, 0);
    for (std::uint32_t v : {0u, 0u, 0u, 1024u, 768u, 270u, 203u}) put32(emf, v);
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) put32(emf, v);  // EMR_EOF
    // Guards the hand-written layout: were a field missing, the sizes stated inside would be wrong
    // and the load could fail for that instead.
    ASSERT_EQ(108u, emf.size());

    UsePlatformImaging();
    Image image;
    // Tried on the decoder directly and then through Image::Decode, so both ways in have to refuse
    // the file and leave the image empty.
    EXPECT_FALSE(imaging::DecodeMetafile(emf.data(), emf.size(), image));
    EXPECT_FALSE(image.Decode(emf.data(), emf.size(), 9));
    EXPECT_FALSE(image.IsValid());
}
#endif

}  // namespace
