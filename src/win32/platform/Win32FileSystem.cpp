/*
 * Does the file and folder work through the ANSI Win32 calls. listFolder and listEntries share one
 * enumeration and differ in what they keep of an entry. readFile fills the caller's string
 * directly, while replaceFile writes a temporary file and moves it over the target only once the
 * writes, the flush and the close have succeeded.
 */
#include "win32/platform/Win32FileSystem.h"

#include <windows.h>

#include "core/catalogue/PathParts.h"
#include "win32/platform/Handles.h"

bool Win32FileSystem::isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has all bits set, the directory bit included, so it must be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Calls each(find data) for every entry of folder, in the order the system
// enumerates them.
template <typename Each>
FileSystem::ListResult enumerate(const std::string& folder, Each each) {
    using ListResult = FileSystem::ListResult;
    WIN32_FIND_DATAA data;
    // The pattern is joined without a separator, so folder must already end in one.
    FindHandle find(FindFirstFileA((folder + "*").c_str(), &data));
    if (find.get() == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND: return ListResult::Listed;  // an empty root folder
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return ListResult::NotFound;
        default: return ListResult::Unreadable;
        }
    }
    do {
        each(data);
    } while (FindNextFileA(find.get(), &data));
    // The loop also ends when reading breaks off; only this error code tells a complete list from
    // a partial one.
    return GetLastError() == ERROR_NO_MORE_FILES ? ListResult::Listed : ListResult::Unreadable;
}

}  // namespace

FileSystem::ListResult Win32FileSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
    // Names are appended to what the caller passed, and "." and ".." are among them.
    return enumerate(folder, [&](const WIN32_FIND_DATAA& data) { names.emplace_back(data.cFileName); });
}

FileSystem::ListResult Win32FileSystem::listEntries(const std::string& folder, std::vector<Entry>& entries) {
    return enumerate(folder, [&](const WIN32_FIND_DATAA& data) {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") return;
        Entry e;
        e.name = name;
        e.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions, directory symbolic links and mount points all carry the
        // reparse-point attribute in the find data itself.
        e.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(std::move(e));
    });
}

std::string Win32FileSystem::folderIdentity(const std::string& path) {
    // A folder can be opened as a handle only with backup semantics; no
    // access right is asked for, as the attributes are all that is read.
    FileHandle folder(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return std::string();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder.get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::string();
    // Three numbers of at most eight hex digits, two colons and the null need 27 bytes.
    char text[40];
    wsprintfA(text, "%lx:%lx:%lx", info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return text;
}

bool Win32FileSystem::readFile(const std::string& path, std::string& bytes) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    // The old contents go only once the file is open; a read that fails later leaves the part read
    // so far.
    bytes.clear();
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buf, sizeof buf, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buf, got);
    }
}

bool Win32FileSystem::replaceFile(const std::string& path, const std::vector<Piece>& pieces) {
    std::string folder = PathParts(path).folder();
    // A bare file name has no folder part, so the temporary file goes into the current directory.
    if (folder.empty()) folder = ".";
    char temp[MAX_PATH + 16];
    // The temporary file is made in the target's own folder, since the move below is not allowed
    // to copy between volumes. Passing 0 makes the call create the file, so from here on it has to
    // be moved or deleted.
    if (folder.size() > MAX_PATH - 14 || !GetTempFileNameA(folder.c_str(), "cvl", 0, temp)) return false;
    bool ok;
    {
        FileHandle file(CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = file.valid();
        for (const Piece& piece : pieces) {
            const char* p = static_cast<const char*>(piece.data);
            std::size_t left = piece.size;
            while (ok && left > 0) {
                // WriteFile takes a 32-bit count, so a piece of 2.5 GiB goes out as 1, 1 and 0.5
                // GiB.
                DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
                DWORD written = 0;
                ok = WriteFile(file.get(), p, chunk, &written, nullptr) && written == chunk;
                p += written;
                left -= written;
            }
        }
        ok = ok && FlushFileBuffers(file.get());
        // close() stands first so that it runs after a failed write too. The file was opened
        // without sharing, so it must be closed before it can be moved.
        ok = file.close() && ok;
    }
    ok = ok && MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // Whatever step failed, the target has not been replaced; only the temporary file is cleared
    // away.
    if (!ok) DeleteFileA(temp);
    return ok;
}

bool Win32FileSystem::removeFile(const std::string& path) {
    if (DeleteFileA(path.c_str())) return true;
    const DWORD error = GetLastError();
    // A file that is already gone counts as removed.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
