/*
 * Small WBMP files are put together from a header and packed one-bit rows, then decoded and
 * compared with the grid they came from. One shared picture sits behind different headers, so
 * skipping extensions, refusing bad headers and finding the format without a number are all
 * checked on the same pixels. Larger dimensions get a file of their own.
 */
#include <gtest/gtest.h>

#include "DecoderTestSupport.h"

namespace {

using namespace decoder_test;
using imaging::DecodeWbmp;

// Ten pixels a row need two bytes, so the last six bits of each row are padding.
const Grid kPixels = {{1, 0, 1, 1, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 0, 1}};

// A 10 x 2 picture behind the given type, fixed header and extension bytes.
Bytes wbmp(const Bytes& head) {
    Bytes f = head;
    // Width and height are below 128, so each fits in one byte without a continuation bit.
    append(f, {10, 2});
    append(f, packRows(kPixels, 1, false, 1));
    return f;
}

TEST(WbmpDecoder, SetBitsAreWhiteAndExtensionHeadersAreSkipped) {
    struct Case {
        const char* name;
        // If the extension were skipped a byte too short or too long, the wrong byte would be read
        // as the width. In 0x80 | 0x12 the top bit announces another pair, the next three bits
        // give the name length 1 and the low four the value length 2.
        Bytes head;
    } cases[] = {
        {"no extensions", {0, 0}},
        // Type 0: bytes continued by their top bit.
        {"bitfield extension", {0, 0x80, 0x81, 0xFF, 0x01}},
        // Type 3: a pair with a 1-byte name and a 2-byte value, announcing
        // another, then one with no name and a 1-byte value.
        {"parameter extension", {0, 0xE0, 0x80 | 0x12, 'n', 'v', 'v', 0x01, 'x'}},
    };
    for (const Case& c : cases) {
        Image image;
        ASSERT_TRUE(decode(DecodeWbmp, wbmp(c.head), image)) << c.name;
        EXPECT_EQ(1, image.GetBpp()) << c.name;
        EXPECT_EQ((std::vector<RGBQuad>{rgb(0, 0, 0), rgb(255, 255, 255)}), image.palette()) << c.name;
        expectIndices(image, kPixels, c.name);
    }
}

TEST(WbmpDecoder, ReadsMultiByteDimensions) {
    // Width 200 is 1 * 128 + 72; height 1.
    Bytes f = {0, 0, 0x81, 72, 1};
    // 200 pixels at eight a byte take 25 bytes.
    Bytes rowBytes(25, 0);
    rowBytes[24] = 0x01;  // the last pixel of the row
    append(f, rowBytes);
    Image image;
    ASSERT_TRUE(decode(DecodeWbmp, f, image));
    EXPECT_EQ(200u, image.GetWidth());
    EXPECT_EQ(1, image.GetPixelIndex(199, 0));
    // The neighbour must stay black, which pins the lowest bit of a byte to its rightmost pixel.
    EXPECT_EQ(0, image.GetPixelIndex(198, 0));
}

TEST(WbmpDecoder, RefusesAnythingButAnExactType0File) {
    const Bytes valid = wbmp({0, 0});
    // In the valid file byte 0 is the type, 1 the fixed header, 2 the width and 3 the height.
    auto replaced = [&](std::size_t at, std::uint8_t value) {
        Bytes f = valid;
        f[at] = value;
        return f;
    };
    auto withHead = [](Bytes head, Bytes rest) {
        append(head, rest);
        return head;
    };
    struct Case {
        const char* name;
        // The five-byte number encodes 1 and the rest would make a whole 1 x 1 picture, so its
        // length alone is the reason to refuse it. The huge picture claims 268435455 pixels each
        // way, the most that four bytes of seven bits can hold.
        Bytes file;
    } cases[] = {
        {"type 1", replaced(0, 1)},
        {"reserved fixed-header bits", replaced(1, 0x01)},
        {"extension type without the extension bit", replaced(1, 0x60)},
        {"extension type 1", wbmp({0, 0xA0, 0x00})},
        {"extension type 2", wbmp({0, 0xC0, 0x00})},
        {"extension cut short", {0, 0xE0, 0x12, 'n'}},
        {"zero width", replaced(2, 0)},
        {"zero height", replaced(3, 0)},
        {"a number of five bytes", withHead({0, 0, 0x80, 0x80, 0x80, 0x80, 0x01, 1}, {0})},
        {"a row missing", Bytes(valid.begin(), valid.end() - 2)},
        {"a byte missing", Bytes(valid.begin(), valid.end() - 1)},
        {"a byte left over", withHead(valid, {0})},
        {"a huge picture over a few bytes", {0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_FALSE(decode(DecodeWbmp, c.file, image)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
}

TEST(WbmpDecoder, TruncatedAndDamagedFiles) {
    for (const Bytes& file : {wbmp({0, 0}), wbmp({0, 0xE0, 0x80 | 0x12, 'n', 'v', 'v', 0x01, 'x'})}) {
        // The size must match exactly, so no shorter cut may load.
        expectPrefixes(DecodeWbmp, file, file.size(), "10 x 2");
        expectMutationsSafe(DecodeWbmp, file, "10 x 2");
    }
}

TEST(WbmpDecoder, FoundWithoutAFormatNumber) {
    const Bytes file = wbmp({0, 0});
    Image image;
    // Format 0 names no format, and the file has no signature to go by.
    ASSERT_TRUE(image.Decode(file.data(), file.size(), 0));
    expectIndices(image, kPixels, "fallback");
}

}  // namespace
