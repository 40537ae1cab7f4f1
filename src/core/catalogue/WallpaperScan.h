#pragma once
// Building the wallpaper list from the source folders.

#include <string>
#include <vector>

class FileSystem;

// Replaces list with every picture of the folders: grouped by folder, then by
// extension in the order of the extension table, then in the order the
// platform lists the folder. Folders that are missing, unreadable or not
// folders are passed over.
void ScanWallpapers(const std::vector<std::string>& folders, FileSystem& fs, std::vector<std::string>& list);
