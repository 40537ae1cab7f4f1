#pragma once
// How a stored picture is turned to show upright: the orientation values of
// EXIF and TIFF, 1 to 8. A phone stores a photo as its sensor read it and
// names the turn in a tag; the decoders give the stored rows and the value,
// and Image::Decode and the streaming scaler turn the picture.
//
//   1 as stored          5 transposed (rows become columns)
//   2 mirrored           6 turned a quarter clockwise
//   3 turned half round  7 transposed the other way
//   4 flipped            8 turned a quarter anticlockwise

#include <cstddef>
#include <cstdint>

namespace imaging {

class Image;

// The orientation an EXIF block names, or 1 when it names none or cannot be
// read. The block starts with the TIFF header; a leading "Exif\0\0", as JPEG's
// and WebP's blocks carry it, is skipped.
int ExifOrientation(const std::uint8_t* data, std::size_t size);

// The orientation in a JPEG file's EXIF segment, or 1.
int JpegOrientation(const std::uint8_t* data, std::size_t size);

// An orientation value made safe: anything outside 1 to 8 counts as 1.
inline int ValidOrientation(int orientation) { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

// True for the turns that swap width and height (5 to 8).
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Turns an image from its stored orientation to upright. False, with the
// image as it was, when memory for a transposed copy cannot be had.
bool Orient(Image& image, int orientation);

}  // namespace imaging
