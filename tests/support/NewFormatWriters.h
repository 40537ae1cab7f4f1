/*
 * Generates a small patterned picture as raw BGRA bytes and encodes it into a complete image file
 * held in memory. The picture is computed from its size alone, so a test can rebuild the same
 * pixels and compare them with what a decoder returns. Each encoder function takes the picture by
 * const reference, repacks the channels where its library needs another layout, and returns a
 * vector the caller owns. Library objects and buffers are released before the return, and no state
 * is shared between calls.
 */
#pragma once
// Pictures in WebP, AVIF and JPEG XL written by those libraries' own
// encoders, for the tests of the decoders. Native builds only: the Windows
// builds link the decoders alone.

#include <cstdint>
#include <utility>
#include <vector>

#include <avif/avif.h>
#include <jxl/encode.h>
#include <webp/encode.h>

namespace new_formats {

using Bytes = std::vector<std::uint8_t>;

// Blue, green, red, alpha of a small picture: a pattern with every alpha
// level across its width.
struct Bgra {
    std::uint32_t width, height;
    std::vector<std::uint8_t> px;
    // Rows are tightly packed from the top down, 4 bytes a pixel. Unless opaque is set, w must be
    // at least 2, because the alpha ramp divides by w - 1.
    explicit Bgra(std::uint32_t w, std::uint32_t h, bool opaque = false) : width(w), height(h), px(std::size_t(w) * h * 4) {
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
                // The casts keep the low 8 bits, so the colours wrap: x = 40, y = 0 gives 280,
                // stored as 24.
                p[0] = std::uint8_t(x * 7 + y);
                p[1] = std::uint8_t(y * 11);
                p[2] = std::uint8_t((x ^ y) * 5);
                // The ramp runs from 0 in the first column to 255 in the last; a width of 5 gives
                // 0, 63, 127, 191, 255.
                p[3] = opaque ? 255 : std::uint8_t(x * 255 / (w - 1));
            }
    }
    std::vector<std::uint8_t> rgba() const {
        std::vector<std::uint8_t> out(px);
        for (std::size_t i = 0; i < out.size(); i += 4) std::swap(out[i], out[i + 2]);
        return out;
    }
};

// Blue, green, red of an opaque picture, one row after another.
inline std::vector<std::uint8_t> bgrOf(const Bgra& b) {
    std::vector<std::uint8_t> bgr;
    bgr.reserve(b.px.size() / 4 * 3);
    for (std::size_t i = 0; i < b.px.size(); i += 4) bgr.insert(bgr.end(), &b.px[i], &b.px[i] + 3);
    return bgr;
}

// Lossless, alpha included; the other two keep alpha when asked to.
inline Bytes webpOf(const Bgra& b) {
    std::uint8_t* out = nullptr;
    // The library's default lossless mode may change the colour of fully transparent pixels, such
    // as the first column when the picture isn't opaque.
    const std::size_t n = WebPEncodeLosslessBGRA(b.px.data(), int(b.width), int(b.height), int(b.width * 4), &out);
    Bytes bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

inline Bytes jxlOf(const Bgra& b, bool alpha) {
    JxlEncoder* enc = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = b.width;
    info.ysize = b.height;
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // Lossless coding needs the original profile; otherwise the pixels would go through the lossy
    // XYB colour space.
    info.uses_original_profile = JXL_TRUE;
    // These fields must agree with the 4 channels declared in the pixel format below.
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
    // Tells the encoder that no more frames follow, so that the loop below can finish the file.
    JxlEncoderCloseInput(enc);
    Bytes out(4096);
    std::size_t used = 0;
    for (;;) {
        // Recomputed on each pass, since resize may move the buffer; only the offset in used stays
        // valid.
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

inline Bytes avifOf(const Bgra& b, bool alpha) {
    avifImage* image = avifImageCreate(b.width, b.height, 8, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    std::vector<std::uint8_t> bgr;
    for (std::size_t i = 0; i < b.px.size(); i += 4) bgr.insert(bgr.end(), &b.px[i], &b.px[i] + 3);
    // The image only borrows these pixels, so bgr must outlive the conversion, which reads them
    // without writing.
    rgb.pixels = const_cast<std::uint8_t*>(alpha ? b.px.data() : bgr.data());
    rgb.rowBytes = b.width * (alpha ? 4 : 3);
    avifImageRGBToYUV(image, &rgb);
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    // Pins the quantizer at both ends, though the 8-bit RGB to YUV conversion can still round
    // colours slightly.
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

// Lossy and opaque, at the encoder's usual quality.
inline Bytes lossyWebpOf(const Bgra& b) {
    const std::vector<std::uint8_t> bgr = bgrOf(b);
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeBGR(bgr.data(), int(b.width), int(b.height), int(b.width * 3), 75, &out);
    Bytes bytes(out, out + n);
    WebPFree(out);
    return bytes;
}

}  // namespace new_formats
