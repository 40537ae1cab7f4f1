#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include <avif/avif.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/Orientation.h"

// AVIF through libavif and its AV1 decoder.
//
// The AV1 decoder gives a whole frame, never rows, so the frame is decoded
// whole and then converted to blue, green and red a band of rows at a time
// by the library's own conversion, in the colour matrix the file declares and
// reduced to eight bits as the library reduces them. Each band is converted
// from a view of the frame a few rows taller than the band, so that the
// chroma rows the conversion blends across a band's edge are there and the
// band's rows are those of a whole conversion. Pictures with alpha are
// converted whole and become a 24-bit image with an alpha plane when some
// pixel is not opaque. A sequence shows its first frame.
//
// The orientation comes from the file's rotation and mirror properties, or
// when it has neither from its EXIF block.

namespace imaging {
namespace {

constexpr std::uint32_t kBand = 64;
// Rows of the view above and below a band: two chroma rows at 4:2:0.
constexpr std::uint32_t kMargin = 4;

bool looksLikeAvif(const std::uint8_t* data, std::size_t size) {
    if (size < 12 || std::memcmp(data + 4, "ftyp", 4) != 0) return false;
    // The major brand, or any compatible brand, names AVIF.
    const std::uint32_t boxSize = (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) |
                                  (std::uint32_t(data[2]) << 8) | data[3];
    const std::size_t end = std::min<std::size_t>(size, boxSize);
    for (std::size_t at = 8; at + 4 <= end; at += 4) {
        if (at == 12) continue;  // the minor version
        if (std::memcmp(data + at, "avif", 4) == 0 || std::memcmp(data + at, "avis", 4) == 0) return true;
    }
    return false;
}

struct DecoderDeleter {
    void operator()(avifDecoder* d) const { avifDecoderDestroy(d); }
};
struct ImageDeleter {
    void operator()(avifImage* i) const { avifImageDestroy(i); }
};

// The EXIF orientation of the rotation (anticlockwise quarter turns) and
// mirror (0 top and bottom exchanged, 1 left and right) the file applies.
int orientationOf(const avifImage* image) {
    const bool rotates = (image->transformFlags & AVIF_TRANSFORM_IROT) != 0;
    const bool mirrors = (image->transformFlags & AVIF_TRANSFORM_IMIR) != 0;
    if (!rotates && !mirrors) {
        // The EXIF item may start with the offset of its TIFF header.
        const std::uint8_t* exif = image->exif.data;
        std::size_t size = image->exif.size;
        if (exif && size >= 4 && exif[0] != 'I' && exif[0] != 'M' && exif[0] != 'E') {
            const std::uint32_t offset = (std::uint32_t(exif[0]) << 24) | (std::uint32_t(exif[1]) << 16) |
                                         (std::uint32_t(exif[2]) << 8) | exif[3];
            if (offset > size - 4) return 1;
            exif += 4 + offset;
            size -= 4 + offset;
        }
        return ExifOrientation(exif, size);
    }
    const int angle = rotates ? image->irot.angle & 3 : 0;
    if (!mirrors) {
        static const int kTurned[4] = {1, 8, 3, 6};
        return kTurned[angle];
    }
    // Turned first, then mirrored.
    static const int kTurnedThenFlipped[4] = {4, 5, 2, 7};
    static const int kTurnedThenMirrored[4] = {2, 7, 4, 5};
    return image->imir.mode == 0 ? kTurnedThenFlipped[angle] : kTurnedThenMirrored[angle];
}

// Parses the file and decodes its first frame; false when it is no AVIF the
// library reads or the picture is larger than an image may be.
bool decodeFrame(const std::uint8_t* data, std::size_t size, std::unique_ptr<avifDecoder, DecoderDeleter>& decoder) {
    decoder.reset(avifDecoderCreate());
    if (!decoder) return false;
    avifDecoder* d = decoder.get();
    d->maxThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // The limit is checked by the library before it decodes, in pixels.
    d->imageSizeLimit = static_cast<std::uint32_t>(std::min<std::size_t>(Image::maxPixelBytes() / 4, AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
    if (avifDecoderSetIOMemory(d, data, size) != AVIF_RESULT_OK) return false;
    if (avifDecoderParse(d) != AVIF_RESULT_OK) return false;
    const avifImage* image = d->image;
    if (image->width == 0 || image->height == 0 ||
        std::uint64_t(image->width) * image->height * 4 > Image::maxPixelBytes())
        return false;
    return avifDecoderNextImage(d) == AVIF_RESULT_OK;
}

bool convertRows(const avifImage* frame, RowReceiver& receiver) {
    const std::uint32_t w = frame->width, h = frame->height;
    receiver.orientation(orientationOf(frame));
    if (!receiver.start(w, h, 24)) return false;
    std::unique_ptr<avifImage, ImageDeleter> view(avifImageCreateEmpty());
    if (!view) return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, frame);
    rgb.format = AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.rowBytes = w * 3;
    std::vector<std::uint8_t> band(std::size_t(w) * 3 * (kBand + 2 * kMargin));
    for (std::uint32_t first = 0; first < h; first += kBand) {
        const std::uint32_t end = std::min(h, first + kBand);
        const std::uint32_t top = first > kMargin ? first - kMargin : 0;
        const std::uint32_t bottom = std::min(h, end + kMargin);
        const avifCropRect rect{0, top, w, bottom - top};
        if (avifImageSetViewRect(view.get(), frame, &rect) != AVIF_RESULT_OK) return false;
        rgb.width = w;
        rgb.height = bottom - top;
        rgb.pixels = band.data();
        if (avifImageYUVToRGB(view.get(), &rgb) != AVIF_RESULT_OK) return false;
        // Row by row: the receiver may hold only a few rows ahead of the
        // last one reported done.
        for (std::uint32_t y = first; y < end; ++y) {
            std::memcpy(receiver.row(y), band.data() + std::size_t(y - top) * rgb.rowBytes, rgb.rowBytes);
            receiver.rowsDone(y + 1);
        }
    }
    return true;
}

bool convertWithAlpha(const avifImage* frame, Image& image) {
    const std::uint32_t w = frame->width, h = frame->height;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, frame);
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.depth = 8;
    rgb.rowBytes = w * 4;
    std::vector<std::uint8_t> bgra(std::size_t(w) * h * 4);
    rgb.pixels = bgra.data();
    if (avifImageYUVToRGB(frame, &rgb) != AVIF_RESULT_OK ||
        !FromFourChannels(bgra.data(), rgb.rowBytes, w, h, false, image))
        return false;
    image.setOrientation(orientationOf(frame));
    return true;
}

}  // namespace

bool DecodeAvifRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    if (!looksLikeAvif(data, size)) return false;
    std::unique_ptr<avifDecoder, DecoderDeleter> decoder;
    if (!decodeFrame(data, size, decoder) || decoder->image->alphaPlane) return false;
    return convertRows(decoder->image, receiver);
}

bool ReadAvifShape(const std::uint8_t* data, std::size_t size, PictureShape& shape) {
    if (!looksLikeAvif(data, size)) return false;
    std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder || avifDecoderSetIOMemory(decoder.get(), data, size) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return false;
    const avifImage* image = decoder->image;
    if (image->width == 0 || image->height == 0) return false;
    shape = PictureShape{image->width, image->height, orientationOf(image)};
    return true;
}

bool DecodeAvif(const std::uint8_t* data, std::size_t size, Image& image) {
    if (!looksLikeAvif(data, size)) return false;
    std::unique_ptr<avifDecoder, DecoderDeleter> decoder;
    if (!decodeFrame(data, size, decoder)) return KeptIfDecoded(false, image);
    if (decoder->image->alphaPlane) return KeptIfDecoded(convertWithAlpha(decoder->image, image), image);
    ImageRowReceiver receiver(image);
    return KeptIfDecoded(convertRows(decoder->image, receiver), image);
}

}  // namespace imaging
