/*
 * Holds the canvas's pixel memory and writes it out as a BMP without reordering rows. CreateDib
 * takes the memory from the installed allocator, or from plain allocation, and attaches it to the
 * image; SaveCanvasBmp later writes a header and that same block. An allocator affects only
 * canvases created after it is set.
 */
#include "core/render/WallpaperBitmap.h"

#include <cstring>

#include "core/ports/FileSystem.h"

namespace {
CanvasAllocator canvasAllocator = nullptr;
}

void SetCanvasAllocator(CanvasAllocator allocator) { canvasAllocator = allocator; }

bool WallpaperBitmap::CreateDib(int width, int height, int bits, const void* source) {
    // The old canvas goes first, so a refused or failed call leaves none behind.
    image_.Destroy();
    // The canvas is always drawn on at 24 bits a pixel.
    if (bits <= 15 || bits != 24 || width <= 0 || height <= 0) return false;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    const std::size_t stride = imaging::Image::rowBytes(w, 24);
    if (stride == 0 || std::uint64_t(stride) * h > imaging::Image::maxPixelBytes()) return false;
    imaging::PixelMemory memory;
    bool made = canvasAllocator ? canvasAllocator(width, height, bits, memory) : memory.allocate(stride * h);
    if (!made || !image_.Attach(w, h, 24, std::move(memory), true)) return false;
    // The source must hold stride * h bytes, including each row's padding.
    if (source) std::memcpy(image_.memory().data(), source, stride * h);
    return true;
}

bool SaveCanvasBmp(FileSystem& fs, const std::string& path, const imaging::Image& canvas) {
    // Rows are written in memory order, so a canvas that is not bottom-up is refused.
    if (!canvas.IsValid() || !canvas.isBottomUp()) return false;
    std::string header = canvas.BmpHeader();
    // The file-size field of the composed wallpaper is left 0, which readers
    // of the format accept.
    std::memset(&header[2], 0, 4);
    const imaging::PixelMemory& block = canvas.memory();
    const std::size_t pixels = canvas.stride() * canvas.GetHeight();
    return fs.replaceFile(path, {FileSystem::Piece{header.data(), header.size()}, FileSystem::Piece{block.data(), pixels}});
}

bool WallpaperBitmap::SaveBmp(FileSystem& fs, const std::string& path) const { return SaveCanvasBmp(fs, path, image_); }
