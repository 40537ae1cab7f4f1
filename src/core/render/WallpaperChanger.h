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

    // What one composition does with an image of a given size on the screen.
    struct Layout {
        bool valid = false, centre = false, scaled = false, aligned = false;
        long W = 0, H = 0;    // the screen
        long tw = 0, th = 0;  // one copy of the image
        long x0 = 0, y0 = 0;  // the first copy
    };
    Layout layoutFor(long iw, long ih) const;

    // Loads the file, applies the effects and composes the wallpaper, as
    // LoadImageFile, ApplyEffects and createTempFile in turn. A JPEG that is
    // scaled down without effects is scaled while it is decoded, which gives
    // the same bytes without holding the whole photo. Returns false when the
    // file cannot be loaded; composition failures are thrown.
    bool renderFile(const std::string& path);

private:
    void compose(const imaging::Image& image, const Layout& layout);
    std::string target() const;
    bool effectsOn() const;
    void areaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height, bool bicubic);

    CPictoraApp& app_;
};

// The decoder number of a file name's extension, and the load through it.
bool LoadImageFile(const std::string& path, imaging::Image& image);
