#pragma once
// The change engine: turns a decoded image into the wallpaper bitmap.

#include <cstdint>
#include <string>

#include "core/imaging/Image.h"

class CPictoraApp;

class WallpaperChanger {
public:
    explicit WallpaperChanger(CPictoraApp& app) : app_(app) {}

    // The effects the user switched on, in their fixed order.
    void ApplyEffects(imaging::Image& image);
    void sepiaFilter(imaging::Image& image);

    void bilinearFilter(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    void bicubicAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    void bilinearAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);

    // Writes the wallpaper bitmap for the image: the image itself for the
    // system to centre, or a screen-sized composition. Failures are thrown as
    // ChangeError after being reported.
    bool createTempFile(imaging::Image& image);

    // Where createTempFile writes: szTempPath + "corvella.bmp" unless set.
    std::string outputPath;
    // What the last createTempFile did.
    bool centred = false;

    int nElapsed = 0;

private:
    void areaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height, bool bicubic);

    CPictoraApp& app_;
};

// The decoder number of a file name's extension, and the load through it.
bool LoadImageFile(const std::string& path, imaging::Image& image);
