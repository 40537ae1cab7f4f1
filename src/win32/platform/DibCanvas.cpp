// The wallpaper canvas as a DIB section.

#include <windows.h>

#include <cstring>

#include "core/render/WallpaperBitmap.h"
#include "win32/platform/DibCanvas.h"

namespace {

void deleteDib(std::uint8_t*, std::size_t, void* handle) { DeleteObject(static_cast<HBITMAP>(handle)); }

// A bottom-up DIB section, the usual kind: its rows lie in memory as the BMP
// file holds them.
bool createDibSection(int width, int height, int bits, imaging::PixelMemory& memory) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!dib || !pixels) {
        if (dib) DeleteObject(dib);
        return false;
    }
    const std::size_t stride = imaging::Image::rowBytes(static_cast<std::uint32_t>(width), bits);
    // The canvas starts black.
    std::memset(pixels, 0, stride * static_cast<std::size_t>(height));
    memory.adopt(static_cast<std::uint8_t*>(pixels), stride * static_cast<std::size_t>(height), deleteDib, dib);
    return true;
}

}  // namespace

void UseDibSectionCanvas() { SetCanvasAllocator(createDibSection); }
