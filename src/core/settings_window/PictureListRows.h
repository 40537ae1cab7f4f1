#pragma once
// The rows of the image list page: every picture of the wallpaper list as it
// stood when the page was filled, banned pictures among them and marked, so
// that a ban can be lifted where the picture is seen.

#include <cstddef>
#include <string>
#include <vector>

#include "core/ports/Ports.h"

class Session;

class PictureListRows {
public:
    explicit PictureListRows(const Session& session);

    std::size_t size() const { return rows_.size(); }
    const std::string& path(std::size_t row) const { return rows_.at(row).path; }
    bool banned(std::size_t row) const { return rows_.at(row).banned; }
    // The row's text in the ban column: the mark, or nothing.
    std::string banText(const Ports& ports, std::size_t row) const;

    enum class Lift { Lifted, NotBanned, NotWritten };
    // Lifts the ban of the row's picture and writes the ban file; when the
    // file cannot be written the user is told and the ban stays.
    Lift liftBan(std::size_t row, Session& session, const Ports& ports);

    // Where the row's picture is in the list as it is now, or -1: the list
    // may have been scanned again since the rows were filled, and a row
    // number would then name another picture.
    int indexInList(std::size_t row, const Session& session) const;

private:
    struct Row {
        std::string path;
        bool banned = false;
    };
    std::vector<Row> rows_;
};
