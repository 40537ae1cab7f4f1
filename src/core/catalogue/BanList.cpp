/*
 * Keeps banned paths in file order and finds them through an index from a key to their places in
 * that list. A lookup therefore compares only paths sharing a key. Adding extends list and index
 * together, while lifting a ban moves later entries and so rebuilds the index. Any new code that
 * changes the list must keep the two in step.
 */
#include "core/catalogue/BanList.h"

#include "core/catalogue/ListFile.h"
#include "core/catalogue/PathParts.h"
#include "core/ports/FileSystem.h"
#include "core/text/Utf8Text.h"

namespace {

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace

bool BanList::read(const std::string& path, FileSystem& fs) {
    clear();
    if (!fs.exists(path)) return true;
    std::string bytes;
    std::vector<std::string> lines;
    if (!fs.readFile(path, bytes) || !list_file::parse(bytes, lines)) return false;
    // add turns away blank lines and repeats, so these vanish from the file at the next write.
    for (const std::string& line : lines) add(trimmed(line));
    return true;
}

bool BanList::write(const std::string& path, FileSystem& fs) const {
    return fs.replaceFile(path, list_file::serialise(paths_));
}

std::string BanList::keyOf(const std::string& path) const {
    // "C:\A.jpg" and "c:\a.jpg" are both 8 units long and share the key "8"; same then decides.
    // Paths that are equal must always get equal keys, or contains would miss them.
    return matching_ == Matching::CaseBlind ? std::to_string(utf8_text::utf16Length(path)) : path;
}

bool BanList::same(const std::string& a, const std::string& b) const {
    return matching_ == Matching::CaseBlind ? utf8_text::equalIgnoringCase(a, b) : a == b;
}

bool BanList::contains(const std::string& path) const {
    const auto it = index_.find(keyOf(path));
    if (it == index_.end()) return false;
    for (std::size_t i : it->second)
        if (same(paths_[i], path)) return true;
    return false;
}

bool BanList::add(const std::string& path) {
    if (path.empty() || !list_file::fitsOnOneLine(path) || contains(path)) return false;
    // The size before the push is the place the new path is about to take.
    index_[keyOf(path)].push_back(paths_.size());
    paths_.push_back(path);
    return true;
}

bool BanList::lift(const std::string& path) {
    const std::size_t before = paths_.size();
    std::vector<std::string> kept;
    for (std::string& p : paths_)
        if (!same(p, path)) kept.push_back(std::move(p));
    paths_ = std::move(kept);
    reindex();
    return paths_.size() != before;
}

void BanList::clear() {
    paths_.clear();
    index_.clear();
}

void BanList::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < paths_.size(); ++i) index_[keyOf(paths_[i])].push_back(i);
}

std::string BanFilePath(const std::string& settingsPath) {
    const PathParts parts(settingsPath);
    return parts.drive() + parts.dir() + kBanFileName;
}
