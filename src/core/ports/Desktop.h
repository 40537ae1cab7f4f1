#pragma once
// The desktop: its wallpaper, the current user's desktop settings, the screen
// and the system folders that go with it. Paths are UTF-8, as every text the
// program holds.

#include <string>

class Desktop {
public:
    virtual ~Desktop() = default;

    // The system's temporary folder, ending in a separator.
    virtual std::string tempFolder() = 0;

    // The current user's own pictures folder, and the folder of the
    // wallpapers that come with the system; each empty where the platform
    // has none or cannot say.
    virtual std::string userPicturesFolder() = 0;
    virtual std::string systemWallpapersFolder() = 0;

    // The size of the primary display in pixels.
    struct Size {
        int width = 0, height = 0;
    };
    virtual Size screenSize() = 0;

    // The current user's TileWallpaper value in the desktop settings.
    virtual void setTileWallpaper(const std::string& value) = 0;
    // The current user's WallpaperStyle value: "0" centres or tiles as
    // TileWallpaper says.
    virtual void setWallpaperStyle(const std::string& value) = 0;

    // The system's major version as the kernel reports it (6 for Windows 7
    // and 8, 10 for Windows 10 and 11).
    virtual int systemMajorVersion() = 0;

    // The current user's WallPaper value in the desktop settings, which the
    // system reads at the next logon.
    virtual void setWallPaperValue(const std::string& path) = 0;

    // Installs the bitmap as the wallpaper now and has the system save and
    // announce it; an empty path removes the wallpaper.
    virtual void installWallpaper(const std::string& path) = 0;
    // The longest bitmap path, in UTF-16 units, that the system's wallpaper
    // call takes (it takes no long-path form); 0 where it takes any.
    virtual std::size_t longestWallpaperPath() = 0;

    // Paints the screen black at once, and later has every window, the
    // desktop's included, paint itself again.
    virtual void blackOut(Size area) = 0;
    virtual void repaintAll(Size area) = 0;

    // Draws the desktop icons' labels without a background box.
    virtual void makeIconTextTransparent() = 0;
};
