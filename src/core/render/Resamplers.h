#pragma once
// The scaling routines of the composition. Each replaces the image by a new
// 24-bit image of the requested size; the arithmetic is double precision with
// truncation, in the order written, so every build gives the same bytes.

#include <cstdint>

#include "core/imaging/Image.h"

double cubicWeight(double t);

// Area-weighted mean of the source pixels each result pixel covers; for
// shrinking.
void areaAverage(imaging::Image& image, std::uint32_t width, std::uint32_t height);

// Cubic convolution over the 4 x 4 block that starts at the sample point;
// for enlarging.
void bicubicResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);

// Bilinear interpolation of the four nearest pixels, the last row and column
// repeated at the edges. False when the result cannot be made.
bool bilinearResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);
