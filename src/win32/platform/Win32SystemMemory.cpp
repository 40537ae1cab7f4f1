#include "win32/platform/Win32SystemMemory.h"

#include <windows.h>

#include <cstdint>

#include "win32/platform/SystemPath.h"

namespace {

// A view of a file on a network or removable drive fails with an exception,
// not an error, when the drive goes away while it is read; such files are
// copied instead.
bool onFixedDrive(const std::wstring& path) {
    wchar_t root[MAX_PATH];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return false;
    // The root of a path in the long form comes back in that form; the drive
    // type is asked of its plain spelling, which every system takes.
    std::wstring plain = root;
    if (plain.compare(0, 8, L"\\\\?\\UNC\\") == 0) plain = L"\\" + plain.substr(7);
    else if (plain.compare(0, 4, L"\\\\?\\") == 0 && plain.size() >= 6 && plain[5] == L':') plain = plain.substr(4);
    const UINT type = GetDriveTypeW(plain.c_str());
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

}  // namespace

imaging::SystemMemory::Mapping Win32SystemMemory::mapFile(const std::string& path, const std::uint8_t*& data,
                                                          std::size_t& size) {
    const std::wstring wide = SystemPath(path);
    if (!onFixedDrive(wide)) return Mapping::notMapped;
    // Shared as the runtime's own open shares it, so that a picture another
    // program holds open can still be shown. While the view exists the file
    // cannot be cut shorter than it.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Mapping::failed;
    LARGE_INTEGER length;
    bool ok = GetFileSizeEx(file, &length) && static_cast<unsigned long long>(length.QuadPart) <= SIZE_MAX;
    if (ok && length.QuadPart > 0) {
        HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        // The view keeps the mapping alive.
        if (mapping) CloseHandle(mapping);
        ok = view != nullptr;
        if (ok) {
            data = static_cast<const std::uint8_t*>(view);
            size = static_cast<std::size_t>(length.QuadPart);
        }
    }
    CloseHandle(file);
    return ok ? Mapping::mapped : Mapping::failed;
}

void Win32SystemMemory::unmapFile(const std::uint8_t* data, std::size_t) {
    if (data) UnmapViewOfFile(data);
}

bool Win32SystemMemory::readFileStamp(const std::string& path, imaging::FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &a) ||
        (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    stamp.size = (std::uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>((std::uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32) |
                                               a.ftLastWriteTime.dwLowDateTime);
    return true;
}

std::FILE* Win32SystemMemory::openForReading(const std::string& path) {
    return _wfopen(SystemPath(path).c_str(), L"rb");
}

std::uint8_t* Win32SystemMemory::reservePages(std::size_t bytes) {
    // Committed memory has no pages until it is touched.
    return static_cast<std::uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void Win32SystemMemory::givePagesBack(std::uint8_t* at, std::size_t bytes) {
    // Decommitted pages fault when touched: the rows there are never read
    // or written again.
    VirtualFree(at, bytes, MEM_DECOMMIT);
}

void Win32SystemMemory::releasePages(std::uint8_t* data, std::size_t) { VirtualFree(data, 0, MEM_RELEASE); }

std::size_t Win32SystemMemory::pageSize() {
    static const std::size_t page = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    return page;
}
