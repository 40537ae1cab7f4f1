/*
 * Holds a picture as padded rows of 1, 4, 8 or 24 bits, with a palette up to 8 bits and an
 * optional alpha plane of one byte a pixel, and loads, encodes, edits and draws it. PixelMemory
 * owns the pixel block together with the function that frees it, and Create() and Attach() are
 * where an image takes such a block. Load() reads the file and passes it to Decode(), which tries
 * decoders until one succeeds and then turns the result upright. Operations that change depth or
 * size build a second image and move it over this one, so they can still read the old pixels while
 * writing.
 */
#include "core/imaging/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/imaging/Decoders.h"
#include "core/imaging/FileBytes.h"
#include "core/imaging/Orientation.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace imaging {

// ---- PixelMemory --------------------------------------------------------

// Under AddressSanitizer every block goes through the allocator it watches,
// so that a decoder writing past a large image is caught too.
#if defined(__SANITIZE_ADDRESS__)
#define CORVELLA_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVELLA_PLAIN_ALLOCATION 1
#endif
#endif

#if defined(__linux__) && !defined(CORVELLA_PLAIN_ALLOCATION)
namespace {
// 4 MiB, or 4194304 bytes: blocks from this size up are mapped directly with a huge page hint,
// smaller ones come from calloc.
constexpr std::size_t kHugeThreshold = 4u << 20;
}
#endif

PixelMemory::~PixelMemory() { release(); }

// The assignment releases the current block first, so the members must already hold their empty
// defaults at this point.
PixelMemory::PixelMemory(PixelMemory&& other) noexcept { *this = std::move(other); }

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        release();
        // After release() this side is empty, so swapping hands the block over and leaves the
        // other object empty. The release function and context travel with the data, because a
        // mapped block must not reach free().
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(release_, other.release_);
        std::swap(context_, other.context_);
    }
    return *this;
}

namespace {
void freeBlock(std::uint8_t* data, std::size_t, void*) { std::free(data); }
#if defined(__linux__) && !defined(CORVELLA_PLAIN_ALLOCATION)
// munmap needs the length that was mapped, which is why size_ has to stay the size given to
// adopt().
void unmapBlock(std::uint8_t* data, std::size_t size, void*) { ::munmap(data, size); }
#endif
}  // namespace

// The old block is gone even when the new allocation fails. Both ways of allocating return zeroed
// memory, which callers may rely on: a fresh image starts with every index or channel at 0.
bool PixelMemory::allocate(std::size_t bytes) {
    release();
    if (bytes == 0) return true;
#if defined(__linux__) && !defined(CORVELLA_PLAIN_ALLOCATION)
    if (bytes >= kHugeThreshold) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint; without it the memory still works
        adopt(static_cast<std::uint8_t*>(p), bytes, unmapBlock, nullptr);
        return true;
    }
#endif
    auto* p = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!p) return false;
    adopt(p, bytes, freeBlock, nullptr);
    return true;
}

// Takes ownership: release will be called with data, size and context when the block is let go.
// The old block is freed first, so data must not belong to the block already held.
void PixelMemory::adopt(std::uint8_t* data, std::size_t size, Releaser release, void* context) {
    // The parameter hides the method of the same name, hence the explicit this.
    this->release();
    data_ = data;
    size_ = size;
    release_ = release;
    context_ = context;
}

void PixelMemory::release() {
    // A block without a release function is simply forgotten. Clearing the fields afterwards makes
    // a second call harmless, as when the destructor follows an explicit release.
    if (data_ && release_) release_(data_, size_, context_);
    data_ = nullptr;
    size_ = 0;
    release_ = nullptr;
    context_ = nullptr;
}

// ---- Sizes --------------------------------------------------------------

namespace {

std::size_t& maxBytes() {
    // A quarter of the address space on 32-bit builds, 1 GiB elsewhere.
    static std::size_t limit = sizeof(void*) >= 8 ? (std::size_t(1) << 30) : (std::size_t(1) << 29);
    // Returned by reference so that the getter, the setter and the size checks share one value.
    return limit;
}

}  // namespace

std::size_t Image::maxPixelBytes() { return maxBytes(); }
// Affects later size checks only; images that already exist keep their memory.
void Image::setMaxPixelBytes(std::size_t bytes) { maxBytes() = bytes; }

// Rows are padded to a multiple of four bytes. Ten pixels of 24 bits are 240 bits, which round up
// to 8 words, or 32 bytes for 30 bytes of colour. The result 0 stands for an unsupported depth, a
// zero width or a row above the limit, so callers must test for it before dividing by it.
std::size_t Image::rowBytes(std::uint32_t width, int bpp) {
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return 0;
    // Computed in 64 bits, since width times depth can exceed 32 bits.
    std::uint64_t bits = std::uint64_t(width) * std::uint64_t(bpp);
    std::uint64_t bytes = ((bits + 31) / 32) * 4;
    if (bytes > maxBytes()) return 0;
    return static_cast<std::size_t>(bytes);
}

bool Image::Create(std::uint32_t width, std::uint32_t height, int bpp, int /*type*/) {
    Destroy();
    std::size_t stride = rowBytes(width, bpp);
    // The product is checked in 64 bits before the size_t multiplication below, which could
    // otherwise wrap on a 32-bit build and allocate too little.
    if (width == 0 || height == 0 || stride == 0 || std::uint64_t(stride) * height > maxBytes()) return false;
    PixelMemory memory;
    return memory.allocate(stride * height) && Attach(width, height, bpp, std::move(memory));
}

// Takes over a block that is already laid out in padded rows. It is passed by value, so a refused
// block is freed on return. The image is emptied first and stays empty on failure.
bool Image::Attach(std::uint32_t width, std::uint32_t height, int bpp, PixelMemory memory, bool bottomUp) {
    Destroy();
    std::size_t stride = rowBytes(width, bpp);
    // Dividing avoids an overflowing product, and the stride test before it keeps the divisor from
    // being 0. A block of 100 bytes with a stride of 32 holds 3 whole rows, so a height of 4 is
    // refused.
    if (width == 0 || height == 0 || stride == 0 || memory.size() / stride < height) return false;
    pixels_ = std::move(memory);
    bottomUp_ = bottomUp;
    width_ = width;
    height_ = height;
    bpp_ = bpp;
    stride_ = stride;
    // Palette images start out grey; a decoder with its own palette has to set it after this call,
    // not before.
    if (bpp <= 8) SetGrayPalette();
    return true;
}

void Image::Destroy() {
    pixels_.release();
    palette_.clear();
    alpha_.clear();
    width_ = height_ = 0;
    bpp_ = 0;
    stride_ = 0;
    bottomUp_ = false;
    // Create() and Attach() come through here too, so an orientation set before either of them is
    // lost.
    orientation_ = 1;
}

void Image::SetGrayPalette() {
    if (bpp_ > 8) return;
    int n = 1 << bpp_;
    palette_.assign(static_cast<std::size_t>(n), RGBQuad{});
    for (int i = 0; i < n; ++i) {
        // Spreads the levels evenly from 0 to 255: at 4 bits the step is 17, so index 5 becomes
        // 85; at 1 bit the two entries are black and white.
        auto v = static_cast<std::uint8_t>(i * 255 / (n - 1));
        palette_[static_cast<std::size_t>(i)] = RGBQuad{v, v, v, 0};
    }
}

bool Image::AlphaCreate() {
    if (!IsValid()) return false;
    // An existing plane is kept with its values, so calling this again does not make the picture
    // opaque.
    if (!alpha_.empty()) return true;
    try {
        // 255 is opaque. The plane has no row padding, unlike the pixels.
        alpha_.assign(static_cast<std::size_t>(width_) * height_, 255);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// ---- Loading and saving -------------------------------------------------

namespace {

using DecodeFn = bool (*)(const std::uint8_t*, std::size_t, Image&);

// Maps a format number to its decoder. Null means an unknown number or a format not built in, so
// the result must be tested before it is called.
DecodeFn decoderFor(int format) {
    switch (format) {
    case 1: return DecodeBmp;
    case 2: return DecodeJpeg;
    case 3: return DecodePng;
    case 4: return DecodeIco;
    case 5: return DecodeTiff;
    case 6: return DecodeTga;
    case 7: return DecodePcx;
    case 8: return DecodeWbmp;
    case 9: return DecodeMetafile;
#if defined(CORVELLA_WITH_WEBP)
    case 10: return DecodeWebp;
#endif
#if defined(CORVELLA_WITH_AVIF)
    case 11: return DecodeAvif;
#endif
#if defined(CORVELLA_WITH_JXL)
    case 12: return DecodeJxl;
#endif
    default: return nullptr;
    }
}

// The order in which every decoder is tried when the named one fails.
// The formats with a signature come first, the newer ones among them before
// the formats without one (Targa, PCX, WBMP, metafiles), whose decoders
// could otherwise take a stranger's bytes for a picture.
const int kFallbackOrder[] = {1, 2, 4, 3, 5, 10, 11, 12, 6, 7, 8, 9};

}  // namespace

// Picks the decoder by the first bytes of the data; format matters only for Targa, which is tested
// last. Once a signature matches, that decoder's answer is final and no other is tried. Each test
// checks size before touching data, so short or empty input falls through to false.
bool DecodeRows(const std::uint8_t* data, std::size_t size, int format, RowReceiver& receiver) {
    auto attempt = [&](bool (*fn)(const std::uint8_t*, std::size_t, RowReceiver&)) {
        try {
            return fn(data, size, receiver);
        } catch (const std::bad_alloc&) {
            // Only running out of memory is turned into a failure here; other exceptions pass on
            // to the caller.
            return false;
        }
    };
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return attempt(DecodeJpegRows);
    if (size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') return attempt(DecodePngRows);
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
        return attempt(DecodeTiffRows);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return attempt(DecodeBmpRows);
#if defined(CORVELLA_WITH_WEBP)
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return attempt(DecodeWebpRows);
#endif
#if defined(CORVELLA_WITH_AVIF)
    // Matches on the box type at offset 4 alone, whatever brand follows it.
    if (size >= 12 && std::memcmp(data + 4, "ftyp", 4) == 0) return attempt(DecodeAvifRows);
#endif
#if defined(CORVELLA_WITH_JXL)
    if ((size >= 2 && data[0] == 0xFF && data[1] == 0x0A) ||
        (size >= 12 && std::memcmp(data, "\0\0\0\x0CJXL \r\n\x87\n", 12) == 0))
        return attempt(DecodeJxlRows);
#endif
    if (format == 6) return attempt(DecodeTgaRows);
    return false;
}

// Splits four-channel pixels into 24-bit colour, stored blue first, and an alpha plane made only
// when needed. With redFirst, the input 10, 20, 30, 255 is stored as 30, 20, 10. A picture that is
// opaque throughout gets no plane.
bool FromFourChannels(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width, std::uint32_t height,
                      bool redFirst, Image& image) {
    if (!image.Create(width, height, 24)) return false;
    const int red = redFirst ? 0 : 2, blue = redFirst ? 2 : 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels + stride * y;
        std::uint8_t* out = image.row(y);
        for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[blue];
            out[1] = in[1];
            out[2] = in[red];
            if (in[3] != 255) {
                // Created at the first pixel that is not opaque. The new plane is filled with 255,
                // which is already right for the pixels passed before.
                if (!image.hasAlpha() && !image.AlphaCreate()) return false;
                image.alphaRow(y)[x] = in[3];
            }
        }
    }
    return true;
}

bool Image::Load(const std::string& path, int format) {
    // Must outlive the Decode() call, which reads straight from its memory.
    FileBytes data;
    Destroy();
    if (!data.read(path)) return false;
    return Decode(data.data(), data.size(), format);
}

// Tries the decoder named by format first, then the others in fallback order. The image is empty
// whenever this returns false.
bool Image::Decode(const std::uint8_t* data, std::size_t size, int format) {
    Destroy();
    auto attempt = [&](DecodeFn fn) {
        bool ok = false;
        try {
            ok = fn(data, size, *this);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        // Clears what a failed decoder left behind, so the next one starts from an empty image.
        if (!ok) Destroy();
        return ok;
    };
    bool decoded = false;
    DecodeFn named = decoderFor(format);
    if (named && attempt(named)) {
        decoded = true;
    } else {
        for (int f : kFallbackOrder)
            if (f != format && decoderFor(f) && attempt(decoderFor(f))) {
                decoded = true;
                break;
            }
    }
    if (!decoded) return false;
    // A photo stored turned shows upright, as the camera saw it.
    const int turn = orientation_;
    // Set to upright before turning, so that the finished image no longer carries a turn that has
    // already been applied.
    orientation_ = 1;
    if (!Orient(*this, turn)) {
        Destroy();
        return false;
    }
    return true;
}

namespace {

// Low byte first, as BMP stores its numbers: 0x1234 is written as 34 12.
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Writes the header and then the rows from the bottom up, the order a positive height in the
// header announces. The stride already has the four-byte padding BMP asks for, so rows go out
// whole. Alpha is not written.
std::string Image::EncodeBmp() const {
    std::string out = BmpHeader();
    if (out.empty()) return out;
    out.reserve(out.size() + stride_ * height_);
    // The test comes before the decrement, so y runs from height_ - 1 down to 0 without an
    // unsigned value dropping below zero in the body.
    for (std::uint32_t y = height_; y-- > 0;) out.append(reinterpret_cast<const char*>(row(y)), stride_);
    return out;
}

std::string Image::BmpHeader() const {
    std::string out;
    if (!IsValid()) return out;
    std::uint32_t colours = bpp_ <= 8 ? (1u << bpp_) : 0;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. An 8-bit image of 10
    // by 2 has a 1024-byte palette, so its pixels start at 1078; with 2 rows of 12 bytes the file
    // is 1102 bytes long.
    std::uint32_t offset = 54 + 4 * colours;
    std::uint32_t imageSize = static_cast<std::uint32_t>(stride_ * height_);
    out += "BM";
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width_);
    put32(out, height_);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bpp_));
    put32(out, 0);
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, colours);
    put32(out, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // Missing palette entries are written as black, since the offset above counts a full
        // palette.
        RGBQuad c = i < palette_.size() ? palette_[i] : RGBQuad{};
        out += static_cast<char>(c.blue);
        out += static_cast<char>(c.green);
        out += static_cast<char>(c.red);
        out += '\0';
    }
    return out;
}

// ---- Pixels -------------------------------------------------------------

std::uint8_t Image::GetPixelIndex(long x, long y) const {
    if (bpp_ > 8 || !IsValid()) return 0;
    // A place outside the image reads the pixel at 0, 0, whereas the setters ignore such places.
    if (!inside(x, y)) x = y = 0;
    const std::uint8_t* r = row(static_cast<std::uint32_t>(y));
    switch (bpp_) {
    case 8: return r[x];
    // The left pixel of a pair sits in the high four bits: in the byte 0xA5, x = 0 gives 10 and x
    // = 1 gives 5.
    case 4: return (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default: return (r[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void Image::SetPixelIndex(long x, long y, std::uint8_t index) {
    if (bpp_ > 8 || !inside(x, y)) return;
    std::uint8_t* r = row(static_cast<std::uint32_t>(y));
    switch (bpp_) {
    case 8: r[x] = index; break;
    case 4: {
        int shift = (x & 1) ? 0 : 4;
        // Clears the pixel's own four bits and leaves its neighbour alone. Writing 3 at x = 0 into
        // 0xA5 gives 0x35. Higher bits of index are dropped.
        r[x >> 1] = static_cast<std::uint8_t>((r[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        break;
    }
    default: {
        // The leftmost pixel is the top bit, so x = 10 is bit 5 of the second byte.
        int shift = 7 - static_cast<int>(x & 7);
        r[x >> 3] = static_cast<std::uint8_t>((r[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
        break;
    }
    }
}

RGBQuad Image::GetPixelColor(long x, long y) const {
    if (!IsValid()) return RGBQuad{};
    if (!inside(x, y)) x = y = 0;
    if (bpp_ <= 8) {
        std::uint8_t i = GetPixelIndex(x, y);
        RGBQuad c = i < palette_.size() ? palette_[i] : RGBQuad{};
        c.reserved = 0;
        return c;
    }
    const std::uint8_t* p = row(static_cast<std::uint32_t>(y)) + 3 * static_cast<std::size_t>(x);
    return RGBQuad{p[0], p[1], p[2], 0};
}

// Searches the palette for the smallest squared distance over the three channels. Among equals the
// first entry wins, and an empty palette gives 0. The largest distance, 3 * 255 * 255 = 195075,
// fits a long.
std::uint8_t Image::GetNearestIndex(RGBQuad c) const {
    long best = std::numeric_limits<long>::max();
    std::uint8_t bestIndex = 0;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const RGBQuad& p = palette_[i];
        long db = long(p.blue) - c.blue, dg = long(p.green) - c.green, dr = long(p.red) - c.red;
        long d = db * db + dg * dg + dr * dr;
        if (d < best) {
            best = d;
            bestIndex = static_cast<std::uint8_t>(i);
            if (d == 0) break;
        }
    }
    return bestIndex;
}

void Image::SetPixelColor(long x, long y, RGBQuad c) {
    if (!inside(x, y)) return;
    if (bpp_ <= 8) {
        // A palette image cannot take a new colour, so the pixel gets the closest one it has.
        SetPixelIndex(x, y, GetNearestIndex(c));
        return;
    }
    std::uint8_t* p = row(static_cast<std::uint32_t>(y)) + 3 * static_cast<std::size_t>(x);
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

// ---- Whole-image operations ---------------------------------------------

void Image::Mirror() {
    if (!IsValid()) return;
    for (std::uint32_t y = 0; y < height_; ++y) {
        // Whole three-byte pixels are swapped, since reversing the bytes would also exchange red
        // and blue. Packed pixels below go through the index accessors because several share a
        // byte.
        if (bpp_ == 24) {
            std::uint8_t* r = row(y);
            for (std::uint32_t a = 0, b = width_ - 1; a < b; ++a, --b)
                for (int k = 0; k < 3; ++k) std::swap(r[3 * a + k], r[3 * b + k]);
        } else {
            for (long a = 0, b = long(width_) - 1; a < b; ++a, --b) {
                std::uint8_t ia = GetPixelIndex(a, y), ib = GetPixelIndex(b, y);
                SetPixelIndex(a, y, ib);
                SetPixelIndex(b, y, ia);
            }
        }
        if (hasAlpha()) std::reverse(alphaRow(y), alphaRow(y) + width_);
    }
}

void Image::Flip() {
    if (!IsValid()) return;
    std::vector<std::uint8_t> tmp(stride_);
    for (std::uint32_t a = 0, b = height_ - 1; a < b; ++a, --b) {
        std::memcpy(tmp.data(), row(a), stride_);
        std::memcpy(row(a), row(b), stride_);
        std::memcpy(row(b), tmp.data(), stride_);
        // Alpha lies in its own plane and has to be moved along with the pixels.
        if (hasAlpha()) std::swap_ranges(alphaRow(a), alphaRow(a) + width_, alphaRow(b));
    }
}

namespace {
// The grey level of a colour: 0.299 R + 0.587 G + 0.114 B, truncated, in
// integers so that no rounding of the weights creeps in.
inline std::uint8_t grey(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The weights add up to 1000, so white stays 255; pure red gives 76245 / 1000 = 76.
    return static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114) / 1000);
}
}  // namespace

void Image::GrayScale() {
    if (!IsValid()) return;
    Image out;
    if (!out.Create(width_, height_, 8)) return;
    if (bpp_ == 24) {
        for (std::uint32_t y = 0; y < height_; ++y) {
            const std::uint8_t* s = row(y);
            std::uint8_t* d = out.row(y);
            for (std::uint32_t x = 0; x < width_; ++x, s += 3) d[x] = grey(s[2], s[1], s[0]);
        }
    } else {
        // Each palette entry is converted once, and pixels then only look up their level. Unused
        // places stay 0.
        std::uint8_t levels[256] = {};
        for (std::size_t i = 0; i < palette_.size(); ++i)
            levels[i] = grey(palette_[i].red, palette_[i].green, palette_[i].blue);
        for (std::uint32_t y = 0; y < height_; ++y)
            for (std::uint32_t x = 0; x < width_; ++x) out.row(y)[x] = levels[GetPixelIndex(x, y)];
    }
    out.alpha_ = std::move(alpha_);
    *this = std::move(out);
}

void Image::Negative() {
    if (!IsValid()) return;
    if (bpp_ <= 8) {
        // Inverting the palette is enough, as the indices keep pointing at the same entries.
        for (RGBQuad& c : palette_) {
            c.blue = static_cast<std::uint8_t>(255 - c.blue);
            c.green = static_cast<std::uint8_t>(255 - c.green);
            c.red = static_cast<std::uint8_t>(255 - c.red);
        }
        return;
    }
    for (std::uint32_t y = 0; y < height_; ++y) {
        std::uint8_t* r = row(y);
        for (std::size_t i = 0; i < 3 * std::size_t(width_); ++i) r[i] = static_cast<std::uint8_t>(255 - r[i]);
    }
}

void Image::Dither(int method) {
    if (!IsValid() || bpp_ == 1) return;
    // Afterwards the image has a grey palette in which index and level are the same, so the loops
    // below can read the row bytes as levels.
    GrayScale();
    if (bpp_ != 8) return;
    Image out;
    if (!out.Create(width_, height_, 1)) return;  // black and white
    if (method == 0) {
        // Floyd-Steinberg: each level, with the error carried to it, becomes
        // white above 128; its error goes 7/16 right, 3/16 down-left, 5/16
        // down and 1/16 down-right, each share truncated toward zero.
        std::vector<int> cur(width_ + 2, 0), next(width_ + 2, 0);
        for (std::uint32_t y = 0; y < height_; ++y) {
            std::fill(next.begin(), next.end(), 0);
            const std::uint8_t* s = row(y);
            for (std::uint32_t x = 0; x < width_; ++x) {
                // The error rows are shifted by one and two cells wider than the image. The share
                // carried to column x is at x + 1, and those falling off either side land in spare
                // cells without a bounds test.
                int level = s[x] + cur[x + 1];
                int value = level > 128 ? 255 : 0;
                if (value) out.SetPixelIndex(x, y, 1);
                int e = level - value;
                // For a level of 200 the pixel turns white and e is -55: -24 goes right, -10
                // down-left, -17 down and -3 down-right.
                cur[x + 2] += e * 7 / 16;
                next[x] += e * 3 / 16;
                next[x + 1] += e * 5 / 16;
                next[x + 2] += e * 1 / 16;
            }
            // The errors collected for the row below become the current ones; the old row is
            // cleared at the top of the loop, or its errors would be added again.
            std::swap(cur, next);
        }
    } else {
        // Ordered dithering: white where the level is above the 4x4 Bayer
        // threshold of the pixel's place.
        static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        for (std::uint32_t y = 0; y < height_; ++y) {
            const std::uint8_t* s = row(y);
            // Thresholds run from 8 to 248 in steps of 16. A level of 100 is white where the
            // matrix holds 5 (threshold 88) and black where it holds 6 (threshold 104).
            for (std::uint32_t x = 0; x < width_; ++x)
                if (s[x] > bayer[y & 3][x & 3] * 16 + 8) out.SetPixelIndex(x, y, 1);
        }
    }
    out.alpha_ = std::move(alpha_);
    *this = std::move(out);
}

// Applies a square kernel of size * size weights, stored row by row and centred on size / 2.
// Results go to a second image, so pixels already filtered do not feed into their neighbours.
// Alpha is carried over unfiltered.
void Image::Filter(const long* kernel, int size, long divisor, long offset) {
    if (!IsValid() || size < 1 || divisor == 0) return;
    const long half = size / 2;
    Image out;
    if (!out.Create(width_, height_, bpp_)) return;
    // Needed before the first SetPixelColor(), which looks for the nearest colour in this palette.
    out.palette_ = palette_;
    // Neighbours beyond the edge repeat the edge pixel.
    auto clampX = [&](long x) { return std::min(std::max(x, 0L), long(width_) - 1); };
    auto clampY = [&](long y) { return std::min(std::max(y, 0L), long(height_) - 1); };
    for (long y = 0; y < long(height_); ++y) {
        for (long x = 0; x < long(width_); ++x) {
            long sb = 0, sg = 0, sr = 0;
            for (long j = 0; j < size; ++j) {
                for (long i = 0; i < size; ++i) {
                    long k = kernel[j * size + i];
                    RGBQuad c = GetPixelColor(clampX(x + i - half), clampY(y + j - half));
                    sb += k * c.blue;
                    sg += k * c.green;
                    sr += k * c.red;
                }
            }
            auto clamp = [&](long v) {
                // The sum is divided before the offset is added, and only then limited to a byte:
                // with divisor 1 and offset 128, a sum of -300 gives -172 and is stored as 0.
                v = v / divisor + offset;
                return static_cast<std::uint8_t>(std::min(std::max(v, 0L), 255L));
            };
            out.SetPixelColor(x, y, RGBQuad{clamp(sb), clamp(sg), clamp(sr), 0});
        }
    }
    out.alpha_ = std::move(alpha_);
    *this = std::move(out);
}

void Image::IncreaseBpp(int bpp) {
    if (!IsValid() || bpp != 24 || bpp_ >= 24) return;
    Image out;
    if (!out.Create(width_, height_, 24)) return;
    for (std::uint32_t y = 0; y < height_; ++y) {
        std::uint8_t* d = out.row(y);
        for (std::uint32_t x = 0; x < width_; ++x, d += 3) {
            // Resolves the index through the palette, so the new pixels no longer need one.
            RGBQuad c = GetPixelColor(x, y);
            d[0] = c.blue;
            d[1] = c.green;
            d[2] = c.red;
        }
    }
    out.alpha_ = std::move(alpha_);
    *this = std::move(out);
}

// Images never hold more than 24 bits a pixel here: wider pictures become 24
// bits and an alpha plane when they are decoded.
void Image::DecreaseBpp(int /*bpp*/, bool /*errorDiffusion*/) {}

// Blends the four source pixels around each target position; the result has 24 bits whatever the
// source had.
bool Image::Resample(std::uint32_t width, std::uint32_t height, int /*mode*/) {
    if (!IsValid() || width == 0 || height == 0) return false;
    Image out;
    if (!out.Create(width, height, 24)) return false;
    const double rx = double(width_) / width, ry = double(height_) / height;
    std::vector<std::uint32_t> ix(width), ix1(width);
    std::vector<double> fx(width);
    for (std::uint32_t x = 0; x < width; ++x) {
        double sx = x * rx;
        ix[x] = static_cast<std::uint32_t>(sx);
        fx[x] = sx - ix[x];
        // The last column has no right neighbour and repeats itself. Enlarging 2 columns to 4 puts
        // x = 1 at 0.5, halfway between columns 0 and 1, and x = 3 at 1.5, where both neighbours
        // are column 1.
        ix1[x] = ix[x] < width_ - 1 ? ix[x] + 1 : ix[x];
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        double sy = y * ry;
        auto iy = static_cast<std::uint32_t>(sy);
        double fy = sy - iy;
        std::uint32_t iy1 = iy < height_ - 1 ? iy + 1 : iy;
        std::uint8_t* d = out.row(y);
        for (std::uint32_t x = 0; x < width; ++x, d += 3) {
            RGBQuad p00 = GetPixelColor(ix[x], iy), p10 = GetPixelColor(ix1[x], iy);
            RGBQuad p01 = GetPixelColor(ix[x], iy1), p11 = GetPixelColor(ix1[x], iy1);
            // The four weights add up to 1; with fx = 0.5 and fy = 0 the two upper pixels count
            // half each.
            double a = (1 - fx[x]) * (1 - fy), b = fx[x] * (1 - fy), c = (1 - fx[x]) * fy, e = fx[x] * fy;
            d[0] = static_cast<std::uint8_t>(p00.blue * a + p10.blue * b + p01.blue * c + p11.blue * e);
            d[1] = static_cast<std::uint8_t>(p00.green * a + p10.green * b + p01.green * c + p11.green * e);
            d[2] = static_cast<std::uint8_t>(p00.red * a + p10.red * b + p01.red * c + p11.red * e);
        }
    }
    *this = std::move(out);
    return true;
}

void Image::Clear(std::uint8_t value) {
    // Fills raw bytes, not pixels: in a 1-bit image 255 sets all pixels, while 1 sets just the
    // last of each eight. Palette and alpha stay as they are.
    if (IsValid()) std::memset(pixels_.data(), value, stride_ * height_);
}

// Without pixels the copy has the source's size, depth and palette but zeroed pixels. An empty
// source empties this image; if memory for the copy is refused, this image is left unchanged.
void Image::Copy(const Image& source, bool pixels, bool /*selection*/, bool alpha) {
    if (this == &source) return;
    Image out;
    if (source.IsValid()) {
        if (!out.Create(source.width_, source.height_, source.bpp_)) return;
        if (pixels)
            for (std::uint32_t y = 0; y < source.height_; ++y) std::memcpy(out.row(y), source.row(y), source.stride_);
        out.palette_ = source.palette_;
        if (alpha) out.alpha_ = source.alpha_;
    }
    *this = std::move(out);
}

// Draws the image stretched to w by h at x0, y0, taking the nearest source pixel and blending by
// alpha. Only a 24-bit canvas is accepted.
void Image::Draw2(Image& canvas, long x0, long y0, long w, long h) const {
    if (!IsValid() || !canvas.IsValid() || canvas.bpp_ != 24 || w <= 0 || h <= 0) return;
    const long cw = canvas.width_, ch = canvas.height_;
    // Clips the target to the canvas, while the source position is still measured from x0. With x0
    // = -10, w = 40 and a source 80 wide, canvas column 0 reads source column 10 * 80 / 40 = 20.
    const long xa = std::max(x0, 0L), xb = std::min(x0 + w, cw);
    const long ya = std::max(y0, 0L), yb = std::min(y0 + h, ch);
    if (xa >= xb || ya >= yb) return;
    // Source column of every destination column, computed once.
    std::vector<std::uint32_t> cols(static_cast<std::size_t>(xb - xa));
    for (long x = xa; x < xb; ++x)
        cols[static_cast<std::size_t>(x - xa)] =
            static_cast<std::uint32_t>((std::uint64_t(x - x0) * width_) / std::uint64_t(w));
    std::vector<RGBQuad> colours;
    if (bpp_ <= 8) {
        // Padded to 256 black entries so that any index a pixel can hold has a colour.
        colours.assign(256, RGBQuad{});
        std::copy(palette_.begin(), palette_.begin() + std::min<std::size_t>(palette_.size(), 256), colours.begin());
    }
    for (long y = ya; y < yb; ++y) {
        auto sy = static_cast<std::uint32_t>((std::uint64_t(y - y0) * height_) / std::uint64_t(h));
        const std::uint8_t* s = row(sy);
        const std::uint8_t* a = hasAlpha() ? alphaRow(sy) : nullptr;
        std::uint8_t* d = canvas.row(static_cast<std::uint32_t>(y)) + 3 * xa;
        for (std::size_t i = 0; i < cols.size(); ++i, d += 3) {
            std::uint32_t sx = cols[i];
            std::uint8_t b, g, r;
            if (bpp_ == 24) {
                b = s[3 * sx];
                g = s[3 * sx + 1];
                r = s[3 * sx + 2];
            } else {
                const RGBQuad& c = colours[GetPixelIndex(sx, sy)];
                b = c.blue;
                g = c.green;
                r = c.red;
            }
            if (a) {
                unsigned alpha = a[sx];
                // A fully transparent pixel leaves the canvas alone; the loop header still
                // advances d.
                if (alpha == 0) continue;
                if (alpha < 255) {
                    // Mixes by alpha in integers, rounding down: 200 over 100 at alpha 128 gives
                    // 38300 / 255 = 150.
                    b = static_cast<std::uint8_t>((b * alpha + d[0] * (255 - alpha)) / 255);
                    g = static_cast<std::uint8_t>((g * alpha + d[1] * (255 - alpha)) / 255);
                    r = static_cast<std::uint8_t>((r * alpha + d[2] * (255 - alpha)) / 255);
                }
            }
            d[0] = b;
            d[1] = g;
            d[2] = r;
        }
    }
}

}  // namespace imaging
