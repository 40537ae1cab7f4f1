// PNG seeds, written through libpng: every colour type, depths from 1 to
// 16 bits, interlacing, and transparency as palette alphas and as a colour
// key; and pictures with every kind of chunk that only describes them.

#include "PngSeeds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>

#include "FormatSeeds.h"
#include "PngWriter.h"
#include "SeedPicture.h"

namespace seeds {

// Also supplies the PNG resource inside an icon for icoSeeds, so a change here reaches those seeds
// too. The layout is translated into a PngLayout first, then WritePng asks the callback for one
// row at a time.
Bytes png(const Picture& p, const PngSeedLayout& l) {
    PngLayout layout;
    layout.colorType = l.colourType;
    layout.depth = l.bitDepth;
    layout.interlaced = l.interlaced;
    layout.descriptiveChunks = l.descriptiveChunks;
    if (l.colourType == PNG_COLOR_TYPE_PALETTE)
        for (const Rgb& c : paletteOf(p.kind)) layout.palette.push_back(png_color{c.r, c.g, c.b});
    if (l.transparency) {
        if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
            const png_byte alphas[5] = {255, 128, 255, 0, 200};
            // Takes one alpha for each palette entry, so the palette must already be filled in
            // above and may hold at most the five entries that alphas covers.
            layout.paletteAlpha.assign(alphas, alphas + layout.palette.size());
        } else {
            // The colour of the top-left quadrant becomes transparent.
            const Rgb c = colourAt(p, 0, 0);
            layout.keyed = true;
            // The key is compared with raw samples, and these are 8-bit values, which suits the
            // one keyed seed, rgb8_colour_key.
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
    // Rounded up to whole bytes: 13 pixels at 4 bits are 52 bits, which gives 7 bytes.
    const std::size_t rowBytes = (std::size_t(p.width) * channels * l.bitDepth + 7) / 8;
    Bytes out = WritePng(p.width, p.height, layout, [&](std::uint32_t y, std::uint8_t* row) {
        // Palette indices and shallow grey samples can share a byte, so the whole row comes
        // packed; the sample path below writes whole bytes only.
        if (l.colourType == PNG_COLOR_TYPE_PALETTE || (l.colourType == PNG_COLOR_TYPE_GRAY && l.bitDepth < 8)) {
            const Bytes packed = packedRow(p, y, l.bitDepth, rowBytes);
            std::copy(packed.begin(), packed.end(), row);
            return;
        }
        // Each call moves the row pointer on, so the order of the calls is the order of the
        // channels in the file.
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
            // Alpha comes last in a pixel. It is 96 where x + y is a multiple of 3, as at (0, 0),
            // and 255 elsewhere.
            if (channels == 2 || channels == 4) sample((x + y) % 3 ? 255 : 96);
        }
    });
    // An empty result means failure, and die ends the program, so no empty seed is returned.
    if (out.empty()) die("libpng failed to write a seed");
    return out;
}

std::vector<Seed> pngSeeds() {
    std::vector<Seed> s;
    // The tolerance stays 0, so the check wants exact corner colours, even under transparent
    // pixels.
    auto add = [&](const char* name, Picture p, const PngSeedLayout& l) { s.push_back({name, p, png(p, l)}); };
    add("palette8_trns", {20, 12, Kind::Colour, true}, {PNG_COLOR_TYPE_PALETTE, 8, false, true});
    add("palette4_interlaced", {13, 9, Kind::Colour, true}, {PNG_COLOR_TYPE_PALETTE, 4, true});
    // 17 pixels at 1 bit fill two bytes and one bit of a third, so the row ends in padding.
    add("palette1", {17, 5, Kind::Bilevel, true}, {PNG_COLOR_TYPE_PALETTE, 1});
    add("grey8", {16, 10, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY, 8});
    add("grey1", {19, 7, Kind::Bilevel, true}, {PNG_COLOR_TYPE_GRAY, 1});
    add("grey16", {12, 8, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY, 16});
    add("grey_alpha", {10, 10, Kind::Grey, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8});
    add("rgb8_interlaced", {23, 17, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 8, true});
    add("rgb8_colour_key", {14, 6, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 8, false, true});
    add("rgba8", {16, 16, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB_ALPHA, 8});
    add("rgb16", {11, 7, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 16});
    add("rgb8_descriptive_chunks", {15, 8, Kind::Colour, true}, {PNG_COLOR_TYPE_RGB, 8, false, false, true});
    add("palette8_descriptive_chunks", {9, 6, Kind::Colour, true}, {PNG_COLOR_TYPE_PALETTE, 8, false, true, true});
    return s;
}

}  // namespace seeds
