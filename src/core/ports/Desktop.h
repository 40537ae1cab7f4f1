#pragma once
// The desktop and the system folders that go with it.

#include <string>

class Desktop {
public:
    virtual ~Desktop() = default;

    // The system's temporary folder, ending in a separator.
    virtual std::string tempFolder() = 0;

    // The size of the primary display in pixels.
    struct Size {
        int width = 0, height = 0;
    };
    virtual Size screenSize() = 0;

    // The current user's TileWallpaper value in the desktop settings.
    virtual void setTileWallpaper(const std::string& value) = 0;
};
