#include "core/imaging/FileBytes.h"

#include <cstdint>
#include <cstdio>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace imaging {

#if defined(_WIN32)
namespace {

// A view of a file on a network or removable drive fails with an exception,
// not an error, when the drive goes away while it is read; such files are
// copied instead.
bool onFixedDrive(const std::string& path) {
    char root[MAX_PATH];
    if (!GetVolumePathNameA(path.c_str(), root, MAX_PATH)) return false;
    const UINT type = GetDriveTypeA(root);
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

// True with the file's view in data and size (none for an empty file), false
// when it cannot be opened or mapped, folders included.
bool mapFile(const std::string& path, const std::uint8_t*& data, std::size_t& size) {
    // Shared as the runtime's own open shares it, so that a picture another
    // program holds open can still be shown. While the view exists the file
    // cannot be cut shorter than it.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    bool ok = GetFileSizeEx(file, &length) && static_cast<unsigned long long>(length.QuadPart) <= SIZE_MAX;
    if (ok && length.QuadPart > 0) {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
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
    return ok;
}

}  // namespace
#endif

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
#if defined(__linux__)
    if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
#elif defined(_WIN32)
    if (mapped_) UnmapViewOfFile(data_);
#endif
    copy_.release();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

void FileBytes::forget(std::size_t from, std::size_t to) {
#if defined(__linux__)
    if (!mapped_ || to > size_ || from >= to) return;
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data_);
    const std::uintptr_t first = (base + from + page - 1) / page * page, last = (base + to) / page * page;
    // A private, read-only mapping of a file: dropped pages are read again
    // from the file, never lost.
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

bool FileBytes::read(const std::string& path) {
    release();
#if defined(__linux__)
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            ok = false;
        } else {
            // Read ahead into the page cache at once; the pages are mapped in
            // as the decoder touches them.
            ::madvise(p, static_cast<std::size_t>(st.st_size), MADV_WILLNEED);
            data_ = static_cast<const std::uint8_t*>(p);
            size_ = static_cast<std::size_t>(st.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
    return ok;
#else
#if defined(_WIN32)
    if (onFixedDrive(path)) {
        const bool ok = mapFile(path, data_, size_);
        mapped_ = data_ != nullptr;
        return ok;
    }
#endif
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0 && copy_.allocate(static_cast<std::size_t>(size));
    if (ok && size > 0) ok = std::fread(copy_.data(), 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size);
    std::fclose(f);
    if (ok) {
        data_ = copy_.data();
        size_ = copy_.size();
    } else {
        copy_.release();
    }
    return ok;
#endif
}

}  // namespace imaging

namespace imaging {

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
#if defined(_WIN32)
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a) || (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    stamp.size = (std::uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>((std::uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32) |
                                               a.ftLastWriteTime.dwLowDateTime);
    return true;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
#endif
}

}  // namespace imaging
