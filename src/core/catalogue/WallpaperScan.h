#pragma once
// Building the wallpaper list from the sources.

#include <string>
#include <vector>

#include "core/catalogue/WallpaperSource.h"

class FileSystem;

// The deepest a source's subfolders are entered: a folder this many levels
// below its source is scanned, none deeper.
constexpr int kSubfolderDepthLimit = 64;

// Replaces list with every picture of the sources, grouped by source. Within
// a folder the pictures come by extension in the order of the extension
// table, each extension in the order the platform lists the folder; a
// source with its subfolders then goes on with each subfolder in that
// order, depth first. Links, junctions and other reparse points and hidden
// and system folders are not entered, so no folder is reached twice by a
// loop. Folders that are missing, unreadable or not folders are passed over.
void ScanWallpapers(const std::vector<WallpaperSource>& sources, FileSystem& fs, std::vector<std::string>& list);
