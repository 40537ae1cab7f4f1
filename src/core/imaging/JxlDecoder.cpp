#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/PassingRows.h"

// JPEG XL through libjxl.
//
// The library converts a picture coded in its own colour space to sRGB, and
// reduces every depth to eight bits. Opaque pictures are decoded into room
// for the whole picture and then handed on row by row, the room's pages
// given back behind them. The library can instead hand over pieces of rows
// as its threads finish them, but this release then keeps more than twice
// the memory (measured on a 24-megapixel photo: 363 MB against 151 MB with
// the picture's own rows) and takes longer. Pictures
// with alpha are decoded whole and become a 24-bit image with an alpha plane
// when some pixel is not opaque. An animation shows its first frame. The
// orientation comes from the picture's header; the library is asked to leave
// the rows as stored, so that a turned photo is scaled before it is turned.

namespace imaging {
namespace {

bool looksLikeJxl(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kContainer[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return (size >= 2 && data[0] == 0xFF && data[1] == 0x0A) ||
           (size >= 12 && std::memcmp(data, kContainer, sizeof kContainer) == 0);
}

struct DecoderDeleter {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerDeleter {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};

// The library's worker threads: as many as the machine has, at most four.
unsigned workerCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 4u);
}

struct Decoder {
    std::unique_ptr<JxlDecoder, DecoderDeleter> dec;
    std::unique_ptr<void, RunnerDeleter> runner;
    JxlBasicInfo info{};
};

// Reads up to the picture's header; false when the data is no JPEG XL the
// library can set out to decode, or the picture is larger than an image may
// be.
bool openDecoder(const std::uint8_t* data, std::size_t size, Decoder& d) {
    d.dec.reset(JxlDecoderCreate(nullptr));
    if (!d.dec) return false;
    JxlDecoder* dec = d.dec.get();
    d.runner.reset(JxlThreadParallelRunnerCreate(nullptr, workerCount()));
    if (d.runner && JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, d.runner.get()) != JXL_DEC_SUCCESS)
        return false;
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
        JXL_DEC_SUCCESS)
        return false;
    JxlDecoderSetKeepOrientation(dec, JXL_TRUE);
    JxlDecoderSetUnpremultiplyAlpha(dec, JXL_TRUE);
    if (JxlDecoderSetInput(dec, data, size) != JXL_DEC_SUCCESS) return false;
    JxlDecoderCloseInput(dec);
    if (JxlDecoderProcessInput(dec) != JXL_DEC_BASIC_INFO) return false;
    if (JxlDecoderGetBasicInfo(dec, &d.info) != JXL_DEC_SUCCESS) return false;
    const std::uint64_t pixels = std::uint64_t(d.info.xsize) * d.info.ysize;
    if (pixels == 0 || pixels * 4 > Image::maxPixelBytes()) return false;
    if (JxlDecoderProcessInput(dec) != JXL_DEC_COLOR_ENCODING) return false;
    // Asks for sRGB when the picture came in another colour space; the
    // library converts what it codes in its own colour space and leaves a
    // picture stored as it came in that space. A picture that came in sRGB is
    // left to the library's default, which is sRGB already: asking again
    // takes a conversion path of its own whose rounding differs by a few
    // levels from the library's own decoder.
    JxlColorEncoding original{};
    const bool cameInSrgb =
        JxlDecoderGetColorAsEncodedProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &original) ==
            JXL_DEC_SUCCESS &&
        original.color_space == JXL_COLOR_SPACE_RGB && original.white_point == JXL_WHITE_POINT_D65 &&
        original.primaries == JXL_PRIMARIES_SRGB && original.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
    if (d.info.num_color_channels == 3 && !cameInSrgb) {
        JxlColorEncoding srgb{};
        srgb.color_space = JXL_COLOR_SPACE_RGB;
        srgb.white_point = JXL_WHITE_POINT_D65;
        srgb.primaries = JXL_PRIMARIES_SRGB;
        srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
        srgb.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
        JxlDecoderSetPreferredColorProfile(dec, &srgb);
    }
    return true;
}

// Runs the decoder to the end of the first frame.
bool runFirstFrame(JxlDecoder* dec) {
    for (;;) {
        switch (JxlDecoderProcessInput(dec)) {
        case JXL_DEC_FULL_IMAGE: return true;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: return false;  // the output was set up before
        default: return false;  // an error, data that ends early, or the end without a frame
        }
    }
}

bool decodeRows(Decoder& d, RowReceiver& receiver) {
    JxlDecoder* dec = d.dec.get();
    if (JxlDecoderProcessInput(dec) != JXL_DEC_NEED_IMAGE_OUT_BUFFER) return false;
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::uint32_t w = d.info.xsize, h = d.info.ysize;
    const std::size_t stride = std::size_t(w) * 3;
    PassingRows room;
    if (!room.allocate(stride, h)) return false;
    if (JxlDecoderSetImageOutBuffer(dec, &format, room.data(), room.size()) != JXL_DEC_SUCCESS) return false;
    if (!runFirstFrame(dec)) return false;
    // The library's own memory goes before the rows are handed on.
    d.dec.reset();
    d.runner.reset();
    receiver.orientation(ValidOrientation(static_cast<int>(d.info.orientation)));
    if (!receiver.start(w, h, 24)) return false;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* in = room.row(y);
        std::uint8_t* out = receiver.row(y);
        for (std::uint32_t x = 0; x < w; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        receiver.rowsDone(y + 1);
        room.passed(y + 1);
    }
    return true;
}

bool decodeWithAlpha(Decoder& d, Image& image) {
    JxlDecoder* dec = d.dec.get();
    if (JxlDecoderProcessInput(dec) != JXL_DEC_NEED_IMAGE_OUT_BUFFER) return false;
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::uint32_t w = d.info.xsize, h = d.info.ysize;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    if (JxlDecoderSetImageOutBuffer(dec, &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS) return false;
    if (!runFirstFrame(dec) || !FromFourChannels(rgba.data(), std::size_t(w) * 4, w, h, true, image)) return false;
    image.setOrientation(ValidOrientation(static_cast<int>(d.info.orientation)));
    return true;
}

}  // namespace

bool DecodeJxlRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    if (!looksLikeJxl(data, size)) return false;
    Decoder d;
    if (!openDecoder(data, size, d) || d.info.alpha_bits != 0) return false;
    return decodeRows(d, receiver);
}

bool ReadJxlShape(const std::uint8_t* data, std::size_t size, PictureShape& shape) {
    if (!looksLikeJxl(data, size)) return false;
    std::unique_ptr<JxlDecoder, DecoderDeleter> dec(JxlDecoderCreate(nullptr));
    if (!dec || JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS) return false;
    JxlDecoderSetKeepOrientation(dec.get(), JXL_TRUE);
    if (JxlDecoderSetInput(dec.get(), data, size) != JXL_DEC_SUCCESS) return false;
    JxlDecoderCloseInput(dec.get());
    JxlBasicInfo info{};
    if (JxlDecoderProcessInput(dec.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS || info.xsize == 0 || info.ysize == 0)
        return false;
    shape = PictureShape{info.xsize, info.ysize, ValidOrientation(static_cast<int>(info.orientation))};
    return true;
}

bool DecodeJxl(const std::uint8_t* data, std::size_t size, Image& image) {
    if (!looksLikeJxl(data, size)) return false;
    Decoder d;
    if (!openDecoder(data, size, d)) return false;
    if (d.info.alpha_bits != 0) return KeptIfDecoded(decodeWithAlpha(d, image), image);
    ImageRowReceiver receiver(image);
    return KeptIfDecoded(decodeRows(d, receiver), image);
}

}  // namespace imaging
