#pragma once
// One folder the wallpapers come from, as the settings keep it.

#include <string>

struct WallpaperSource {
    std::string folder;
    // The scan takes the folders below as well, as they are at each scan, so
    // that a subfolder made later is found at the next one.
    bool withSubfolders = false;
};

inline bool operator==(const WallpaperSource& a, const WallpaperSource& b) {
    return a.folder == b.folder && a.withSubfolders == b.withSubfolders;
}
inline bool operator!=(const WallpaperSource& a, const WallpaperSource& b) { return !(a == b); }
