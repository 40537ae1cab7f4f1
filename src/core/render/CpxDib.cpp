#include "core/render/CpxDib.h"

#include <cstring>

namespace {
CanvasAllocator canvasAllocator = nullptr;
}

void SetCanvasAllocator(CanvasAllocator allocator) { canvasAllocator = allocator; }

bool CpxDib::CreateDib(int width, int height, int bits, const void* source) {
    image_.Destroy();
    // The canvas is always drawn on at 24 bits a pixel.
    if (bits <= 15 || bits != 24 || width <= 0 || height <= 0) return false;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    if (canvasAllocator) {
        std::size_t stride = imaging::Image::rowBytes(w, 24);
        if (stride == 0 || std::uint64_t(stride) * h > imaging::Image::maxPixelBytes()) return false;
        imaging::PixelMemory memory;
        if (!canvasAllocator(width, height, bits, memory) || !image_.Attach(w, h, 24, std::move(memory))) return false;
    } else if (!image_.Create(w, h, 24)) {
        return false;
    }
    if (source) {
        // The source holds the rows bottom-up, as the file does.
        const auto* s = static_cast<const std::uint8_t*>(source);
        for (std::uint32_t y = image_.GetHeight(); y-- > 0; s += image_.stride())
            std::memcpy(image_.row(y), s, image_.stride());
    }
    return true;
}

std::string CpxDib::SaveBmp() const {
    std::string bmp = image_.EncodeBmp();
    // The file-size field of the composed wallpaper is left 0, which readers
    // of the format accept.
    if (bmp.size() >= 6) std::memset(&bmp[2], 0, 4);
    return bmp;
}
