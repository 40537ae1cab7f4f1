#include <algorithm>
#include <cstring>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/Orientation.h"
#include "core/imaging/PassingRows.h"

// WebP through libwebp.
//
// Opaque still pictures, lossy or lossless, are decoded incrementally: the
// file is fed to the library a slice at a time, and the rows it has finished
// after each slice are handed on. The library writes into room for the whole
// picture, whose pages are given back as its rows are handed on. Pictures
// with alpha are decoded whole to blue, green, red and alpha and become a
// 24-bit image with an alpha plane when some pixel is not opaque. An animated
// file shows its first frame as the library's animation decoder composes it
// on the canvas. The orientation comes from the file's EXIF chunk.

namespace imaging {
namespace {

// How much of the file the incremental decoder is given at a time: small
// enough that rows come out steadily, large enough that the calls cost
// nothing next to the decoding.
constexpr std::size_t kSlice = 64 * 1024;

bool looksLikeWebp(const std::uint8_t* data, std::size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

struct Features {
    std::uint32_t width = 0, height = 0;
    bool alpha = false, animated = false;
    int orientation = 1;
};

struct DemuxDeleter {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// The picture's size and kind, checked against the limits before the library
// takes memory for it: the lossless decoder keeps four bytes a pixel besides
// the rows it gives.
bool readFeatures(const std::uint8_t* data, std::size_t size, Features& f) {
    WebPBitstreamFeatures bits;
    if (WebPGetFeatures(data, size, &bits) != VP8_STATUS_OK || bits.width <= 0 || bits.height <= 0) return false;
    f.width = static_cast<std::uint32_t>(bits.width);
    f.height = static_cast<std::uint32_t>(bits.height);
    f.alpha = bits.has_alpha != 0;
    f.animated = bits.has_animation != 0;
    if (std::uint64_t(f.width) * f.height * 4 > Image::maxPixelBytes()) return false;
    const WebPData whole{data, size};
    std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&whole));
    if (demux && (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG)) {
        WebPChunkIterator chunk;
        if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk)) {
            f.orientation = ExifOrientation(chunk.chunk.bytes, chunk.chunk.size);
            WebPDemuxReleaseChunkIterator(&chunk);
        }
    }
    return true;
}

struct IdecDeleter {
    void operator()(WebPIDecoder* d) const { WebPIDelete(d); }
};

bool decodeRows(const std::uint8_t* data, std::size_t size, const Features& f, RowReceiver& receiver) {
    const std::size_t stride = std::size_t(f.width) * 3;
    PassingRows room;
    if (!room.allocate(stride, f.height)) return false;
    WebPDecBuffer output;
    if (!WebPInitDecBuffer(&output)) return false;
    output.colorspace = MODE_BGR;
    output.is_external_memory = 1;
    output.u.RGBA.rgba = room.data();
    output.u.RGBA.stride = static_cast<int>(stride);
    output.u.RGBA.size = room.size();
    std::unique_ptr<WebPIDecoder, IdecDeleter> idec(WebPINewDecoder(&output));
    if (!idec) return false;

    receiver.orientation(f.orientation);
    if (!receiver.start(f.width, f.height, 24)) return false;
    std::uint32_t handed = 0;
    std::size_t fed = 0;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    while (status == VP8_STATUS_SUSPENDED && fed < size) {
        fed = std::min(size, fed + kSlice);
        // The same buffer, longer each time: the library reads it in place.
        status = WebPIUpdate(idec.get(), data, fed);
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) return false;
        int lastY = 0;
        if (!WebPIDecGetRGB(idec.get(), &lastY, nullptr, nullptr, nullptr)) continue;
        const std::uint32_t done = static_cast<std::uint32_t>(std::clamp(lastY, 0, static_cast<int>(f.height)));
        if (done <= handed) continue;
        // Row by row: the receiver may hold only a few rows ahead of the
        // last one reported done.
        for (std::uint32_t y = handed; y < done; ++y) {
            std::memcpy(receiver.row(y), room.row(y), stride);
            receiver.rowsDone(y + 1);
        }
        room.passed(done);
        handed = done;
    }
    // A file cut short leaves the decoder waiting for more.
    return status == VP8_STATUS_OK && handed == f.height;
}

struct AnimDeleter {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

bool decodeFirstFrame(const std::uint8_t* data, std::size_t size, Features f, Image& image) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData whole{data, size};
    std::unique_ptr<WebPAnimDecoder, AnimDeleter> anim(WebPAnimDecoderNew(&whole, &options));
    if (!anim) return false;
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(anim.get(), &info) || info.canvas_width == 0 || info.canvas_height == 0) return false;
    f.width = info.canvas_width;
    f.height = info.canvas_height;
    if (std::uint64_t(f.width) * f.height * 4 > Image::maxPixelBytes()) return false;
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(anim.get(), &canvas, &timestamp) || !canvas) return false;
    if (!FromFourChannels(canvas, std::size_t(f.width) * 4, f.width, f.height, false, image)) return false;
    image.setOrientation(f.orientation);
    return true;
}

struct WebpFree {
    void operator()(std::uint8_t* p) const { WebPFree(p); }
};

}  // namespace

bool DecodeWebpRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    Features f;
    if (!looksLikeWebp(data, size) || !readFeatures(data, size, f) || f.alpha || f.animated) return false;
    return decodeRows(data, size, f, receiver);
}

bool DecodeWebp(const std::uint8_t* data, std::size_t size, Image& image) {
    Features f;
    if (!looksLikeWebp(data, size) || !readFeatures(data, size, f)) return false;
    if (f.animated) return KeptIfDecoded(decodeFirstFrame(data, size, f, image), image);
    if (!f.alpha) {
        ImageRowReceiver receiver(image);
        return KeptIfDecoded(decodeRows(data, size, f, receiver), image);
    }
    int width = 0, height = 0;
    std::unique_ptr<std::uint8_t, WebpFree> bgra(WebPDecodeBGRA(data, size, &width, &height));
    if (!bgra || std::uint32_t(width) != f.width || std::uint32_t(height) != f.height) return KeptIfDecoded(false, image);
    const bool kept = FromFourChannels(bgra.get(), std::size_t(f.width) * 4, f.width, f.height, false, image);
    image.setOrientation(f.orientation);
    return KeptIfDecoded(kept, image);
}

}  // namespace imaging
