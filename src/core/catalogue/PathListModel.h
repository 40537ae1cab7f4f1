#pragma once
// The working copy of a list of paths that a settings page edits: the
// wallpaper sources, or the excluded programs.
//
// Items are UTF-8 text, kept exactly as they came, so that a path whose text
// a control would change on its way through still goes back to the settings
// with its own bytes. A page shows the items
// and hands the user's commands to the model; the order of the items is the
// order that is stored.
//
// A wallpaper source's item also says whether the source takes its
// subfolders; the other lists leave that off.
//
// changed() tells whether the page has to write the list back. Every command
// that may alter the list sets it, as the page's Apply expects: adding,
// deleting, sorting and removing duplicates set it even when the items come
// out the same, while a move at an edge, a delete of nothing, a failed read
// of a list file and an export leave it as it was.

#include <cstddef>
#include <string>
#include <vector>

class FileSystem;

class PathListModel {
public:
    struct Item {
        std::string path;
        bool withSubfolders = false;
    };

    PathListModel() = default;
    // A list filled from the settings: not changed.
    explicit PathListModel(const std::vector<std::string>& paths);
    static PathListModel FromItems(std::vector<Item> items);

    const std::vector<Item>& items() const { return items_; }
    std::vector<std::string> paths() const;
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::string& at(std::size_t index) const { return items_.at(index).path; }
    bool withSubfolders(std::size_t index) const { return items_.at(index).withSubfolders; }

    bool changed() const { return changed_; }
    // For the page's own commands that count as a change without touching
    // the items (a delete question answered No, a drop of files only).
    void markChanged() { changed_ = true; }

    // Inserts path above all other items.
    void addToTop(const std::string& path, bool withSubfolders = false);
    // Inserts path below every item that does not sort after it in code-point
    // order (utf8_text::compare), so that a sorted list stays sorted; a path
    // that is already there is added again. Returns its index.
    std::size_t addSorted(const std::string& path);
    // Sets or clears whether the items at the given indices take their
    // subfolders; repeated and out-of-range indices are ignored. Returns
    // the number of items whose mark changed; the list counts as changed
    // when any index named an item.
    std::size_t setWithSubfolders(const std::vector<std::size_t>& indices, bool on);

    // Exchanges the item at index with its neighbour below or above. False,
    // and no change, at the bottom or top edge or with an index outside the
    // list. On success the selection should follow to index + 1 or index - 1.
    bool moveDown(std::size_t index);
    bool moveUp(std::size_t index);

    // Deletes the items at the given indices, in any order; repeated and
    // out-of-range indices are ignored. Returns the number deleted.
    std::size_t removeAt(std::vector<std::size_t> indices);
    void removeAll();
    // Keeps the first of every run of byte-equal items and deletes the later
    // ones; the remaining items keep their order. A folder with its
    // subfolders and the same folder without them are different sources,
    // and both stay. Returns the number deleted.
    std::size_t removeDuplicates();

    enum class SortDirection { Ascending, Descending };
    // Sorts in code-point order (utf8_text::compare), not by any locale, so
    // the order is the same on every system.
    void sort(SortDirection direction);

    // Appends the lines of a list file below the items, as items without
    // their subfolders: a list file holds paths only. False, and nothing
    // changed, when the file cannot be read or is no text.
    bool addFromListFile(FileSystem& fs, const std::string& path);
    // Exchanges the items for the lines of a list file. The file is read
    // first: when it cannot be read, the items stay as they were.
    bool replaceFromListFile(FileSystem& fs, const std::string& path);
    // Writes the items as a list file beside the old one and puts it in its
    // place in one step, so that path holds the old bytes or the new ones,
    // never a part. False when the write failed, or when an item holds a line
    // break or NUL and would not read back as itself; nothing is written then.
    bool exportListFile(FileSystem& fs, const std::string& path) const;

private:
    std::vector<Item> items_;
    bool changed_ = false;
};
