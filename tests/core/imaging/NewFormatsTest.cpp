// The WebP, AVIF and JPEG XL decoders on pictures their libraries' own
// encoders write here: alpha, the first frame of an animation, the size
// limit, and damaged files. The pixels of the usual pictures are compared
// with the libraries' own decoders by the real-encoder corpus; this is what
// the command-line encoders cannot make on demand. The encoders are linked
// only in the native build.

#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <webp/encode.h>
#include <webp/mux.h>

#include "NewFormatWriters.h"

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"

namespace {

using new_formats::Bytes;
using imaging::Image;

using new_formats::Bgra;
using new_formats::avifOf;
using new_formats::jxlOf;
using new_formats::webpOf;

struct Format {
    const char* name;
    bool (*decode)(const std::uint8_t*, std::size_t, Image&);
    std::function<Bytes(const Bgra&, bool alpha)> encode;
};

const Format kFormats[] = {
    {"WebP", imaging::DecodeWebp, [](const Bgra& b, bool) { return webpOf(b); }},
    {"AVIF", imaging::DecodeAvif, avifOf},
    {"JPEG XL", imaging::DecodeJxl, jxlOf},
};

TEST(NewFormats, AlphaBecomesTheAlphaPlane) {
    const Bgra source(23, 9);
    for (const Format& f : kFormats) {
        const Bytes bytes = f.encode(source, true);
        Image image;
        ASSERT_TRUE(f.decode(bytes.data(), bytes.size(), image)) << f.name;
        ASSERT_TRUE(image.hasAlpha()) << f.name;
        ASSERT_EQ(24, image.GetBpp()) << f.name;
        int worst = 0;
        for (std::uint32_t y = 0; y < source.height; ++y)
            for (std::uint32_t x = 0; x < source.width; ++x) {
                const std::uint8_t* s = &source.px[(std::size_t(y) * source.width + x) * 4];
                EXPECT_EQ(s[3], image.alphaRow(y)[x]) << f.name << " at " << x << "," << y;
                // Colour under full transparency need not survive.
                if (s[3] == 0) continue;
                for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(image.row(y)[3 * x + k]) - s[k]));
            }
        // Lossless everywhere but in AVIF's colour conversion, which rounds.
        EXPECT_LE(worst, std::strcmp(f.name, "AVIF") == 0 ? 2 : 0) << f.name;
    }
}

TEST(NewFormats, OpaquePicturesHaveNoAlphaPlane) {
    const Bgra source(17, 5, true);
    for (const Format& f : kFormats) {
        const Bytes bytes = f.encode(source, false);
        Image image;
        ASSERT_TRUE(f.decode(bytes.data(), bytes.size(), image)) << f.name;
        EXPECT_FALSE(image.hasAlpha()) << f.name;
    }
}

TEST(NewFormats, AnAnimatedWebpShowsItsFirstFrame) {
    WebPAnimEncoderOptions options;
    ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(8, 6, &options);
    ASSERT_NE(nullptr, encoder);
    WebPConfig config;
    ASSERT_TRUE(WebPConfigInit(&config));
    config.lossless = 1;
    const std::uint32_t colours[2] = {0xFF2040C0u, 0xFFC04020u};  // ARGB
    int timestamp = 0;
    for (std::uint32_t colour : colours) {
        WebPPicture frame;
        ASSERT_TRUE(WebPPictureInit(&frame));
        frame.use_argb = 1;
        frame.width = 8;
        frame.height = 6;
        ASSERT_TRUE(WebPPictureAlloc(&frame));
        for (int i = 0; i < 8 * 6; ++i) frame.argb[i] = colour;
        ASSERT_TRUE(WebPAnimEncoderAdd(encoder, &frame, timestamp, &config));
        WebPPictureFree(&frame);
        timestamp += 100;
    }
    ASSERT_TRUE(WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr));
    WebPData data;
    WebPDataInit(&data);
    ASSERT_TRUE(WebPAnimEncoderAssemble(encoder, &data));
    WebPAnimEncoderDelete(encoder);
    Image image;
    const bool loaded = imaging::DecodeWebp(data.bytes, data.size, image);
    WebPDataClear(&data);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(8u, image.GetWidth());
    const imaging::RGBQuad c = image.GetPixelColor(3, 3);
    EXPECT_EQ(0x20, c.red);
    EXPECT_EQ(0x40, c.green);
    EXPECT_EQ(0xC0, c.blue);
}

// The limit an image may take is checked against the size the header
// claims, before the library decodes: four bytes a pixel, the most any of
// the libraries keeps.
TEST(NewFormats, APictureAboveTheLimitIsRefused) {
    const Bgra source(40, 30, true);
    const std::size_t saved = Image::maxPixelBytes();
    for (const Format& f : kFormats) {
        const Bytes bytes = f.encode(source, false);
        Image image;
        Image::setMaxPixelBytes(40 * 30 * 4 - 1);
        EXPECT_FALSE(f.decode(bytes.data(), bytes.size(), image)) << f.name;
        EXPECT_FALSE(image.IsValid()) << f.name;
        Image::setMaxPixelBytes(40 * 30 * 4);
        EXPECT_TRUE(f.decode(bytes.data(), bytes.size(), image)) << f.name;
    }
    Image::setMaxPixelBytes(saved);
}

// Cut at every length and with bytes turned over all through: a damaged
// file either loads as a whole picture or fails and leaves nothing.
TEST(NewFormats, DamagedFilesLoadWholeOrFailCleanly) {
    const Bgra source(19, 13);
    for (const Format& f : kFormats) {
        const Bytes good = f.encode(source, false);
        ASSERT_FALSE(good.empty()) << f.name;
        int failedCuts = 0;
        for (std::size_t n = 0; n < good.size(); n += 1 + good.size() / 64) {
            Image image;
            if (f.decode(good.data(), n, image)) {
                EXPECT_TRUE(image.IsValid()) << f.name << " cut to " << n;
            } else {
                EXPECT_FALSE(image.IsValid()) << f.name << " cut to " << n;
                ++failedCuts;
            }
        }
        EXPECT_GT(failedCuts, 0) << f.name;
        for (std::size_t at = 0; at < good.size(); at += 1 + good.size() / 64) {
            Bytes bad = good;
            bad[at] ^= 0xFF;
            Image image;
            if (f.decode(bad.data(), bad.size(), image)) {
                EXPECT_TRUE(image.IsValid()) << f.name << " flipped at " << at;
                EXPECT_GT(image.GetWidth() * image.GetHeight(), 0u);
            } else {
                EXPECT_FALSE(image.IsValid()) << f.name << " flipped at " << at;
            }
        }
    }
}

}  // namespace

#endif
