#pragma once
// The working copy of the timed changes that settings page 3 edits. The rows
// are kept in the order of their first column's text, as the page's list
// shows them, and that order is the order that is stored.

#include <cstddef>
#include <string>
#include <vector>

#include "core/scheduler/TimedChange.h"

struct Ports;

// The row texts in the interface's language, UTF-8 for the screen: when
// ("every hour at minute 5", "every day at 7:30") and what (an automatic
// change, or the named file, whose path is shown as it is held).
std::string TimedChangeTimeText(const Ports& ports, const TimedChange& entry);
std::string TimedChangeTargetText(const Ports& ports, const TimedChange& entry);

// The first column's text in code page 932, the bytes a Japanese system's
// list compares, for ordering the rows only (compared byte by byte): numbers
// carry no leading zeros, so 10:00 sorts before 7:00, and every-hour rows
// come before every-day rows.
std::string TimedChangeSortKey(const TimedChange& entry);

class TimedChangeListModel {
public:
    TimedChangeListModel() = default;
    // The stored entries, each put into its place as it is added.
    explicit TimedChangeListModel(const std::vector<TimedChange>& stored);

    const std::vector<TimedChange>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    const TimedChange& at(std::size_t row) const { return entries_.at(row); }

    // Puts the entry below every row whose key is not greater than its own;
    // returns its row.
    std::size_t add(const TimedChange& entry);
    // Deletes the rows at the given indices, in any order; repeated and
    // out-of-range indices are ignored. Returns the number deleted.
    std::size_t removeAt(std::vector<std::size_t> rows);

private:
    std::vector<TimedChange> entries_;
};
