/*
 * Finds the last separator and the last dot in one pass and cuts the path there; the four pieces
 * joined in order give the path back unchanged.
 */
#include "core/catalogue/PathParts.h"

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

}  // namespace

PathParts::PathParts(const std::string& path) {
    std::size_t start = 0;
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') {
        drive_ = path.substr(0, 2);
        start = 2;
    }
#endif
    std::size_t lastSep = std::string::npos, dot = std::string::npos;
    for (std::size_t i = start; i < path.size(); ++i) {
        if (isSeparator(path[i])) lastSep = i;
        else if (path[i] == '.') dot = i;
    }
    std::size_t nameStart = start;
    if (lastSep != std::string::npos) {
        dir_ = path.substr(start, lastSep + 1 - start);
        nameStart = lastSep + 1;
    }
    // A dot before the last separator belongs to a folder: "/a.b/c" has no extension. Only the
    // last dot cuts, so "c.tar.gz" gives "c.tar" and ".gz".
    if (dot != std::string::npos && dot >= nameStart) {
        fname_ = path.substr(nameStart, dot - nameStart);
        ext_ = path.substr(dot);
    } else {
        fname_ = path.substr(nameStart);
    }
}

std::string PathParts::folder() const {
    std::string f = drive_ + dir_;
#ifdef _WIN32
    for (char& c : f)
        if (c == '/') c = '\\';
#endif
    return f;
}
