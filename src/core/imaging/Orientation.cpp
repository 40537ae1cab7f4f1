/*
 * Finds a picture's stored orientation and turns its pixels upright. JpegOrientation walks the
 * segments ahead of the first scan and hands the EXIF payload to ExifOrientation, which searches
 * the first TIFF directory. Both answer 1 for whatever they cannot read, so callers need no error
 * path. Orient then builds the turn from at most one transpose followed by Mirror and Flip.
 */
#include "core/imaging/Orientation.h"

#include <cstring>

#include "core/imaging/Image.h"

namespace imaging {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Reads numbers in the block's byte order. u16 and u32 check no bounds, so call fits, or otherwise
// prove the range, first.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    bool little;
    // Subtracting after at <= size cannot wrap, where at + n could. With size 20, at 18 and n 12,
    // only 2 bytes remain, so it fails.
    bool fits(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    std::uint16_t u16(std::size_t at) const {
        return little ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8))
                      : static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        return little ? (std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) |
                         (std::uint32_t(data[at + 2]) << 16) | (std::uint32_t(data[at + 3]) << 24))
                      : ((std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
                         (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]));
    }
};

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (!data) return 1;
    // Directory offsets count from the TIFF header, so the prefix must go before the Reader is
    // built.
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
        data += 6;
        size -= 6;
    }
    if (size < 8) return 1;
    Reader r{data, size, false};
    if (data[0] == 'I' && data[1] == 'I') r.little = true;
    else if (!(data[0] == 'M' && data[1] == 'M')) return 1;
    if (r.u16(2) != 42) return 1;
    // The tag lives in the first directory, the one of the main picture.
    const std::uint32_t ifd = r.u32(4);
    if (!r.fits(ifd, 2)) return 1;
    const std::uint16_t count = r.u16(ifd);
    for (std::uint16_t i = 0; i < count; ++i) {
        // A directory is a two-byte count, then 12-byte entries: with ifd 8, entry 1 starts at 8 +
        // 2 + 12 = 22.
        const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
        if (!r.fits(entry, 12)) return 1;
        if (r.u16(entry) != kOrientationTag) continue;
        if (r.u16(entry + 2) != kShortType || r.u32(entry + 4) != 1) return 1;
        // A single short sits in the first two bytes of the four-byte value field in either byte
        // order, so no offset is followed.
        return ValidOrientation(r.u16(entry + 8));
    }
    return 1;
}

int JpegOrientation(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
    // The segments before the first scan; the EXIF block is among the first
    // of them in every writer's files.
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return 1;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            // Extra 0xFF bytes may pad a marker; stepping by one lets the last of them pair with
            // the marker code.
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;
        // These markers stand alone; reading a length after them would misplace the next segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = (std::size_t(data[at + 2]) << 8) | data[at + 3];
        // The length counts its own two bytes but not the marker. The loop condition keeps size -
        // at - 2 from wrapping.
        if (length < 2 || length > size - at - 2) return 1;
        // The 8 is two length bytes plus the six-byte prefix. Other data can share this marker, so
        // a segment without the prefix is stepped over.
        if (marker == 0xE1 && length >= 8 && std::memcmp(data + at + 4, "Exif\0\0", 6) == 0)
            return ExifOrientation(data + at + 4, length - 2);
        at += 2 + length;
    }
    return 1;
}

namespace {

// Rows become columns: the pixel at (x, y) goes to (y, x).
bool transpose(Image& image) {
    Image out;
    const std::uint32_t w = image.GetWidth(), h = image.GetHeight();
    const int bpp = image.GetBpp();
    if (!out.Create(h, w, bpp)) return false;
    if (bpp <= 8) out.palette() = image.palette();
    if (image.hasAlpha() && !out.AlphaCreate()) return false;
    // In tiles, so that both the rows read and the rows written stay in the
    // cache while a tile is done.
    constexpr std::uint32_t kTile = 64;
    // Edge tiles are cut short: a width of 100 gives columns 0 to 63, then 64 to 99.
    for (std::uint32_t y0 = 0; y0 < h; y0 += kTile) {
        const std::uint32_t y1 = y0 + kTile < h ? y0 + kTile : h;
        for (std::uint32_t x0 = 0; x0 < w; x0 += kTile) {
            const std::uint32_t x1 = x0 + kTile < w ? x0 + kTile : w;
            for (std::uint32_t y = y0; y < y1; ++y) {
                if (bpp == 24) {
                    const std::uint8_t* in = image.row(y);
                    for (std::uint32_t x = x0; x < x1; ++x) std::memcpy(out.row(x) + 3 * std::size_t(y), in + 3 * std::size_t(x), 3);
                } else if (bpp == 8) {
                    const std::uint8_t* in = image.row(y);
                    for (std::uint32_t x = x0; x < x1; ++x) out.row(x)[y] = in[x];
                } else {
                    // Below 8 bits several pixels share a byte, so they are moved one index at a
                    // time.
                    for (std::uint32_t x = x0; x < x1; ++x) out.SetPixelIndex(y, x, image.GetPixelIndex(x, y));
                }
                if (image.hasAlpha()) {
                    const std::uint8_t* a = image.alphaRow(y);
                    for (std::uint32_t x = x0; x < x1; ++x) out.alphaRow(x)[y] = a[x];
                }
            }
        }
    }
    // Replaced only once the copy is complete, so an earlier failure leaves the caller's image
    // untouched.
    image = std::move(out);
    return true;
}

}  // namespace

bool Orient(Image& image, int orientation) {
    if (!image.IsValid()) return true;
    switch (ValidOrientation(orientation)) {
    case 2: image.Mirror(); return true;
    case 3: image.Mirror(); image.Flip(); return true;
    case 4: image.Flip(); return true;
    case 5: return transpose(image);
    // Transposing comes first, as it alone can fail. In a 4 by 3 picture, pixel (0, 0) stays there
    // when transposed to 3 by 4, then Mirror takes it to (2, 0), the top right: a clockwise
    // quarter. Flip instead, as in case 8, takes it to (0, 3), the bottom left.
    case 6: if (!transpose(image)) return false; image.Mirror(); return true;
    case 7: if (!transpose(image)) return false; image.Mirror(); image.Flip(); return true;
    case 8: if (!transpose(image)) return false; image.Flip(); return true;
    default: return true;
    }
}

}  // namespace imaging
