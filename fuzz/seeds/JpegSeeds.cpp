// JPEG seeds, written through libjpeg: baseline and progressive, colour and
// grey, and one with restart markers and chroma at full resolution.

#include <cstdint>
#include <vector>

#include "FormatSeeds.h"
#include "JpegWriter.h"
#include "SeedPicture.h"

namespace seeds {

namespace {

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

}  // namespace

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

}  // namespace seeds
