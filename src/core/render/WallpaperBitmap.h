#pragma once
// The canvas the wallpaper is composed on, and its BMP file form.

#include <string>

#include "core/imaging/Image.h"

class FileSystem;

// Makes the canvas's pixel memory, rows bottom-up. Windows builds install one
// that creates a DIB section, so that the canvas is a bitmap the system can
// draw; without one the canvas is plain memory.
using CanvasAllocator = bool (*)(int width, int height, int bits, imaging::PixelMemory& memory);
void SetCanvasAllocator(CanvasAllocator allocator);

// Writes a canvas whose rows lie bottom-up in memory as a BMP file in place
// of path: the 14-byte file header (file size 0), the 40-byte info header,
// and the rows as the canvas holds them.
bool SaveCanvasBmp(FileSystem& fs, const std::string& path, const imaging::Image& canvas);

class WallpaperBitmap {
public:
    // A black canvas. Depths of 15 bits or fewer are refused, as are sizes
    // that cannot be held. A source gives the pixel rows, bottom-up.
    bool CreateDib(int width, int height, int bits, const void* source = nullptr);

    // Writes the BMP file of the canvas in place of path: the 14-byte file
    // header (file size 0), the 40-byte info header, and the rows bottom-up,
    // which is how the canvas holds them.
    bool SaveBmp(FileSystem& fs, const std::string& path) const;

    imaging::Image& pixels() { return image_; }

private:
    imaging::Image image_;
};
