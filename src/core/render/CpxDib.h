#pragma once
// The canvas the wallpaper is composed on, and its BMP file form.

#include <string>

#include "core/imaging/Image.h"

// Makes the canvas's pixel memory. Windows builds install one that creates a
// DIB section, so that the canvas is a bitmap the system can draw; without one
// the canvas is plain memory.
using CanvasAllocator = bool (*)(int width, int height, int bits, imaging::PixelMemory& memory);
void SetCanvasAllocator(CanvasAllocator allocator);

class CpxDib {
public:
    // A black canvas. Depths of 15 bits or fewer are refused, as are sizes
    // that cannot be held.
    bool CreateDib(int width, int height, int bits, const void* source = nullptr);

    // The BMP file of the canvas: the 14-byte file header (file size 0), the
    // 40-byte info header, and the rows bottom-up.
    std::string SaveBmp() const;

    imaging::Image& pixels() { return image_; }

private:
    imaging::Image image_;
};
