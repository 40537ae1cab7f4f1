#include "core/render/CpxDib.h"

#include <cstring>

bool CpxDib::CreateDib(int width, int height, int bits, const void* source) {
    image_.Destroy();
    // The canvas is always drawn on at 24 bits a pixel.
    if (bits <= 15 || bits != 24 || width <= 0 || height <= 0) return false;
    if (!image_.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 24)) return false;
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
