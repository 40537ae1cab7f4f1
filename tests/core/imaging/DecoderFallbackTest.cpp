/*
 * Feeds the image loader input that its format number or leading bytes misdescribe. The first two
 * tests go through Image::Decode, which takes a format number: a real bitmap must load under
 * several numbers, and plain text under none. The last calls the separate decoders directly with
 * random bytes behind a plausible start. What they share is the rule that a failed load leaves the
 * image invalid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "DecoderTestSupport.h"

namespace {

using namespace decoder_test;

// A 2 x 1 24-bit bitmap with a 40-byte header.
Bytes tinyBmp() {
    Bytes f = {'B', 'M'};
    put32(f, 62);
    put32(f, 0);
    // Pixel data starts at 54, the 14-byte file header plus the 40-byte bitmap header. With the
    // 8-byte row that gives the 62 written above.
    put32(f, 54);
    put32(f, 40);
    put32(f, 2);
    put32(f, 1);
    put16(f, 1);
    put16(f, 24);
    for (int i = 0; i < 6; ++i) put32(f, 0);
    // Two pixels take 6 bytes, padded to 8 because bitmap rows are multiples of four bytes.
    append(f, {1, 2, 3, 4, 5, 6, 0, 0});
    return f;
}

TEST(ImageDecode, FileUnderAnotherFormatNumberStillLoads) {
    const Bytes bmp = tinyBmp();
    for (int format : {0, 6, 7, 8}) {
        Image image;
        ASSERT_TRUE(image.Decode(bmp.data(), bmp.size(), format)) << format;
        EXPECT_EQ(24, image.GetBpp()) << format;
        // The second pixel is stored as 4, 5, 6 in blue, green, red order, so it reads back as red
        // 6, green 5, blue 4.
        EXPECT_EQ(rgb(6, 5, 4), image.GetPixelColor(1, 0)) << format;
    }
}

TEST(ImageDecode, TextLoadsAsNothing) {
    const char* texts[] = {
        "",
        "hello",
        "BM is a bitmap's signature, but this is a line of text about it.\n",
        "\nA text starting with a line feed, the first byte of a PCX header.\n",
        "[Settings]\r\nInterval=15\r\nFolder=C:\\Pictures\r\n",
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
        "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip "
        "ex ea commodo consequat.",
    };
    for (const char* text : texts) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(text);
        for (int format = 0; format <= 9; ++format) {
            Image image;
            // For the first text strlen gives 0, so this also covers a valid pointer with no bytes
            // behind it.
            EXPECT_FALSE(image.Decode(data, std::strlen(text), format)) << '"' << text << "\", format " << format;
            EXPECT_FALSE(image.IsValid());
        }
    }
}

TEST(OwnDecoders, NoiseBehindASignatureFailsCleanly) {
    // Noise after each format's leading bytes gets past the first checks.
    // Whatever a decoder makes of it, failing must leave the image empty and
    // loading must give a whole image; the sanitizer build checks the reads.
    struct Format {
        const char* name;
        Decoder decoder;
        Bytes lead;
    } formats[] = {
        {"BMP", imaging::DecodeBmp, {'B', 'M'}},
        {"ICO", imaging::DecodeIco, {0, 0, 1, 0, 1, 0}},
        {"PCX", imaging::DecodePcx, {10, 5, 1, 8}},
        {"TGA", imaging::DecodeTga, {0, 0, 2}},
        {"WBMP", imaging::DecodeWbmp, {0, 0}},
    };
    // The fixed seed makes a failure repeatable. One generator runs through all the loops, so
    // adding a format or size changes the noise for those after it.
    std::mt19937 noise(20240611);
    for (const Format& f : formats) {
        // The smallest size exceeds the longest lead, 6 bytes, so each input ends in some noise.
        for (std::size_t size : {8u, 18u, 54u, 130u, 1000u}) {
            for (int round = 0; round < 50; ++round) {
                Bytes data = f.lead;
                while (data.size() < size) data.push_back(static_cast<std::uint8_t>(noise()));
                Image image;
                const bool loaded = decode(f.decoder, data, image);
                EXPECT_EQ(loaded, image.IsValid()) << f.name << ", " << size << " bytes, round " << round;
            }
        }
    }
}

}  // namespace
