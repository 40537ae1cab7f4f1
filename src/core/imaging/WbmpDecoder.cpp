#include <cstring>

#include "core/imaging/Decoders.h"

// Wireless bitmaps of type 0: a type number, a fixed header byte with
// optional extension headers, width and height, then rows of 1-bit pixels,
// most significant bit first, each row padded to a whole byte. A set bit is
// white. The result is a 1-bit image with the palette black, white.
//
// The format has next to no signature, so the rows must fill the rest of the
// file exactly: a file with bytes missing or left over is not taken for one.

namespace imaging {
namespace {

// A number of 7 bits a byte, most significant group first, the top bit of a
// byte saying another follows. Four bytes give 28 bits, more than any
// picture needs, so longer numbers are refused and nothing can overflow.
bool readNumber(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4 && p != end; ++i) {
        const std::uint8_t b = *p++;
        value = (value << 7) | (b & 0x7Fu);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Extension headers carry nothing we use, but have to be stepped over:
// type 0 is a run of bytes each flagging a successor in its top bit, type 3
// a list of parameter and value pairs whose lengths sit in a leading byte.
bool skipExtensions(const std::uint8_t*& p, const std::uint8_t* end, unsigned type) {
    if (type == 0) {
        while (p != end)
            if (!(*p++ & 0x80)) return true;
        return false;
    }
    if (type != 3) return false;
    for (;;) {
        if (p == end) return false;
        const std::uint8_t head = *p++;
        const std::size_t length = ((head >> 4) & 0x07u) + (head & 0x0Fu);
        if (static_cast<std::size_t>(end - p) < length) return false;
        p += length;
        if (!(head & 0x80)) return true;
    }
}

bool decodeWbmp(const std::uint8_t* data, std::size_t size, Image& image) {
    const std::uint8_t* p = data;
    const std::uint8_t* const end = data + size;
    std::uint32_t type, width, height;
    if (!readNumber(p, end, type) || type != 0 || p == end) return false;
    // The fixed header's low five bits are reserved, and the extension type
    // in bits 5 and 6 means nothing unless bit 7 announces extensions.
    const std::uint8_t fixed = *p++;
    if (fixed & 0x80) {
        if ((fixed & 0x1F) || !skipExtensions(p, end, (fixed >> 5) & 3u)) return false;
    } else if (fixed) {
        return false;
    }
    if (!readNumber(p, end, width) || !readNumber(p, end, height) || width == 0 || height == 0) return false;

    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    if (std::uint64_t(rowBytes) * height != std::uint64_t(end - p)) return false;
    // Black and white, as the grey palette of a 1-bit image has them.
    if (!image.Create(width, height, 1)) return false;
    for (std::uint32_t y = 0; y < height; ++y, p += rowBytes) std::memcpy(image.row(y), p, rowBytes);
    return true;
}

}  // namespace

bool DecodeWbmp(const std::uint8_t* data, std::size_t size, Image& image) {
    return KeptIfDecoded(decodeWbmp(data, size, image), image);
}

}  // namespace imaging
