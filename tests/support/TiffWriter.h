#pragma once
// Writes test pictures as TIFF files in memory through libtiff, for the
// decoder tests and the fuzz seeds alike.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

struct TiffLayout {
    std::uint16_t samplesPerPixel = 3, bitsPerSample = 8;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    std::uint16_t compression = COMPRESSION_NONE;
    int jpegQuality = 95;  // with COMPRESSION_JPEG
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    // The kind of one extra sample after the colours; 0xFFFF for none.
    std::uint16_t extraSample = 0xFFFF;
    std::uint32_t rowsPerStrip = 4;
    // Tiles of this many pixels square instead of strips: a multiple of 16.
    std::uint32_t tileSize = 0;
    // The red levels of every index, then the green, then the blue.
    std::vector<std::uint16_t> colourMap;
};

namespace tiff_writer {

// The growing buffer that libtiff writes the file into.
struct MemoryFile {
    std::vector<std::uint8_t> data;
    std::uint64_t pos = 0;
};

inline tmsize_t read(thandle_t h, void* buffer, tmsize_t n) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    if (f->pos >= f->data.size()) return 0;
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), f->data.size() - f->pos);
    std::memcpy(buffer, f->data.data() + f->pos, k);
    f->pos += k;
    return static_cast<tmsize_t>(k);
}
inline tmsize_t write(thandle_t h, void* buffer, tmsize_t n) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    const std::size_t end = static_cast<std::size_t>(f->pos) + static_cast<std::size_t>(n);
    if (end > f->data.size()) f->data.resize(end);
    std::memcpy(f->data.data() + f->pos, buffer, static_cast<std::size_t>(n));
    f->pos = end;
    return n;
}
inline toff_t seek(thandle_t h, toff_t offset, int whence) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    f->pos = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : f->data.size()) + offset;
    return f->pos;
}
inline int close(thandle_t) { return 0; }
inline toff_t size(thandle_t h) { return static_cast<MemoryFile*>(h)->data.size(); }
inline int map(thandle_t, void**, toff_t*) { return 0; }
inline void unmap(thandle_t, void*, toff_t) {}

// Copies `bits` bits from bit `from` of source to bit `to` of target, bits
// counted from the most significant one of each byte.
inline void copyBits(const std::uint8_t* source, std::size_t from, std::uint8_t* target, std::size_t to,
                     std::size_t bits) {
    if (from % 8 == 0 && to % 8 == 0 && bits % 8 == 0) {
        std::memcpy(target + to / 8, source + from / 8, bits / 8);
        return;
    }
    for (std::size_t i = 0; i < bits; ++i) {
        const std::size_t s = from + i, t = to + i;
        const unsigned bit = (source[s / 8] >> (7 - s % 8)) & 1u;
        target[t / 8] = static_cast<std::uint8_t>((target[t / 8] & ~(0x80u >> t % 8)) | (bit << (7 - t % 8)));
    }
}

}  // namespace tiff_writer

// fillRow(y, row) writes row y with all samples of a pixel together, packed
// at the layout's depth from the most significant bit, 16-bit samples in the
// machine's byte order as libtiff takes them. The row comes zeroed; rows are
// asked for from the top down, once each. The writer cuts them into tiles
// or separate planes itself, padding tiles past the edges with zeros. Empty
// when libtiff refuses the layout.
template <typename FillRow>
std::vector<std::uint8_t> WriteTiff(std::uint32_t width, std::uint32_t height, const TiffLayout& layout,
                                    FillRow fillRow) {
    using Bytes = std::vector<std::uint8_t>;
    const std::size_t pixelBits = std::size_t(layout.samplesPerPixel) * layout.bitsPerSample;
    std::vector<Bytes> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y].assign((width * pixelBits + 7) / 8, 0);
        fillRow(y, rows[y].data());
    }
    const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
    const int planes = separate ? layout.samplesPerPixel : 1;
    const std::size_t unitBits = separate ? layout.bitsPerSample : pixelBits;
    // A rectangle of the picture as the file stores it, each row whole bytes:
    // every sample, or in a separate layout those of one plane.
    auto block = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, int plane) {
        const std::size_t stride = (w * unitBits + 7) / 8;
        Bytes out(stride * h, 0);
        for (std::uint32_t y = y0; y < y0 + h && y < height; ++y)
            for (std::uint32_t x = x0; x < x0 + w && x < width; ++x)
                tiff_writer::copyBits(rows[y].data(), x * pixelBits + std::size_t(plane) * layout.bitsPerSample,
                                      out.data() + (y - y0) * stride, (x - x0) * unitBits, unitBits);
        return out;
    };

    tiff_writer::MemoryFile file;
    TIFF* tif = TIFFClientOpen("picture", "w", &file, tiff_writer::read, tiff_writer::write, tiff_writer::seek,
                               tiff_writer::close, tiff_writer::size, tiff_writer::map, tiff_writer::unmap);
    if (!tif) return {};
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samplesPerPixel) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.orientation);
    if (ok && layout.extraSample != 0xFFFF) {
        std::uint16_t extra = layout.extraSample;
        ok = TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (ok && !layout.colourMap.empty()) {
        const std::uint16_t* map = layout.colourMap.data();
        const std::size_t n = std::size_t(1) << layout.bitsPerSample;
        ok = layout.colourMap.size() == 3 * n && TIFFSetField(tif, TIFFTAG_COLORMAP, map, map + n, map + 2 * n);
    }
    if (ok && layout.compression == COMPRESSION_JPEG) ok = TIFFSetField(tif, TIFFTAG_JPEGQUALITY, layout.jpegQuality);
    if (layout.tileSize) {
        const std::uint32_t side = layout.tileSize;
        ok = ok && TIFFSetField(tif, TIFFTAG_TILEWIDTH, side) && TIFFSetField(tif, TIFFTAG_TILELENGTH, side);
        for (int s = 0; s < planes; ++s)
            for (std::uint32_t y = 0; y < height; y += side)
                for (std::uint32_t x = 0; x < width; x += side) {
                    Bytes tile = block(x, y, side, side, s);
                    ok = ok && TIFFWriteTile(tif, tile.data(), x, y, 0, std::uint16_t(s)) >= 0;
                }
    } else {
        ok = ok && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
        for (int s = 0; s < planes; ++s)
            for (std::uint32_t y = 0; y < height; ++y) {
                Bytes row = block(0, y, width, 1, s);
                ok = ok && TIFFWriteScanline(tif, row.data(), y, std::uint16_t(s)) >= 0;
            }
    }
    ok = ok && TIFFFlush(tif);
    TIFFClose(tif);
    return ok ? file.data : Bytes();
}
