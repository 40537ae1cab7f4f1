#include "win32/platform/Win32FileSystem.h"

#include <windows.h>

#include "win32/platform/Handles.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Text.h"

bool Win32FileSystem::isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::exists(const std::string& path) {
    if (GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

namespace {

// Calls each(find data) for every entry of folder, in the order the system
// enumerates them.
template <typename Each>
FileSystem::ListResult enumerate(const std::string& folder, Each each) {
    using ListResult = FileSystem::ListResult;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(SystemPath(folder + "*").c_str(), &data));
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
    } while (FindNextFileW(find.get(), &data));
    return GetLastError() == ERROR_NO_MORE_FILES ? ListResult::Listed : ListResult::Unreadable;
}

std::string hex(DWORD value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xf]);
        value >>= 4;
    } while (value);
    return text;
}

// A new, empty file in path's folder, named by the process and a count, and
// its name in temp (empty when none could be made). The system's own
// temporary-name maker takes no folder longer than MAX_PATH - 14
// characters, so the name is made here; a name that is taken (another
// process's or a file a killed run left) is passed over.
FileHandle newFileBeside(const std::string& path, std::wstring& temp) {
    // The folder is found in UTF-16, where no unit of another character can
    // be taken for a separator.
    const std::wstring wide = WideFromUtf8(path);
    const std::size_t separator = wide.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : wide.substr(0, separator + 1);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = "cvl" + hex(GetCurrentProcessId()) + "-" + hex(++counter) + ".tmp";
        temp = LongPathForm(folder + WideFromUtf8(name));
        FileHandle file(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid()) return file;
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // The name last tried is no file of ours: nothing may delete it.
    temp.clear();
    return FileHandle(INVALID_HANDLE_VALUE);
}

}  // namespace

FileSystem::ListResult Win32FileSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
    return enumerate(folder, [&](const WIN32_FIND_DATAW& data) { names.push_back(Utf8FromWide(data.cFileName)); });
}

FileSystem::ListResult Win32FileSystem::listEntries(const std::string& folder, std::vector<Entry>& entries) {
    return enumerate(folder, [&](const WIN32_FIND_DATAW& data) {
        const std::string name = Utf8FromWide(data.cFileName);
        if (name == "." || name == "..") return;
        Entry e;
        e.name = name;
        e.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions, directory symbolic links and mount points all carry the
        // reparse-point attribute in the find data itself.
        e.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        e.hidden = (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        entries.push_back(std::move(e));
    });
}

std::string Win32FileSystem::folderIdentity(const std::string& path) {
    // A folder can be opened as a handle only with backup semantics; no
    // access right is asked for, as the attributes are all that is read.
    FileHandle folder(CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return std::string();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder.get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::string();
    return hex(info.dwVolumeSerialNumber) + ":" + hex(info.nFileIndexHigh) + ":" + hex(info.nFileIndexLow);
}

bool Win32FileSystem::readFile(const std::string& path, std::string& bytes) {
    FileHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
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
    std::wstring temp;
    bool ok;
    {
        FileHandle file = newFileBeside(path, temp);
        ok = file.valid();
        for (const Piece& piece : pieces) {
            const char* p = static_cast<const char*>(piece.data);
            std::size_t left = piece.size;
            while (ok && left > 0) {
                DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
                DWORD written = 0;
                ok = WriteFile(file.get(), p, chunk, &written, nullptr) && written == chunk;
                p += written;
                left -= written;
            }
        }
        ok = ok && FlushFileBuffers(file.get());
        ok = file.close() && ok;
    }
    ok = ok && MoveFileExW(temp.c_str(), SystemPath(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok && !temp.empty()) DeleteFileW(temp.c_str());
    return ok;
}

bool Win32FileSystem::removeFile(const std::string& path) {
    if (DeleteFileW(SystemPath(path).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
