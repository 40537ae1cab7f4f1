#pragma once
// The decoders behind Image::Load. Each reads a whole file from memory into
// the image and returns false, leaving the image empty, for anything it
// cannot read: truncated, corrupt or hostile input never goes further.

#include <cstddef>
#include <cstdint>

#include "core/imaging/Image.h"

namespace imaging {

// Takes decoded rows as they come, top to bottom, so that a picture can be
// scaled while it is decoded instead of being held whole.
class RowReceiver {
public:
    virtual ~RowReceiver() = default;
    // Called before start when the stored rows are to be turned to show
    // upright (see Orientation.h): the rows still come as stored.
    virtual void orientation(int /*orientation*/) {}
    // The picture's size and depth (8 with a grey palette, or 24). False stops
    // the decoding.
    virtual bool start(std::uint32_t width, std::uint32_t height, int bpp) = 0;
    // Where the decoder writes row y; it stays valid until rowsDone. A
    // receiver may keep only a few rows beyond the last one reported done
    // (16 at most are asked for ahead), so a decoder that has many rows at
    // once hands them over one by one.
    virtual std::uint8_t* row(std::uint32_t y) = 0;
    // Rows below end are complete.
    virtual void rowsDone(std::uint32_t end) = 0;
    // The decoder has read the bytes of its data from from up to to for the
    // last time, so that the pages of a mapped file can be given back while
    // a large picture streams. Advisory: the data must stay readable.
    virtual void passed(std::size_t /*from*/, std::size_t /*to*/) {}
};

// Keeps every row in an image, with the orientation the decoder names: the
// whole decoders of the formats that stream are their row decoders with this
// receiver, so both give the same rows.
class ImageRowReceiver : public RowReceiver {
public:
    explicit ImageRowReceiver(Image& image) : image_(image) {}
    void orientation(int orientation) override { orientation_ = orientation; }
    bool start(std::uint32_t width, std::uint32_t height, int bpp) override {
        if (!image_.Create(width, height, bpp)) return false;
        image_.setOrientation(orientation_);
        return true;
    }
    std::uint8_t* row(std::uint32_t y) override { return image_.row(y); }
    void rowsDone(std::uint32_t) override {}

private:
    Image& image_;
    int orientation_ = 1;
};

// Decodes a JPEG into a receiver; DecodeJpeg is this with a receiver that
// keeps every row in the image.
bool DecodeJpegRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);

// The other formats that can be streamed, each for the pictures whose whole
// image would be 24 bits with no alpha plane, so that the rows are the bytes
// the whole decoder would give: RGB PNG that is not interlaced, TIFF in strips
// or tiles stored top first and without alpha, uncompressed 16-, 24- and
// 32-bit BMP without an alpha mask, true-colour Targa without alpha. Any
// other picture is refused before the receiver starts, to be decoded whole.
bool DecodePngRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
bool DecodeTiffRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
bool DecodeBmpRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
bool DecodeTgaRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
// The newer formats, where they are built in (CORVELLA_WITH_WEBP, _AVIF,
// _JXL): opaque still pictures, and the first frame of an animation for
// AVIF and JPEG XL. WebP gives rows as the library finishes them; AVIF and
// JPEG XL decode the frame whole first and hand it on row by row.
bool DecodeWebpRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
bool DecodeAvifRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);
bool DecodeJxlRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver);

// Streams the picture through the row decoder the whole load would use: the
// one whose signature the data carries (JPEG, PNG, TIFF, BMP, WebP, AVIF,
// JPEG XL: no other decoder accepts those), or Targa, which has none, when format names it.
// False when that decoder refuses the picture or fails; the receiver may
// then hold some rows, and the caller decodes the whole image instead.
bool DecodeRows(const std::uint8_t* data, std::size_t size, int format, RowReceiver& receiver);

// The size of a picture as stored and how it is to be turned to show
// upright, read from the file's header where the format allows.
struct PictureShape {
    std::uint32_t width = 0, height = 0;
    int orientation = 1;
};
bool ReadAvifShape(const std::uint8_t* data, std::size_t size, PictureShape& shape);
bool ReadJxlShape(const std::uint8_t* data, std::size_t size, PictureShape& shape);
// Any picture the kit reads: PNG, GIF and BMP from their fixed headers, AVIF
// and JPEG XL through their libraries' headers, the other streamed formats by
// starting their row decoders, and the rest by decoding them whole.
bool ReadPictureShape(const std::uint8_t* data, std::size_t size, int format, PictureShape& shape);

// Little-endian fields of the file formats, read byte by byte so that they
// need no alignment.
inline std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// A picture of four bytes a pixel (blue, green, red, alpha, or with red
// first) into a 24-bit image, with an alpha plane only when some pixel is not
// opaque, as the libraries of the newer formats hand pictures with alpha over.
bool FromFourChannels(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width, std::uint32_t height,
                      bool redFirst, Image& image);

// What a decoder answers: a failed decode leaves no half-made image behind.
inline bool KeptIfDecoded(bool decoded, Image& image) {
    if (!decoded) image.Destroy();
    return decoded;
}

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeIco(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeTiff(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeTga(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodePcx(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeWbmp(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeWebp(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeAvif(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeJxl(const std::uint8_t* data, std::size_t size, Image& image);

// Metafiles are played by the platform's graphics system; natively there is
// none and they fail to load.
using MetafileDecoder = bool (*)(const std::uint8_t* data, std::size_t size, Image& image);
void SetMetafileDecoder(MetafileDecoder decoder);
bool DecodeMetafile(const std::uint8_t* data, std::size_t size, Image& image);

}  // namespace imaging
