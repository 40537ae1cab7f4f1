#pragma once
// A path split into drive, directory, file name and extension the way the C
// runtime's _splitpath splits it, for paths of any length.
//
// On Windows builds the drive is "X:" and both '/' and '\\' separate
// directories; natively only '/' does and there is no drive. The path is
// UTF-8, in which separators and dots occur only as themselves, never inside
// another character's bytes.

#include <string>

class PathParts {
public:
    explicit PathParts(const std::string& path);

    const std::string& drive() const { return drive_; }
    const std::string& dir() const { return dir_; }
    const std::string& fname() const { return fname_; }
    const std::string& ext() const { return ext_; }

    // Drive plus directory, with every '/' turned into '\\' on Windows builds:
    // the key by which entries are grouped into folders.
    std::string folder() const;

private:
    std::string drive_, dir_, fname_, ext_;
};
