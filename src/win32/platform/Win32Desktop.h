#pragma once
// The Windows desktop: the wallpaper call, the current user's desktop values,
// the screen, the temporary folder and the folders of pictures.

#include "core/ports/Desktop.h"

class Win32Desktop : public Desktop {
public:
    std::string tempFolder() override;
    std::string userPicturesFolder() override;
    std::string systemWallpapersFolder() override;
    Size screenSize() override;
    void setTileWallpaper(const std::string& value) override;
    void setWallpaperStyle(const std::string& value) override;
    int systemMajorVersion() override;
    // MAX_PATH less the terminating null.
    std::size_t longestWallpaperPath() override { return 259; }
    void setWallPaperValue(const std::string& path) override;
    void installWallpaper(const std::string& path) override;
    void blackOut(Size area) override;
    void repaintAll(Size area) override;
    void makeIconTextTransparent() override;
};

// The system takes a wallpaper bitmap only from a path shorter than MAX_PATH
// UTF-16 units, and the \\?\ form does not lift that. A longer one fails
// the change with the folder named (as ChangeError) before anything is
// installed.
void RefuseWallpaperPathTooLong(const std::string& path);
