/*
 * Declares the POSIX implementation of the FileSystem interface; it has no fields of its own, and
 * results go back through return values and the string or vector the caller passes in.
 */
#pragma once
#include "core/ports/FileSystem.h"

class PosixFileSystem : public FileSystem {
public:
    bool isFolder(const std::string& path) override;
    bool exists(const std::string& path) override;
    ListResult listFolder(const std::string& folder, std::vector<std::string>& names) override;
    ListResult listEntries(const std::string& folder, std::vector<Entry>& entries) override;
    std::string folderIdentity(const std::string& path) override;
    bool readFile(const std::string& path, std::string& bytes) override;
    bool replaceFile(const std::string& path, const std::vector<Piece>& pieces) override;
    bool removeFile(const std::string& path) override;
    using FileSystem::replaceFile;
};
