#pragma once
// The scaling routines of the composition. Each replaces the image by a new
// 24-bit image of the requested size; the arithmetic is double precision with
// truncation, in the order written, so every build gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/Image.h"

double cubicWeight(double t);

// Area-weighted mean of the source pixels each result pixel covers; for
// shrinking.
void areaAverage(imaging::Image& image, std::uint32_t width, std::uint32_t height);
// The part of areaAverage's result of width x height that starts at (left,
// top), as large as out (24 bits): only those pixels are computed. The source
// is 24 bits and is kept.
void areaAverageWindow(const imaging::Image& src, std::uint32_t width, std::uint32_t height, std::uint32_t left,
                       std::uint32_t top, imaging::Image& out);

// Cubic convolution over the 4 x 4 block that starts at the sample point;
// for enlarging.
void bicubicResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);
// The part of bicubicResize's result of width x height that starts at (left,
// top), as large as out (24 bits): only those pixels are computed. The source
// is 24 bits; left and top lie inside the result.
void bicubicWindow(const imaging::Image& src, std::uint32_t width, std::uint32_t height, long left, long top,
                   imaging::Image& out);

// Bilinear interpolation of the four nearest pixels, the last row and column
// repeated at the edges. False when the result cannot be made.
bool bilinearResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);

// The sampling of one axis for bilinear scaling: for each result column (or
// row) the two source columns and the fraction between them.
// Of the whole axis, or of count entries from first only.
struct BilinearAxis {
    BilinearAxis(std::uint32_t n, std::uint32_t size) : BilinearAxis(n, size, 0, n) {}
    BilinearAxis(std::uint32_t n, std::uint32_t size, std::uint32_t first, std::uint32_t count);
    std::vector<std::uint32_t> at, next;
    std::vector<double> f;
};
// One result row from the two source rows around it, 24 bits a pixel.
void bilinearRow(const std::uint8_t* r0, const std::uint8_t* r1, double fy, const BilinearAxis& cols,
                 std::uint8_t* out);

// The footprints of one axis for area averaging: for each result column (or
// row) the source columns it covers and how much of each.
// Of the whole axis, or of count entries from first only.
struct AreaAxis {
    AreaAxis(std::uint32_t n, std::uint32_t size) : AreaAxis(n, size, 0, n) {}
    AreaAxis(std::uint32_t n, std::uint32_t size, std::uint32_t first, std::uint32_t count);
    struct Span {
        std::uint32_t first, count;
        std::size_t weights;  // index of the first column's share in weights
    };
    std::vector<Span> spans;
    std::vector<double> weights;
};
// One result row from the count source rows it covers, with their shares.
void areaRow(const std::uint8_t* const* rows, const double* rowWeights, std::uint32_t count, const AreaAxis& cols,
             std::uint8_t* out);
