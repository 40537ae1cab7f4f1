#include "core/catalogue/PathListModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/catalogue/ListFile.h"
#include "core/ports/FileSystem.h"
#include "core/text/Utf8Text.h"
#include "core/util/PathSep.h"
#include "core/util/RemoveIndices.h"

namespace {

// The folders below root in the order of a depth-first walk that takes each
// folder's entries in enumeration order and enters a subfolder as soon as it
// is found. The walk keeps its own stack rather than recursing, as a deep
// tree would otherwise be bounded only by the stack of the calling thread.
std::vector<std::string> foldersBelow(FileSystem& fs, const std::string& root) {
    struct Level {
        std::string folder;  // ends in a separator
        std::vector<FileSystem::Entry> entries;
        std::size_t next = 0;
    };
    auto withSeparator = [](std::string path) {
        if (!utf8_text::endsWith(path, path_sep::kSep)) path += path_sep::kSep;
        return path;
    };
    // Folders are told apart by the platform's identity where it has one, so
    // that a folder reached by two paths (a link the platform does not report
    // as one, a second mount) is still entered only once; by path otherwise.
    std::set<std::string> seen;
    auto firstVisit = [&](const std::string& path) {
        const std::string id = fs.folderIdentity(path);
        return seen.insert(id.empty() ? "path " + path : "id " + id).second;
    };

    std::vector<std::string> found;
    std::vector<Level> stack;
    firstVisit(root);
    stack.push_back(Level{withSeparator(root), {}, 0});
    fs.listEntries(stack.back().folder, stack.back().entries);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.entries.size()) {
            stack.pop_back();
            continue;
        }
        const FileSystem::Entry& e = level.entries[level.next++];
        if (!e.folder || e.link) continue;
        std::string path = level.folder + e.name;
        if (!firstVisit(path)) continue;
        found.push_back(path);
        Level sub{withSeparator(path), {}, 0};
        fs.listEntries(sub.folder, sub.entries);
        stack.push_back(std::move(sub));  // level is not used after this
    }
    return found;
}

}  // namespace

PathListModel::PathListModel(std::vector<std::string> items) : items_(std::move(items)) {}

std::size_t PathListModel::addSorted(const std::string& path) {
    const auto place = std::upper_bound(items_.begin(), items_.end(), path,
                                        [](const std::string& a, const std::string& b) { return utf8_text::compare(a, b) < 0; });
    changed_ = true;
    return static_cast<std::size_t>(items_.insert(place, path) - items_.begin());
}

void PathListModel::addToTop(const std::string& path) {
    items_.insert(items_.begin(), path);
    changed_ = true;
}

std::size_t PathListModel::addFolderTree(FileSystem& fs, const std::string& path) {
    const std::vector<std::string> below = foldersBelow(fs, path);
    std::vector<std::string> top(below.rbegin(), below.rend());
    top.push_back(path);
    items_.insert(items_.begin(), top.begin(), top.end());
    changed_ = true;
    return below.size();
}

bool PathListModel::moveDown(std::size_t index) {
    if (index + 1 >= items_.size()) return false;
    std::swap(items_[index], items_[index + 1]);
    changed_ = true;
    return true;
}

bool PathListModel::moveUp(std::size_t index) {
    if (index == 0 || index >= items_.size()) return false;
    std::swap(items_[index], items_[index - 1]);
    changed_ = true;
    return true;
}

std::size_t PathListModel::removeAt(std::vector<std::size_t> indices) {
    const std::size_t removed = RemoveIndices(items_, std::move(indices));
    if (removed > 0) changed_ = true;
    return removed;
}

void PathListModel::removeAll() {
    items_.clear();
    changed_ = true;
}

std::size_t PathListModel::removeDuplicates() {
    std::set<std::string> kept;
    std::vector<std::string> out;
    for (std::string& item : items_)
        if (kept.insert(item).second) out.push_back(std::move(item));
    const std::size_t removed = items_.size() - out.size();
    items_ = std::move(out);
    changed_ = true;
    return removed;
}

void PathListModel::sort(SortDirection direction) {
    const bool ascending = direction == SortDirection::Ascending;
    std::stable_sort(items_.begin(), items_.end(), [ascending](const std::string& a, const std::string& b) {
        const int c = utf8_text::compare(a, b);
        return ascending ? c < 0 : c > 0;
    });
    changed_ = true;
}

bool PathListModel::addFromListFile(FileSystem& fs, const std::string& path) {
    std::string bytes;
    std::vector<std::string> lines;
    if (!fs.readFile(path, bytes) || !list_file::parse(bytes, lines)) return false;
    items_.insert(items_.end(), lines.begin(), lines.end());
    changed_ = true;
    return true;
}

bool PathListModel::replaceFromListFile(FileSystem& fs, const std::string& path) {
    std::string bytes;
    std::vector<std::string> lines;
    if (!fs.readFile(path, bytes) || !list_file::parse(bytes, lines)) return false;
    items_ = std::move(lines);
    changed_ = true;
    return true;
}

bool PathListModel::exportListFile(FileSystem& fs, const std::string& path) const {
    for (const std::string& item : items_)
        if (!list_file::fitsOnOneLine(item)) return false;
    return fs.replaceFile(path, list_file::serialise(items_));
}
