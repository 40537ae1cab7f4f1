// Writes the seed corpora of the fuzz targets: a handful of small, valid
// files per format, each showing a known picture.
//
//   make_seeds DIR            writes DIR/<format>/<name>.<ext> for every format,
//                             replacing whatever DIR held
//   make_seeds --check FMT    decodes every seed of one format with its own
//                             decoder and compares the result with the picture
//
// A fuzzer starts far deeper in a decoder from a file that loads than from
// noise, so the seeds cover the layouts each decoder has separate code for.
// The check keeps them honest: a seed its decoder refuses is worth little,
// and would hide either a writer mistake here or a decoder that rejects
// valid files.
//
// The simple formats are written byte by byte here; JPEG, PNG and TIFF go
// through the same libraries the decoders read them with, so those seeds are
// what common writers produce.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "JpegWriter.h"
#include "PngWriter.h"
#include "TiffWriter.h"
#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "make_seeds: %s\n", message.c_str());
    std::exit(1);
}

// ---- The pictures -------------------------------------------------------

struct Rgb {
    std::uint8_t r, g, b;
};

// What a format can show decides the colours of the picture: five colours,
// five greys, or black and white.
enum class Kind { Colour, Grey, Bilevel };

// A picture in four quadrants of different colours, so that a decoder that
// mirrors or flips the rows gets the corners wrong. A textured picture also
// has scattered pixels of a fifth colour inside its border, which gives the
// run-length writers both runs and literal stretches to encode; the corners
// are never touched by it.
struct Picture {
    std::uint32_t width, height;
    Kind kind;
    bool textured;
};

const std::vector<Rgb>& paletteOf(Kind kind) {
    static const std::vector<Rgb> colour = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};
    static const std::vector<Rgb> grey = {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}, {40, 40, 40}};
    static const std::vector<Rgb> bilevel = {{0, 0, 0}, {255, 255, 255}};
    switch (kind) {
    case Kind::Colour: return colour;
    case Kind::Grey: return grey;
    default: return bilevel;
    }
}

unsigned indexAt(const Picture& p, std::uint32_t x, std::uint32_t y) {
    const unsigned quadrant = (x * 2 / p.width) + 2 * (y * 2 / p.height);
    const bool spot = p.textured && x > 0 && y > 0 && x + 1 < p.width && y + 1 < p.height &&
                      (x * 7 + y * 3) % 11 == 0;
    if (p.kind == Kind::Bilevel) return unsigned(quadrant == 1 || quadrant == 2) ^ unsigned(spot);
    return spot ? 4 : quadrant;
}

Rgb colourAt(const Picture& p, std::uint32_t x, std::uint32_t y) { return paletteOf(p.kind)[indexAt(p, x, y)]; }

// The indices of row y packed at 1, 4 or 8 bits a pixel, leftmost pixel in
// the most significant bits, zero-padded to `bytes`.
Bytes packedRow(const Picture& p, std::uint32_t y, int bpp, std::size_t bytes) {
    Bytes row(bytes, 0);
    for (std::uint32_t x = 0; x < p.width; ++x) {
        const std::size_t bit = std::size_t(x) * bpp;
        const int shift = 8 - bpp - static_cast<int>(bit % 8);
        row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (indexAt(p, x, y) << shift));
    }
    return row;
}

// ---- Writing bytes ------------------------------------------------------

class Writer {
public:
    void u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void le16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void le32(std::uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    }
    void bytes(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t size() const { return bytes_.size(); }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

std::size_t dibStride(std::uint32_t width, int bpp) { return (std::size_t(width) * bpp + 31) / 32 * 4; }

// ---- BMP ----------------------------------------------------------------

struct BmpLayout {
    int bpp = 24;
    std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;
    std::uint32_t headerSize = 40;
    std::uint32_t coloursUsed = 0;         // 0: the depth's full palette
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// A run-length row, a stretch [from, to) at a time. Three equal values or
// more make a run; anything else goes out as a literal stretch, which the
// format only allows from three values on, so one or two values left over
// become runs of their own. At four bits a run byte holds two values that
// alternate, which lets a pair of different values go out as one run.
void encodeRle(Writer& w, const std::vector<unsigned>& v, std::size_t from, std::size_t to, int bpp) {
    auto runAt = [&](std::size_t i) {
        return i + 2 < to && v[i] == v[i + 1] && v[i] == v[i + 2];
    };
    std::size_t i = from;
    while (i < to) {
        if (runAt(i)) {
            std::size_t n = 1;
            while (i + n < to && v[i + n] == v[i] && n < 255) ++n;
            w.u8(unsigned(n));
            w.u8(bpp == 8 ? v[i] : (v[i] << 4) | v[i]);
            i += n;
            continue;
        }
        std::size_t j = i;
        while (j < to && j - i < 255 && !runAt(j)) ++j;
        const std::size_t n = j - i;
        if (n >= 3) {
            w.u8(0);
            w.u8(unsigned(n));
            std::size_t written = 0;
            if (bpp == 8) {
                for (std::size_t k = i; k < j; ++k) w.u8(v[k]);
                written = n;
            } else {
                for (std::size_t k = i; k < j; k += 2) w.u8((v[k] << 4) | (k + 1 < j ? v[k + 1] : 0));
                written = (n + 1) / 2;
            }
            if (written % 2) w.u8(0);
        } else if (bpp == 8) {
            for (std::size_t k = i; k < j; ++k) {
                w.u8(1);
                w.u8(v[k]);
            }
        } else {
            w.u8(unsigned(n));
            w.u8((v[i] << 4) | (n == 2 ? v[i + 1] : 0));
        }
        i = j;
    }
}

Bytes bmpPixels(const Picture& p, const BmpLayout& l) {
    Writer w;
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = l.topDown ? i : p.height - 1 - i;
        if (l.compression == 1 || l.compression == 2) {
            std::vector<unsigned> v(p.width);
            for (std::uint32_t x = 0; x < p.width; ++x) v[x] = indexAt(p, x, y);
            const int bpp = l.compression == 1 ? 8 : 4;
            // One row in the middle skips two pixels with a delta, so that
            // the seed carries every kind of escape the format has.
            if (y == p.height / 2 && p.width >= 4) {
                encodeRle(w, v, 0, 1, bpp);
                w.u8(0);
                w.u8(2);
                w.u8(2);
                w.u8(0);
                encodeRle(w, v, 3, v.size(), bpp);
            } else {
                encodeRle(w, v, 0, v.size(), bpp);
            }
            w.u8(0);
            w.u8(i + 1 < p.height ? 0 : 1);
            continue;
        }
        const std::size_t stride = dibStride(p.width, l.bpp);
        if (l.bpp <= 8) {
            w.bytes(packedRow(p, y, l.bpp, stride));
            continue;
        }
        const std::size_t start = w.size();
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            if (l.bpp == 16) {
                const bool wideGreen = l.masks[1] == 0x07E0;
                const unsigned v = wideGreen ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                             : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                w.le16(v);
            } else {
                w.u8(c.b);
                w.u8(c.g);
                w.u8(c.r);
                // The fourth byte: alpha where the layout has a mask for it,
                // varying so that the picture is neither opaque nor empty.
                if (l.bpp == 32) w.u8(l.masks[3] ? ((x + y) % 3 ? 255 : 96) : 0);
            }
        }
        w.zeros(stride - (w.size() - start));
    }
    return w.take();
}

Bytes bmp(const Picture& p, const BmpLayout& l) {
    const std::size_t entries = l.bpp > 8 ? 0 : l.coloursUsed ? l.coloursUsed : std::size_t(1) << l.bpp;
    const bool trailingMasks = l.compression == 3 && l.headerSize == 40;
    const Bytes pixels = bmpPixels(p, l);
    const std::uint32_t offset = 14 + l.headerSize + 4 * std::uint32_t(entries) + (trailingMasks ? 12 : 0);

    Writer w;
    w.u8('B');
    w.u8('M');
    w.le32(offset + std::uint32_t(pixels.size()));
    w.le32(0);
    w.le32(offset);
    w.le32(l.headerSize);
    w.le32(p.width);
    w.le32(l.topDown ? std::uint32_t(-std::int32_t(p.height)) : p.height);
    w.le16(1);
    w.le16(unsigned(l.bpp));
    w.le32(l.compression);
    w.le32(std::uint32_t(pixels.size()));
    w.le32(2835);
    w.le32(2835);
    w.le32(l.coloursUsed);
    w.le32(0);
    if (l.headerSize >= 56) {
        for (std::uint32_t m : l.masks) w.le32(m);
        // The colour space: calibrated sRGB, so the endpoints and gamma
        // values that follow are unused.
        w.le32(0x73524742);
        w.zeros(l.headerSize - 60);
    }
    if (trailingMasks)
        for (int i = 0; i < 3; ++i) w.le32(l.masks[i]);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (std::size_t i = 0; i < entries; ++i) {
        // Entries the picture does not use get a colour of their own, so a
        // decoder that picks the wrong one shows it.
        const Rgb c = i < pal.size() ? pal[i] : Rgb{std::uint8_t(i * 37), std::uint8_t(i * 11), 77};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    w.bytes(pixels);
    return w.take();
}

// ---- PNG, through libpng ------------------------------------------------

struct PngSeedLayout {
    int colourType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false;
};

Bytes png(const Picture& p, const PngSeedLayout& l) {
    PngLayout layout;
    layout.colorType = l.colourType;
    layout.depth = l.bitDepth;
    layout.interlaced = l.interlaced;
    if (l.colourType == PNG_COLOR_TYPE_PALETTE)
        for (const Rgb& c : paletteOf(p.kind)) layout.palette.push_back(png_color{c.r, c.g, c.b});
    if (l.transparency) {
        if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
            const png_byte alphas[5] = {255, 128, 255, 0, 200};
            layout.paletteAlpha.assign(alphas, alphas + layout.palette.size());
        } else {
            // The colour of the top-left quadrant becomes transparent.
            const Rgb c = colourAt(p, 0, 0);
            layout.keyed = true;
            layout.key.red = c.r;
            layout.key.green = c.g;
            layout.key.blue = c.b;
            layout.key.gray = c.r;
        }
    }
    const int channels = l.colourType == PNG_COLOR_TYPE_RGB          ? 3
                         : l.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : l.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const std::size_t rowBytes = (std::size_t(p.width) * channels * l.bitDepth + 7) / 8;
    Bytes out = WritePng(p.width, p.height, layout, [&](std::uint32_t y, std::uint8_t* row) {
        if (l.colourType == PNG_COLOR_TYPE_PALETTE || (l.colourType == PNG_COLOR_TYPE_GRAY && l.bitDepth < 8)) {
            const Bytes packed = packedRow(p, y, l.bitDepth, rowBytes);
            std::copy(packed.begin(), packed.end(), row);
            return;
        }
        auto sample = [&](std::uint8_t v) {
            *row++ = v;
            if (l.bitDepth == 16) *row++ = v;  // v * 257, high byte first
        };
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            if (channels >= 3) {
                sample(c.r);
                sample(c.g);
                sample(c.b);
            } else {
                sample(c.r);
            }
            if (channels == 2 || channels == 4) sample((x + y) % 3 ? 255 : 96);
        }
    });
    if (out.empty()) die("libpng failed to write a seed");
    return out;
}

// ---- JPEG, through libjpeg ----------------------------------------------

Bytes jpeg(const Picture& p, const JpegLayout& l) {
    const bool grey = p.kind != Kind::Colour;
    return WriteJpeg(p.width, p.height, grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB, l, [&](JDIMENSION y, JSAMPLE* row) {
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb colour = colourAt(p, x, y);
            if (grey) {
                row[x] = colour.r;
            } else {
                row[3 * x] = colour.r;
                row[3 * x + 1] = colour.g;
                row[3 * x + 2] = colour.b;
            }
        }
    });
}

// ---- TIFF, through libtiff ----------------------------------------------

struct TiffSeedLayout {
    std::uint16_t photometric;
    std::uint16_t bits = 8;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint32_t tile = 0;  // 0: strips of four rows
};

Bytes tiff(const Picture& p, const TiffSeedLayout& l) {
    const bool rgb = l.photometric == PHOTOMETRIC_RGB;
    TiffLayout layout;
    layout.samplesPerPixel = rgb ? 3 : 1;
    layout.bitsPerSample = l.bits;
    layout.photometric = l.photometric;
    layout.compression = l.compression;
    layout.rowsPerStrip = 4;
    layout.tileSize = l.tile;
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        const std::size_t n = std::size_t(1) << l.bits;
        layout.colourMap.assign(3 * n, 0);
        const std::vector<Rgb>& pal = paletteOf(p.kind);
        for (std::size_t i = 0; i < pal.size() && i < n; ++i) {
            layout.colourMap[i] = std::uint16_t(pal[i].r * 257);
            layout.colourMap[n + i] = std::uint16_t(pal[i].g * 257);
            layout.colourMap[2 * n + i] = std::uint16_t(pal[i].b * 257);
        }
    }

    // Sample values of one row, packed at the file's depth. A bilevel
    // picture stored as min-is-white has its bits inverted.
    const std::size_t rowBytes = (std::size_t(p.width) * layout.samplesPerPixel * l.bits + 7) / 8;
    Bytes out = WriteTiff(p.width, p.height, layout, [&](std::uint32_t y, std::uint8_t* row) {
        if (l.photometric == PHOTOMETRIC_PALETTE || l.bits < 8) {
            Bytes packed = packedRow(p, y, l.bits, rowBytes);
            if (l.photometric == PHOTOMETRIC_MINISWHITE)
                for (std::uint8_t& b : packed) b = static_cast<std::uint8_t>(~b);
            std::copy(packed.begin(), packed.end(), row);
            return;
        }
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            *row++ = c.r;
            if (rgb) {
                *row++ = c.g;
                *row++ = c.b;
            }
        }
    });
    if (out.empty()) die("libtiff failed to write a seed");
    return out;
}

// ---- ICO ----------------------------------------------------------------

// A bitmap resource of an icon: the info header with twice the height, the
// palette, the colour rows and the 1-bit mask, all bottom-up. A block in the
// upper left quarter is transparent, through the mask or, at 32 bits,
// through the alpha byte; the corners stay opaque.
Bytes iconBitmap(const Picture& p, int bpp) {
    auto transparent = [&](std::uint32_t x, std::uint32_t y) {
        return x >= p.width / 4 && x < p.width / 2 && y >= p.height / 4 && y < p.height / 2;
    };
    const std::size_t entries = bpp <= 8 ? std::size_t(1) << bpp : 0;
    const std::size_t colourStride = dibStride(p.width, bpp), maskStride = dibStride(p.width, 1);
    Writer w;
    w.le32(40);
    w.le32(p.width);
    w.le32(2 * p.height);
    w.le16(1);
    w.le16(unsigned(bpp));
    w.le32(0);
    w.le32(std::uint32_t((colourStride + maskStride) * p.height));
    w.zeros(16);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = p.height - 1 - i;
        if (bpp <= 8) {
            w.bytes(packedRow(p, y, bpp, colourStride));
            continue;
        }
        const std::size_t start = w.size();
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            w.u8(c.b);
            w.u8(c.g);
            w.u8(c.r);
            if (bpp == 32) w.u8(transparent(x, y) ? 0 : 255);
        }
        w.zeros(colourStride - (w.size() - start));
    }
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = p.height - 1 - i;
        Bytes mask(maskStride, 0);
        for (std::uint32_t x = 0; x < p.width; ++x)
            if (transparent(x, y)) mask[x / 8] = static_cast<std::uint8_t>(mask[x / 8] | (0x80 >> (x % 8)));
        w.bytes(mask);
    }
    return w.take();
}

struct IconEntry {
    std::uint32_t width, height;
    int bpp;
    Bytes resource;
};

Bytes ico(const std::vector<IconEntry>& entries) {
    Writer w;
    w.le16(0);
    w.le16(1);
    w.le16(unsigned(entries.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
    for (const IconEntry& e : entries) {
        w.u8(e.width & 0xFF);
        w.u8(e.height & 0xFF);
        w.u8(e.bpp < 8 ? 1u << e.bpp : 0);
        w.u8(0);
        w.le16(1);
        w.le16(unsigned(e.bpp));
        w.le32(std::uint32_t(e.resource.size()));
        w.le32(offset);
        offset += std::uint32_t(e.resource.size());
    }
    for (const IconEntry& e : entries) w.bytes(e.resource);
    return w.take();
}

// ---- PCX ----------------------------------------------------------------

// A PCX of bits x planes (1 x 1, 1 x 4, 8 x 1 or 8 x 3), each scanline of
// each plane run-length encoded on its own as most writers do.
Bytes pcx(const Picture& p, unsigned bits, unsigned planes, bool rle) {
    const std::size_t bytesPerLine = ((std::size_t(p.width) * bits + 7) / 8 + 1) & ~std::size_t(1);
    Writer w;
    w.u8(10);
    w.u8(5);
    w.u8(rle ? 1 : 0);
    w.u8(bits);
    w.le16(0);
    w.le16(0);
    w.le16(p.width - 1);
    w.le16(p.height - 1);
    w.le16(72);
    w.le16(72);
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    for (unsigned i = 0; i < 16; ++i) {
        const Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    w.u8(0);
    w.u8(planes);
    w.le16(unsigned(bytesPerLine));
    w.le16(1);
    w.zeros(128 - w.size());

    auto put = [&](const Bytes& line) {
        if (!rle) {
            w.bytes(line);
            return;
        }
        for (std::size_t i = 0; i < line.size();) {
            std::size_t n = 1;
            while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
            if (n > 1 || line[i] >= 0xC0) w.u8(0xC0 | unsigned(n));
            w.u8(line[i]);
            i += n;
        }
    };
    for (std::uint32_t y = 0; y < p.height; ++y) {
        for (unsigned plane = 0; plane < planes; ++plane) {
            Bytes line(bytesPerLine, 0);
            for (std::uint32_t x = 0; x < p.width; ++x) {
                if (bits == 8 && planes == 3) {
                    const Rgb c = colourAt(p, x, y);
                    line[x] = plane == 0 ? c.r : plane == 1 ? c.g : c.b;
                } else if (bits == 8) {
                    line[x] = static_cast<std::uint8_t>(indexAt(p, x, y));
                } else if ((indexAt(p, x, y) >> plane) & 1) {
                    line[x / 8] = static_cast<std::uint8_t>(line[x / 8] | (0x80 >> (x % 8)));
                }
            }
            put(line);
        }
    }
    if (bits == 8 && planes == 1) {
        w.u8(0x0C);
        for (unsigned i = 0; i < 256; ++i) {
            const Rgb c = i < pal.size() ? pal[i] : Rgb{std::uint8_t(i), 0, std::uint8_t(255 - i)};
            w.u8(c.r);
            w.u8(c.g);
            w.u8(c.b);
        }
    }
    return w.take();
}

// ---- TGA ----------------------------------------------------------------

struct TgaLayout {
    unsigned type;        // 1, 2, 3, or 9, 10, 11 run-length encoded
    unsigned depth = 8;   // of the pixels: 8, 16, 24 or 32
    unsigned mapBits = 24;
    bool topDown = false;
    bool rightToLeft = false;
    std::string id{};
};

Bytes tga(const Picture& p, const TgaLayout& l) {
    const unsigned kind = l.type & 3;
    const std::vector<Rgb>& pal = paletteOf(p.kind);
    Writer w;
    w.u8(unsigned(l.id.size()));
    w.u8(kind == 1 ? 1 : 0);
    w.u8(l.type);
    w.le16(0);
    w.le16(kind == 1 ? unsigned(pal.size()) : 0);
    w.u8(kind == 1 ? l.mapBits : 0);
    w.le16(0);
    w.le16(0);
    w.le16(p.width);
    w.le16(p.height);
    w.u8(l.depth);
    const unsigned attributeBits = l.depth == 32 ? 8 : l.depth == 16 ? 1 : 0;
    w.u8(attributeBits | (l.topDown ? 0x20 : 0) | (l.rightToLeft ? 0x10 : 0));
    for (char ch : l.id) w.u8(static_cast<unsigned char>(ch));

    auto colour16 = [](const Rgb& c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3) | 0x8000u; };
    if (kind == 1) {
        for (const Rgb& c : pal) {
            if (l.mapBits <= 16) {
                w.le16(colour16(c));
            } else {
                w.u8(c.b);
                w.u8(c.g);
                w.u8(c.r);
                if (l.mapBits == 32) w.u8(255);
            }
        }
    }

    // Every pixel in the order the file stores them, as bytes.
    std::vector<Bytes> pixels;
    for (std::uint32_t i = 0; i < p.height; ++i) {
        const std::uint32_t y = l.topDown ? i : p.height - 1 - i;
        for (std::uint32_t j = 0; j < p.width; ++j) {
            const std::uint32_t x = l.rightToLeft ? p.width - 1 - j : j;
            const Rgb c = colourAt(p, x, y);
            if (kind == 1) {
                pixels.push_back({static_cast<std::uint8_t>(indexAt(p, x, y))});
            } else if (kind == 3) {
                pixels.push_back({c.r});
            } else if (l.depth == 16) {
                const unsigned v = colour16(c);
                pixels.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
            } else if (l.depth == 24) {
                pixels.push_back({c.b, c.g, c.r});
            } else {
                pixels.push_back({c.b, c.g, c.r, static_cast<std::uint8_t>((x + y) % 3 ? 255 : 96)});
            }
        }
    }
    if (l.type < 9) {
        for (const Bytes& px : pixels) w.bytes(px);
        return w.take();
    }
    // Packets run across row ends, as the format allows: a run of two equal
    // pixels or more becomes a run packet, anything else a raw packet.
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t n = 1;
        while (i + n < pixels.size() && pixels[i + n] == pixels[i] && n < 128) ++n;
        if (n >= 2) {
            w.u8(0x80 | unsigned(n - 1));
            w.bytes(pixels[i]);
            i += n;
            continue;
        }
        std::size_t j = i;
        while (j < pixels.size() && j - i < 128 && !(j + 1 < pixels.size() && pixels[j] == pixels[j + 1])) ++j;
        w.u8(unsigned(j - i - 1));
        for (std::size_t k = i; k < j; ++k) w.bytes(pixels[k]);
        i = j;
    }
    return w.take();
}

// ---- WBMP ---------------------------------------------------------------

// A wireless bitmap, optionally with an extension header of two bytes in
// the simplest of the extension forms.
Bytes wbmp(const Picture& p, bool extension) {
    Writer w;
    w.u8(0);
    if (extension) {
        w.u8(0x80);
        w.u8(0x85);
        w.u8(0x05);
    } else {
        w.u8(0);
    }
    // Seven bits a byte, most significant group first; every byte but the
    // last has its top bit set.
    auto number = [&](std::uint32_t v) {
        int shift = 28;
        while (shift > 0 && !(v >> shift)) shift -= 7;
        for (; shift > 0; shift -= 7) w.u8(0x80 | ((v >> shift) & 0x7F));
        w.u8(v & 0x7F);
    };
    number(p.width);
    number(p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) w.bytes(packedRow(p, y, 1, (p.width + 7) / 8));
    return w.take();
}

// ---- The seeds ----------------------------------------------------------

struct Seed {
    std::string name;
    Picture picture;
    Bytes bytes;
    // How far each channel of a corner may be from the picture's colour:
    // 0 for the lossless formats.
    int tolerance = 0;
};

using Decoder = bool (*)(const std::uint8_t*, std::size_t, imaging::Image&);

struct Format {
    const char* name;
    const char* extension;
    Decoder decode;
    std::function<std::vector<Seed>()> make;
};

std::vector<Seed> bmpSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const BmpLayout& l) { s.push_back({name, p, bmp(p, l)}); };
    BmpLayout l;
    l.bpp = 1;
    add("1bit", {13, 9, Kind::Bilevel, true}, l);
    l.bpp = 4;
    add("4bit", {11, 6, Kind::Colour, true}, l);
    l.bpp = 8;
    add("8bit", {10, 5, Kind::Grey, true}, l);
    l.coloursUsed = 5;
    add("8bit_5_colours", {9, 7, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 16;
    add("16bit_555", {9, 7, Kind::Colour, true}, l);
    l.compression = 3;
    l.masks[0] = 0xF800;
    l.masks[1] = 0x07E0;
    l.masks[2] = 0x001F;
    add("16bit_565_bitfields", {7, 6, Kind::Colour, true}, l);
    l = BmpLayout{};
    add("24bit", {7, 5, Kind::Colour, true}, l);
    l.topDown = true;
    add("24bit_top_down", {8, 6, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 32;
    add("32bit", {6, 4, Kind::Colour, true}, l);
    l.compression = 3;
    l.headerSize = 108;
    l.masks[0] = 0x00FF0000;
    l.masks[1] = 0x0000FF00;
    l.masks[2] = 0x000000FF;
    l.masks[3] = 0xFF000000;
    add("32bit_alpha_v4", {8, 8, Kind::Colour, true}, l);
    l = BmpLayout{};
    l.bpp = 8;
    l.compression = 1;
    add("rle8", {24, 8, Kind::Colour, true}, l);
    l.bpp = 4;
    l.compression = 2;
    add("rle4", {21, 8, Kind::Colour, true}, l);
    return s;
}

std::vector<Seed> icoSeeds() {
    std::vector<Seed> s;
    const Picture p16{16, 16, Kind::Colour, true};
    s.push_back({"24bit_mask", p16, ico({{16, 16, 24, iconBitmap(p16, 24)}})});
    s.push_back({"32bit_alpha", p16, ico({{16, 16, 32, iconBitmap(p16, 32)}})});
    PngSeedLayout rgba{PNG_COLOR_TYPE_RGB_ALPHA, 8};
    const Picture p20{20, 20, Kind::Colour, true};
    s.push_back({"png", p20, ico({{20, 20, 32, png(p20, rgba)}})});
    // Two sizes: the larger, 8-bit one is the one shown.
    const Picture small{8, 8, Kind::Colour, true}, large{12, 12, Kind::Colour, true};
    s.push_back({"two_sizes", large, ico({{8, 8, 4, iconBitmap(small, 4)}, {12, 12, 8, iconBitmap(large, 8)}})});
    return s;
}

std::vector<Seed> pcxSeeds() {
    return {
        {"8bit_palette", {15, 9, Kind::Colour, true}, pcx({15, 9, Kind::Colour, true}, 8, 1, true)},
        {"8bit_plain", {6, 5, Kind::Grey, true}, pcx({6, 5, Kind::Grey, true}, 8, 1, false)},
        {"24bit_planes", {13, 7, Kind::Colour, true}, pcx({13, 7, Kind::Colour, true}, 8, 3, true)},
        {"1bit", {21, 6, Kind::Bilevel, true}, pcx({21, 6, Kind::Bilevel, true}, 1, 1, true)},
        {"4bit_planes", {10, 6, Kind::Colour, true}, pcx({10, 6, Kind::Colour, true}, 1, 4, true)},
    };
}

std::vector<Seed> tgaSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const TgaLayout& l) { s.push_back({name, p, tga(p, l)}); };
    const Picture colour{11, 7, Kind::Colour, true}, grey{9, 6, Kind::Grey, true};
    TgaLayout l{1};
    l.id = "seed";
    add("type1_map24_bottom", colour, l);
    l = TgaLayout{9};
    l.mapBits = 16;
    l.topDown = true;
    add("type9_map16_top", colour, l);
    l = TgaLayout{2, 24};
    l.topDown = true;
    add("type2_24bit_top", colour, l);
    l = TgaLayout{2, 32};
    add("type2_32bit_alpha_bottom", colour, l);
    l = TgaLayout{2, 16};
    l.topDown = true;
    l.rightToLeft = true;
    add("type2_16bit_top_right", colour, l);
    l = TgaLayout{10, 24};
    add("type10_24bit_bottom", {30, 8, Kind::Colour, true}, l);
    l = TgaLayout{10, 32};
    l.topDown = true;
    add("type10_32bit_top", colour, l);
    add("type3_grey_bottom", grey, TgaLayout{3});
    l = TgaLayout{11};
    l.topDown = true;
    add("type11_grey_top", grey, l);
    return s;
}

std::vector<Seed> wbmpSeeds() {
    return {
        {"13x7", {13, 7, Kind::Bilevel, true}, wbmp({13, 7, Kind::Bilevel, true}, false)},
        {"8x8", {8, 8, Kind::Bilevel, false}, wbmp({8, 8, Kind::Bilevel, false}, false)},
        {"extension_header", {17, 5, Kind::Bilevel, true}, wbmp({17, 5, Kind::Bilevel, true}, true)},
    };
}

std::vector<Seed> jpegSeeds() {
    // JPEG is lossy, so the pictures are flat quadrants lined up with its
    // blocks and the corners are compared with room for rounding.
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const JpegLayout& l) { s.push_back({name, p, jpeg(p, l), 24}); };
    add("colour_baseline", {32, 32, Kind::Colour, false}, {});
    add("grey_baseline", {32, 16, Kind::Grey, false}, {});
    add("colour_progressive", {48, 32, Kind::Colour, false}, {true});
    add("grey_progressive", {24, 24, Kind::Grey, false}, {true});
    add("colour_restarts_full_chroma", {32, 16, Kind::Colour, false}, {false, 1, true});
    return s;
}

std::vector<Seed> pngSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const PngSeedLayout& l) { s.push_back({name, p, png(p, l)}); };
    add("palette8_trns", {20, 12, Kind::Colour, true}, {PNG_COLOR_TYPE_PALETTE, 8, false, true});
    add("palette4_interlaced", {13, 9, Kind::Colour, true}, {PNG_COLOR_TYPE_PALETTE, 4, true});
    add("palette1", {17, 5, Kind::Bilevel, true}, {PNG_COLOR_TYPE_PALETTE, 1});
    add("grey8", {16, 10, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY, 8});
    add("grey1", {19, 7, Kind::Bilevel, true}, {PNG_COLOR_TYPE_GRAY, 1});
    add("grey16", {12, 8, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY, 16});
    add("grey_alpha", {10, 10, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8});
    add("rgb8_interlaced", {23, 17, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 8, true});
    add("rgb8_colour_key", {14, 6, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 8, false, true});
    add("rgba8", {16, 16, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB_ALPHA, 8});
    add("rgb16", {11, 7, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 16});
    return s;
}

std::vector<Seed> tiffSeeds() {
    std::vector<Seed> s;
    auto add = [&](const char* name, Picture p, const TiffSeedLayout& l) { s.push_back({name, p, tiff(p, l)}); };
    add("rgb", {15, 9, Kind::Colour, true}, {PHOTOMETRIC_RGB});
    add("palette8", {12, 10, Kind::Colour, true}, {PHOTOMETRIC_PALETTE});
    add("palette4", {9, 5, Kind::Colour, true}, {PHOTOMETRIC_PALETTE, 4});
    add("grey", {14, 6, Kind::Grey, true}, {PHOTOMETRIC_MINISBLACK});
    add("rgb_deflate", {20, 12, Kind::Colour, true}, {PHOTOMETRIC_RGB, 8, COMPRESSION_ADOBE_DEFLATE});
    add("grey_lzw", {16, 16, Kind::Grey, true}, {PHOTOMETRIC_MINISBLACK, 8, COMPRESSION_LZW});
    add("bilevel_packbits", {21, 9, Kind::Bilevel, true}, {PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_PACKBITS});
    add("rgb_tiled", {24, 20, Kind::Colour, true}, {PHOTOMETRIC_RGB, 8, COMPRESSION_NONE, 16});
    return s;
}

const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"bmp", "bmp", imaging::DecodeBmp, bmpSeeds},     {"jpeg", "jpg", imaging::DecodeJpeg, jpegSeeds},
        {"png", "png", imaging::DecodePng, pngSeeds},     {"ico", "ico", imaging::DecodeIco, icoSeeds},
        {"tiff", "tif", imaging::DecodeTiff, tiffSeeds},  {"tga", "tga", imaging::DecodeTga, tgaSeeds},
        {"pcx", "pcx", imaging::DecodePcx, pcxSeeds},     {"wbmp", "wbmp", imaging::DecodeWbmp, wbmpSeeds},
    };
    return all;
}

int writeAll(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    for (const Format& f : formats()) {
        const std::filesystem::path sub = dir / f.name;
        std::filesystem::create_directories(sub);
        for (const Seed& seed : f.make()) {
            const std::filesystem::path file = sub / (seed.name + "." + f.extension);
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
            if (!out) die("cannot write " + file.string());
        }
    }
    return 0;
}

int check(const std::string& name) {
    const Format* format = nullptr;
    for (const Format& f : formats())
        if (name == f.name) format = &f;
    if (!format) die("no format named " + name);
    int failures = 0;
    for (const Seed& seed : format->make()) {
        const Picture& p = seed.picture;
        imaging::Image image;
        std::string problem;
        if (!format->decode(seed.bytes.data(), seed.bytes.size(), image)) {
            problem = "does not load";
        } else if (image.GetWidth() != p.width || image.GetHeight() != p.height) {
            problem = "loads as " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) +
                      " instead of " + std::to_string(p.width) + "x" + std::to_string(p.height);
        } else {
            const std::uint32_t corners[4][2] = {
                {0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}};
            for (const auto& c : corners) {
                const Rgb want = colourAt(p, c[0], c[1]);
                const imaging::RGBQuad got = image.GetPixelColor(long(c[0]), long(c[1]));
                if (std::abs(got.red - want.r) > seed.tolerance || std::abs(got.green - want.g) > seed.tolerance ||
                    std::abs(got.blue - want.b) > seed.tolerance) {
                    char text[160];
                    std::snprintf(text, sizeof text, "pixel (%u, %u) is %d,%d,%d instead of %d,%d,%d", c[0], c[1],
                                  got.red, got.green, got.blue, want.r, want.g, want.b);
                    problem = text;
                    break;
                }
            }
        }
        std::printf("%s/%s.%s: %s\n", format->name, seed.name.c_str(), format->extension,
                    problem.empty() ? "ok" : problem.c_str());
        if (!problem.empty()) ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc == 2 && argv[1][0] != '-') return writeAll(argv[1]);
    std::fprintf(stderr, "usage: make_seeds DIR | make_seeds --check FORMAT\n");
    return 2;
}
