/*
 * Edits an ordered list of paths in memory and keeps a flag that tells whether the list must be
 * stored. Each command works on items_ directly and sets changed_ by its own rule. List files pass
 * through list_file, which knows paths only, so the subfolder marks do not travel with them.
 */
#include "core/catalogue/PathListModel.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "core/catalogue/ListFile.h"
#include "core/ports/FileSystem.h"
#include "core/text/Utf8Text.h"
#include "core/util/RemoveIndices.h"

namespace {

std::vector<PathListModel::Item> itemsOf(std::vector<std::string> paths) {
    std::vector<PathListModel::Item> items;
    items.reserve(paths.size());
    for (std::string& p : paths) items.push_back(PathListModel::Item{std::move(p), false});
    return items;
}

}  // namespace

PathListModel::PathListModel(const std::vector<std::string>& paths) : items_(itemsOf(paths)) {}

PathListModel PathListModel::FromItems(std::vector<Item> items) {
    PathListModel model;
    // Marks come in with the items, and changed_ keeps its initial false, as for a list filled
    // from plain paths.
    model.items_ = std::move(items);
    return model;
}

std::vector<std::string> PathListModel::paths() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const Item& item : items_) out.push_back(item.path);
    return out;
}

std::size_t PathListModel::addSorted(const std::string& path) {
    // The binary search relies on the items being in ascending order already. An equal path goes
    // after those present: adding "b" to a, b, c returns 2.
    const auto place = std::upper_bound(items_.begin(), items_.end(), path,
                                        [](const std::string& a, const Item& b) { return utf8_text::compare(a, b.path) < 0; });
    changed_ = true;
    return static_cast<std::size_t>(items_.insert(place, Item{path, false}) - items_.begin());
}

void PathListModel::addToTop(const std::string& path, bool withSubfolders) {
    items_.insert(items_.begin(), Item{path, withSubfolders});
    changed_ = true;
}

std::size_t PathListModel::setWithSubfolders(const std::vector<std::size_t>& indices, bool on) {
    std::size_t altered = 0;
    for (std::size_t i : indices) {
        if (i >= items_.size()) continue;
        changed_ = true;
        if (items_[i].withSubfolders == on) continue;
        items_[i].withSubfolders = on;
        ++altered;
    }
    return altered;
}

bool PathListModel::moveDown(std::size_t index) {
    // One is added to index rather than taken from size(), which would wrap round to a huge number
    // for an empty list.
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
    std::set<std::pair<std::string, bool>> kept;
    std::vector<Item> out;
    // The set holds copies of path and mark, so moving the item out afterwards leaves its key
    // intact. Equal items need not be neighbours: a, b, a becomes a, b and returns 1.
    for (Item& item : items_)
        if (kept.insert({item.path, item.withSubfolders}).second) out.push_back(std::move(item));
    // Counted before items_ is replaced; items moved from still count towards its size.
    const std::size_t removed = items_.size() - out.size();
    items_ = std::move(out);
    changed_ = true;
    return removed;
}

void PathListModel::sort(SortDirection direction) {
    const bool ascending = direction == SortDirection::Ascending;
    // Both directions compare strictly, as the sort requires; negating the ascending test would
    // call equal paths less than each other. Being stable, the sort keeps items with the same path
    // but different marks in their present order.
    std::stable_sort(items_.begin(), items_.end(), [ascending](const Item& a, const Item& b) {
        const int c = utf8_text::compare(a.path, b.path);
        return ascending ? c < 0 : c > 0;
    });
    changed_ = true;
}

bool PathListModel::addFromListFile(FileSystem& fs, const std::string& path) {
    std::string bytes;
    std::vector<std::string> lines;
    // Reading and parsing fill local variables, so a failure of either returns before items_ or
    // changed_ is touched.
    if (!fs.readFile(path, bytes) || !list_file::parse(bytes, lines)) return false;
    std::vector<Item> added = itemsOf(std::move(lines));
    items_.insert(items_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    changed_ = true;
    return true;
}

bool PathListModel::replaceFromListFile(FileSystem& fs, const std::string& path) {
    std::string bytes;
    std::vector<std::string> lines;
    if (!fs.readFile(path, bytes) || !list_file::parse(bytes, lines)) return false;
    // Every item comes back without its subfolder mark, even where the same path was marked
    // before.
    items_ = itemsOf(std::move(lines));
    changed_ = true;
    return true;
}

bool PathListModel::exportListFile(FileSystem& fs, const std::string& path) const {
    const std::vector<std::string> lines = paths();
    // All lines are tested before the write begins, so one unfit item leaves the file at path
    // alone.
    for (const std::string& line : lines)
        if (!list_file::fitsOnOneLine(line)) return false;
    return fs.replaceFile(path, list_file::serialise(lines));
}
