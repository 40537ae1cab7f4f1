#pragma once
// A folder of a test's own below the system's temporary folder, removed with
// everything in it when the holder goes out of scope: at the end of the test,
// after a failed assertion and when an exception leaves the test alike. A
// test puts every file it makes on the disk in one, so that no run of the
// tests leaves anything behind in the temporary folder.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "win32/platform/Win32Text.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#endif

namespace temp_folder {

#ifdef _WIN32

// Removes path and everything below it. A link or junction is removed
// itself; what it leads to is left alone, as it may lie outside the folder.
// True when nothing is left of path.
inline bool RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    // A read-only file or folder cannot be deleted until it is writable.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != FALSE;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
            } while (FindNextFileW(h, &found));
            FindClose(h);
        }
    }
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

#else

// Removes path and everything below it. A symbolic link is removed itself;
// what it leads to is left alone, as it may lie outside the folder. True
// when nothing is left of path.
inline bool RemoveTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
    // A test may have taken the rights away from a folder of its own to see
    // a failure; without them its entries could be neither listed nor removed.
    chmod(path.c_str(), 0700);
    if (DIR* d = opendir(path.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") RemoveTree(path + "/" + name);
        }
        closedir(d);
    }
    return rmdir(path.c_str()) == 0;
}

#endif

}  // namespace temp_folder

class TempFolder {
public:
    // Makes a new, empty folder named stem, the process's id and a number.
    // The process's id keeps test programs that run at the same time apart;
    // the number, the folders of one program. A folder of that name that a
    // killed run left behind is passed over, not reused.
    explicit TempFolder(const std::string& stem = "corvella-test") {
        static unsigned counter = 0;
#ifdef _WIN32
        wchar_t base[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, base);
        if (n == 0 || n > MAX_PATH) throw std::runtime_error("the system names no temporary folder");
        for (;;) {
            const std::wstring folder = std::wstring(base, n) + std::wstring(stem.begin(), stem.end()) + L"-" +
                                        std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
            if (CreateDirectoryW(folder.c_str(), nullptr)) {
                widePath_ = folder + L"\\";
                break;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("cannot make a folder in the temporary folder, error " +
                                         std::to_string(GetLastError()));
        }
        // The code under test spells paths in UTF-8.
        path_ = Utf8FromWide(widePath_);
#else
        const std::string base = testing::TempDir();
        for (;;) {
            const std::string folder = base + stem + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
            if (mkdir(folder.c_str(), 0700) == 0) {
                path_ = folder + "/";
                break;
            }
            if (errno != EEXIST)
                throw std::runtime_error("cannot make " + folder + ": " + std::to_string(errno));
        }
#endif
    }

    ~TempFolder() {
        // A program the test ended a moment ago may still hold a file open
        // on Windows; it is given a few seconds to let go. What is left then
        // fails the test, since the next run would find it.
        const auto whole = path_.substr(0, path_.size() - 1);
        for (int attempt = 0;; ++attempt) {
#ifdef _WIN32
            if (temp_folder::RemoveTree(widePath_.substr(0, widePath_.size() - 1))) return;
#else
            if (temp_folder::RemoveTree(whole)) return;
#endif
            if (attempt == 50) break;
            pause();
        }
        ADD_FAILURE() << "could not remove the temporary folder " << whole;
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in the platform's separator.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
#ifdef _WIN32
    // The same folder in UTF-16, for the system's wide functions.
    const std::wstring& widePath() const { return widePath_; }
#endif

private:
    static void pause() {
#ifdef _WIN32
        Sleep(100);
#else
        const timespec tenth = {0, 100000000};
        nanosleep(&tenth, nullptr);
#endif
    }

    std::string path_;
#ifdef _WIN32
    std::wstring widePath_;
#endif
};
