// Building the wallpaper list from the sources.

#include "core/catalogue/WallpaperScan.h"

#include <array>

#include "core/catalogue/ImageFormat.h"
#include "core/ports/FileSystem.h"
#include "core/text/Utf8Text.h"
#include "core/util/PathSep.h"

namespace {

// Each folder is enumerated once and its entries sorted into the extension
// groups, which gives the same list as one enumeration per extension with the
// pattern "*" + extension.
class Scan {
public:
    Scan(FileSystem& fs, std::vector<std::string>& list) : fs_(fs), list_(list) {}

    void plainFolder(const std::string& folder) {
        names_.clear();
        // Listing a path that is not a folder fails like a missing one, which
        // spares a separate test of the path per source.
        if (fs_.listFolder(folder, names_) != FileSystem::ListResult::Listed) return;
        clearGroups();
        for (std::size_t i = 0; i < names_.size(); ++i) sort(names_[i], i);
        appendGroups(folder, [&](std::size_t i) -> const std::string& { return names_[i]; });
    }

    // The folder's own pictures, then each subfolder's in turn. Recursion is
    // bounded by the depth limit, and each level keeps only its folder list.
    void tree(const std::string& folder, int depth) {
        std::vector<FileSystem::Entry> entries;
        if (fs_.listEntries(folder, entries) != FileSystem::ListResult::Listed) return;
        clearGroups();
        for (std::size_t i = 0; i < entries.size(); ++i) sort(entries[i].name, i);
        appendGroups(folder, [&](std::size_t i) -> const std::string& { return entries[i].name; });
        if (depth == kSubfolderDepthLimit) return;
        for (const FileSystem::Entry& e : entries) {
            if (!e.folder || e.link || e.hidden) continue;
            std::string sub;
            sub.reserve(folder.size() + e.name.size() + 1);
            sub.append(folder).append(e.name).push_back(path_sep::kSep);
            tree(sub, depth + 1);
        }
    }

private:
    void clearGroups() {
        for (auto& g : groups_) g.clear();
    }
    void sort(const std::string& name, std::size_t i) {
        const int e = ImageExtensionIndexOf(name);
        if (e >= 0) groups_[static_cast<std::size_t>(e)].push_back(i);
    }
    template <typename Name>
    void appendGroups(const std::string& folder, Name name) {
        for (const auto& g : groups_) {
            for (std::size_t i : g) {
                const std::string& n = name(i);
                std::string path;
                path.reserve(folder.size() + n.size());
                path.append(folder).append(n);
                list_.push_back(std::move(path));
            }
        }
    }

    FileSystem& fs_;
    std::vector<std::string>& list_;
    std::vector<std::string> names_;
    std::array<std::vector<std::size_t>, kImageExtensionCount> groups_;
};

}  // namespace

void ScanWallpapers(const std::vector<WallpaperSource>& sources, FileSystem& fs, std::vector<std::string>& list) {
    list.clear();
    Scan scan(fs, list);
    for (const WallpaperSource& source : sources) {
        std::string folder = source.folder;
        if (!utf8_text::endsWith(folder, path_sep::kSep)) folder += path_sep::kSep;
        if (source.withSubfolders) scan.tree(folder, 0);
        else scan.plainFolder(folder);
    }
}
