// TIFF seeds, written through libtiff: RGB, palette, grey and bilevel
// pictures, in strips or tiles, plain or compressed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <tiffio.h>

#include "FormatSeeds.h"
#include "SeedPicture.h"
#include "TiffWriter.h"

namespace seeds {

namespace {

// Builds TIFF files in memory from the shared seed pictures. The layout is translated into the
// writer's own, with a colour map added for palette pictures, and WriteTiff then asks a callback
// for the samples of each row. Palette and shallow pictures take their rows from the index packer,
// while the others write colour bytes directly. Each result is listed together with its Picture.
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
        // The map holds all reds, then all greens, then all blues, each n entries long. At 4 bits
        // n is 16, so the green of index 1 is at 17. Entries beyond the palette stay zero.
        const std::size_t n = std::size_t(1) << l.bits;
        layout.colourMap.assign(3 * n, 0);
        const std::vector<Rgb>& pal = paletteOf(p.kind);
        for (std::size_t i = 0; i < pal.size() && i < n; ++i) {
            // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and
            // 85 becomes 21845.
            layout.colourMap[i] = std::uint16_t(pal[i].r * 257);
            layout.colourMap[n + i] = std::uint16_t(pal[i].g * 257);
            layout.colourMap[2 * n + i] = std::uint16_t(pal[i].b * 257);
        }
    }

    // Sample values of one row, packed at the file's depth. A bilevel
    // picture stored as min-is-white has its bits inverted.
    const std::size_t rowBytes = (std::size_t(p.width) * layout.samplesPerPixel * l.bits + 7) / 8;
    Bytes out = WriteTiff(p.width, p.height, layout, [&](std::uint32_t y, std::uint8_t* row) {
        // Palette pictures come this way even at 8 bits, because their samples are indices and not
        // colours.
        if (l.photometric == PHOTOMETRIC_PALETTE || l.bits < 8) {
            Bytes packed = packedRow(p, y, l.bits, rowBytes);
            // White is index 1 in the bilevel palette but must be stored as 0 here. Whole bytes
            // are inverted, so the padding bits turn to ones as well: 3 of them at width 21.
            if (l.photometric == PHOTOMETRIC_MINISWHITE)
                for (std::uint8_t& b : packed) b = static_cast<std::uint8_t>(~b);
            std::copy(packed.begin(), packed.end(), row);
            return;
        }
        for (std::uint32_t x = 0; x < p.width; ++x) {
            const Rgb c = colourAt(p, x, y);
            *row++ = c.r;
            // Grey pictures have equal channels, so red alone serves as the grey sample.
            if (rgb) {
                *row++ = c.g;
                *row++ = c.b;
            }
        }
    });
    if (out.empty()) die("libtiff failed to write a seed");
    return out;
}

}  // namespace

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
    // Neither 24 nor 20 is a multiple of the tile size 16, so the picture needs two tiles each way
    // and only partly covers those at the right and bottom.
    add("rgb_tiled", {24, 20, Kind::Colour, true}, {PHOTOMETRIC_RGB, 8, COMPRESSION_NONE, 16});
    return s;
}

}  // namespace seeds
