#include <algorithm>
#include <cstring>
#include <vector>

#include <png.h>

#include "core/imaging/Decoders.h"

// PNG through libpng, read from the buffer in memory.
//
// What each kind of picture becomes:
// - Palette pictures keep their palette (padded with black to the depth's
//   full size). 1-, 4- and 8-bit indices are read as they are; 2-bit ones are
//   widened to one byte each, an 8-bit image. A tRNS chunk gives an alpha
//   plane from the index of each pixel.
// - Grey pictures get a grey palette: 1- and 4-bit ones keep their depth,
//   2-bit ones are widened to 8 bits of grey, 16-bit ones keep their top
//   eight bits. A tRNS colour key makes them 8 bits with an alpha plane; the
//   key is compared at the file's own depth, before anything is narrowed.
// - RGB pictures become 24 bits, 16-bit ones cut to their top eight bits; a
//   tRNS colour key gives an alpha plane.
// - RGB with alpha and grey with alpha become 24 bits with an alpha plane.
// An alpha plane in which every pixel is opaque is dropped: it would cost
// memory and blending time for nothing.
//
// No gamma or colour-profile correction is made, so the same file gives the
// same bytes everywhere. Chunks after the image data carry nothing that is
// shown, so they are not read: a file cut off after its last pixel loads.
//
// libpng reports errors by longjmp to the setjmp in readPng. Only plain C data
// lives in that function; the reader state, the scratch row and the libpng
// structures belong to DecodePng, which the jump never leaves.

namespace imaging {
namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void readData(png_structp png, png_bytep out, std::size_t length) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos) png_error(png, "data ends early");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Where the decoded pixels go.
struct Plan {
    int bpp = 0;
    // Bytes a pixel in libpng's output when it carries alpha next to the
    // colour (2: grey and alpha, 4: blue, green, red and alpha), else 0 and
    // rows are decoded straight into the image.
    int withAlpha = 0;
};

// Chooses libpng's transformations for the picture and what they give.
bool plan(png_structp png, png_infop info, Plan& p) {
    const int depth = png_get_bit_depth(png, info);
    const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    switch (png_get_color_type(png, info)) {
    case PNG_COLOR_TYPE_PALETTE:
        if (depth == 2) png_set_packing(png);
        p.bpp = depth == 2 ? 8 : depth;
        return true;
    case PNG_COLOR_TYPE_GRAY:
        if (keyed) {
            png_set_tRNS_to_alpha(png);
            png_set_strip_16(png);
            p.bpp = 8;
            p.withAlpha = 2;
        } else if (depth == 2) {
            png_set_expand_gray_1_2_4_to_8(png);
            p.bpp = 8;
        } else {
            png_set_strip_16(png);
            p.bpp = std::min(depth, 8);
        }
        return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        p.bpp = 24;
        p.withAlpha = 4;
        return true;
    case PNG_COLOR_TYPE_RGB:
        png_set_strip_16(png);
        png_set_bgr(png);
        if (keyed) {
            png_set_tRNS_to_alpha(png);
            p.withAlpha = 4;
        }
        p.bpp = 24;
        return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_strip_16(png);
        png_set_bgr(png);
        p.bpp = 24;
        p.withAlpha = 4;
        return true;
    default:
        return false;
    }
}

// libpng writes only the pixels of the current pass into a row of an
// interlaced picture, so the row handed to it must already hold the earlier
// passes' pixels.
void joinAlpha(const std::uint8_t* colour, const std::uint8_t* alpha, std::uint8_t* out, std::uint32_t width,
               int channels) {
    const int c = channels - 1;
    for (std::uint32_t x = 0; x < width; ++x, colour += c, out += channels) {
        std::memcpy(out, colour, static_cast<std::size_t>(c));
        out[c] = alpha[x];
    }
}

void splitAlpha(const std::uint8_t* in, std::uint8_t* colour, std::uint8_t* alpha, std::uint32_t width,
                int channels) {
    const int c = channels - 1;
    for (std::uint32_t x = 0; x < width; ++x, in += channels, colour += c) {
        std::memcpy(colour, in, static_cast<std::size_t>(c));
        alpha[x] = in[c];
    }
}

void setPalette(png_structp png, png_infop info, Image& image) {
    png_colorp entries = nullptr;
    int count = 0;
    std::vector<RGBQuad>& palette = image.palette();
    palette.assign(std::size_t(1) << image.GetBpp(), RGBQuad{});
    if (!png_get_PLTE(png, info, &entries, &count)) return;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), palette.size());
    for (std::size_t i = 0; i < n; ++i) palette[i] = RGBQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
}

// The alpha of each palette entry from the tRNS chunk: entries past its end
// are opaque. False when no entry is transparent at all.
bool paletteAlpha(png_structp png, png_infop info, std::uint8_t (&alpha)[256]) {
    std::fill(alpha, alpha + 256, 255);
    png_bytep trans = nullptr;
    int count = 0;
    if (!png_get_tRNS(png, info, &trans, &count, nullptr) || !trans) return false;
    bool any = false;
    for (int i = 0; i < std::min(count, 256); ++i) {
        alpha[i] = trans[i];
        any = any || trans[i] != 255;
    }
    return any;
}

void applyPaletteAlpha(Image& image, const std::uint8_t (&table)[256]) {
    const int bpp = image.GetBpp();
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        const std::uint8_t* row = image.row(y);
        std::uint8_t* alpha = image.alphaRow(y);
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x) {
            std::uint8_t index;
            if (bpp == 8) {
                index = row[x];
            } else if (bpp == 4) {
                index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
            } else {
                index = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
            alpha[x] = table[index];
        }
    }
}

void dropOpaqueAlpha(Image& image) {
    if (!image.hasAlpha()) return;
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        const std::uint8_t* a = image.alphaRow(y);
        if (std::any_of(a, a + image.GetWidth(), [](std::uint8_t v) { return v != 255; })) return;
    }
    image.AlphaDelete();
}

// Holds nothing with a destructor: errors leave it by longjmp.
bool readPng(png_structp png, png_infop info, std::vector<std::uint8_t>& scratch, Image& image) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    Plan p;
    if (!plan(png, info, p)) return false;
    // Before libpng sets up anything the size of a row: Create refuses a
    // picture larger than an image may be.
    if (!image.Create(width, height, p.bpp)) return false;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // What libpng will hand over must be what the plan expects, or a row
    // would overrun the image's.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const int channels = png_get_channels(png, info);
    const int bits = png_get_bit_depth(png, info);
    if (p.withAlpha) {
        if (channels != p.withAlpha || bits != 8 || rowBytes != std::size_t(width) * channels) return false;
        if (!image.AlphaCreate()) return false;
        scratch.resize(rowBytes);
    } else {
        if (channels * bits != p.bpp || rowBytes > image.stride()) return false;
    }

    std::uint8_t paletteTable[256];
    const bool palette = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    const bool transparentEntries = palette && paletteAlpha(png, info, paletteTable);
    if (palette) setPalette(png, info, image);

    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (!p.withAlpha) {
                png_read_row(png, image.row(y), nullptr);
                continue;
            }
            if (interlaced) joinAlpha(image.row(y), image.alphaRow(y), scratch.data(), width, p.withAlpha);
            png_read_row(png, scratch.data(), nullptr);
            splitAlpha(scratch.data(), image.row(y), image.alphaRow(y), width, p.withAlpha);
        }
    }

    if (transparentEntries) {
        if (!image.AlphaCreate()) return false;
        applyPaletteAlpha(image, paletteTable);
    }
    dropOpaqueAlpha(image);
    return true;
}

// Streams a plain RGB picture, 8 or 16 bits a sample, not interlaced and
// with no transparent colour, into the receiver: the transformations are
// those readPng chooses for it, so the rows are the bytes the whole image
// would hold. Anything else is refused before the receiver starts.
// Holds nothing with a destructor: errors leave it by longjmp.
bool readPngRows(png_structp png, png_infop info, const Reader& reader, RowReceiver& receiver) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_valid(png, info, PNG_INFO_tRNS) ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    Plan p;
    if (!plan(png, info, p) || p.bpp != 24 || p.withAlpha) return false;
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != std::size_t(width) * 3)
        return false;
    if (!receiver.start(width, height, 24)) return false;
    std::size_t passedTo = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, receiver.row(y), nullptr);
        receiver.rowsDone(y + 1);
        if (reader.pos >= passedTo + (1u << 20)) {
            receiver.passed(passedTo, reader.pos);
            passedTo = reader.pos;
        }
    }
    return true;
}

class ReadStruct {
public:
    ReadStruct() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~ReadStruct() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

}  // namespace

namespace {

void limit(png_structp png) {
    // Each side may be no larger than a row an image can hold, and never
    // larger than libpng's own default; the area is checked by Create as soon
    // as the header is known.
    const std::size_t side = std::min<std::size_t>(PNG_USER_WIDTH_MAX, Image::maxPixelBytes() / 3);
    png_set_user_limits(png, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side));
    // Every chunk but the header, the palette, the transparency and the
    // pixel data is skipped unread: nothing else changes what is shown, and
    // libpng sets aside a buffer of the length a text or palette-suggestion
    // chunk claims before it reads a byte of it. A damaged length of two
    // gigabytes only warns that it is too large, so a file of a hundred bytes
    // would cost that much memory. Skipped chunks are read through a small
    // buffer of libpng's own and end the load where the file ends.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // A chunk libpng does keep may not inflate past a few megabytes.
    png_set_chunk_malloc_max(png, 8u << 20);
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    ReadStruct s;
    if (!s.png || !s.info) return false;
    Reader reader{data, size, 0};
    png_set_read_fn(s.png, &reader, readData);
    limit(s.png);
    std::vector<std::uint8_t> scratch;
    return KeptIfDecoded(readPng(s.png, s.info, scratch, image), image);
}

bool DecodePngRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    ReadStruct s;
    if (!s.png || !s.info) return false;
    Reader reader{data, size, 0};
    png_set_read_fn(s.png, &reader, readData);
    limit(s.png);
    return readPngRows(s.png, s.info, reader, receiver);
}

}  // namespace imaging
