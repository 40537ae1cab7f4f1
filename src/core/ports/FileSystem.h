#pragma once
// The file system as the core sees it: folder enumeration for the scan and
// the folder-tree walk, and whole-file reads and writes for the settings and
// list files.

#include <cstddef>
#include <string>
#include <vector>

class FileSystem {
public:
    enum class ListResult { Listed, NotFound, Unreadable };

    virtual ~FileSystem() = default;

    // True when path names an existing folder.
    virtual bool isFolder(const std::string& path) = 0;
    // False only when nothing is at path: a file or folder that exists but
    // cannot be read, or a path the system cannot answer for, counts as
    // there.
    virtual bool exists(const std::string& path) = 0;

    // Appends the names of the entries of folder (which ends in a separator)
    // in the order the platform enumerates them, "." and ".." included where
    // the platform reports them. A path that is not a folder gives NotFound.
    virtual ListResult listFolder(const std::string& folder, std::vector<std::string>& names) = 0;

    // One entry of a folder as listEntries reports it.
    struct Entry {
        std::string name;
        // The entry is a folder, or a link that leads to one.
        bool folder = false;
        // The entry is a symbolic link, a junction or another reparse point:
        // following it may lead back into the tree it stands in.
        bool link = false;
        // The entry is kept out of the user's sight: the hidden or the
        // system attribute on Windows, a name that begins with a dot
        // elsewhere.
        bool hidden = false;
    };

    // Like listFolder, with what each entry is, in the same order. "." and
    // ".." are left out.
    virtual ListResult listEntries(const std::string& folder, std::vector<Entry>& entries) = 0;

    // A text that is the same for every path that reaches the same folder
    // (the device and inode, the volume serial and file index), so that a
    // walk can tell a folder it has seen under another name. Empty when the
    // folder cannot be opened or the platform cannot tell.
    virtual std::string folderIdentity(const std::string& path) = 0;

    // Reads the whole file. False when it is missing or cannot be read.
    virtual bool readFile(const std::string& path, std::string& bytes) = 0;

    // One run of bytes of a file being written.
    struct Piece {
        const void* data;
        std::size_t size;
    };

    // Writes the pieces, one after the other, to a new file beside path and
    // then puts it in path's place in one step, so that path always holds
    // either the old or the new bytes.
    virtual bool replaceFile(const std::string& path, const std::vector<Piece>& pieces) = 0;
    // Deletes the file. True when it is gone afterwards, a file that was not
    // there included.
    virtual bool removeFile(const std::string& path) = 0;

    bool replaceFile(const std::string& path, const std::string& bytes) {
        return replaceFile(path, std::vector<Piece>{Piece{bytes.data(), bytes.size()}});
    }
};
