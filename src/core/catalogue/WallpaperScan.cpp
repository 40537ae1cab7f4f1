// Building the wallpaper list from the source folders.

#include <array>

#include "core/catalogue/ImageFormat.h"
#include "core/ports/FileSystem.h"
#include "core/catalogue/WallpaperScan.h"
#include "core/text/Utf8Text.h"
#include "core/util/PathSep.h"

// Each folder is enumerated once and its entries sorted into the extension
// groups, which gives the same list as one enumeration per extension with the
// pattern "*" + extension.
void ScanWallpapers(const std::vector<std::string>& folders, FileSystem& fs, std::vector<std::string>& list) {
    list.clear();
    std::vector<std::string> names;
    std::array<std::vector<std::size_t>, kImageExtensionCount> groups;
    for (const std::string& source : folders) {
        std::string folder = source;
        if (!utf8_text::endsWith(folder, path_sep::kSep)) folder += path_sep::kSep;
        // Listing a path that is not a folder fails like a missing one, which
        // spares a separate test of the path per source.
        names.clear();
        if (fs.listFolder(folder, names) != FileSystem::ListResult::Listed) continue;
        for (auto& g : groups) g.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            int e = ImageExtensionIndexOf(names[i]);
            if (e >= 0) groups[static_cast<std::size_t>(e)].push_back(i);
        }
        for (const auto& g : groups) {
            for (std::size_t i : g) {
                std::string path;
                path.reserve(folder.size() + names[i].size());
                path.append(folder).append(names[i]);
                list.push_back(std::move(path));
            }
        }
    }
}
