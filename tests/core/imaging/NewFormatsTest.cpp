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

#include <avif/avif.h>
#include <jxl/encode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::Image;

// Blue, green, red, alpha of a small picture: a pattern with every alpha
// level across its width.
struct Bgra {
    std::uint32_t width, height;
    std::vector<std::uint8_t> px;
    Bgra(std::uint32_t w, std::uint32_t h, bool opaque = false) : width(w), height(h), px(std::size_t(w) * h * 4) {
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
                p[0] = std::uint8_t(x * 7 + y);
                p[1] = std::uint8_t(y * 11);
                p[2] = std::uint8_t((x ^ y) * 5);
                p[3] = opaque ? 255 : std::uint8_t(x * 255 / (w - 1));
            }
    }
    std::vector<std::uint8_t> rgba() const {
        std::vector<std::uint8_t> out(px);
        for (std::size_t i = 0; i < out.size(); i += 4) std::swap(out[i], out[i + 2]);
        return out;
    }
};

Bytes webpOf(const Bgra& b) {
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeLosslessBGRA(b.px.data(), int(b.width), int(b.height), int(b.width * 4), &out);
    Bytes bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

Bytes jxlOf(const Bgra& b, bool alpha) {
    JxlEncoder* enc = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = b.width;
    info.ysize = b.height;
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_TRUE;
    if (alpha) {
        info.alpha_bits = 8;
        info.num_extra_channels = 1;
    }
    JxlEncoderSetBasicInfo(enc, &info);
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlEncoderSetColorEncoding(enc, &srgb);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc, nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    std::vector<std::uint8_t> rgba = b.rgba(), rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
    const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::vector<std::uint8_t>& pixels = alpha ? rgba : rgb;
    JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size());
    JxlEncoderCloseInput(enc);
    Bytes out(4096);
    std::size_t used = 0;
    for (;;) {
        std::uint8_t* next = out.data() + used;
        std::size_t avail = out.size() - used;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(enc, &next, &avail);
        used = std::size_t(next - out.data());
        if (status != JXL_ENC_NEED_MORE_OUTPUT) break;
        out.resize(out.size() * 2);
    }
    out.resize(used);
    JxlEncoderDestroy(enc);
    return out;
}

Bytes avifOf(const Bgra& b, bool alpha) {
    avifImage* image = avifImageCreate(b.width, b.height, 8, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    std::vector<std::uint8_t> bgr;
    for (std::size_t i = 0; i < b.px.size(); i += 4) bgr.insert(bgr.end(), &b.px[i], &b.px[i] + 3);
    rgb.pixels = const_cast<std::uint8_t*>(alpha ? b.px.data() : bgr.data());
    rgb.rowBytes = b.width * (alpha ? 4 : 3);
    avifImageRGBToYUV(image, &rgb);
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    encoder->minQuantizer = encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    avifRWData out = AVIF_DATA_EMPTY;
    avifEncoderWrite(encoder, image, &out);
    Bytes bytes(out.data, out.data + out.size);
    avifRWDataFree(&out);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return bytes;
}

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
