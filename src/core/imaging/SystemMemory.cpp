/*
 * Serves the imaging code's requests for file bytes and row memory through mmap and madvise on
 * Linux. Elsewhere the mapping and reserving calls report that they have nothing, and the caller
 * takes its other path. All callers reach one shared object through TheSystemMemory, which
 * SetSystemMemory can replace.
 */
#include "core/imaging/SystemMemory.h"

#include <sys/stat.h>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace imaging {

SystemMemory::Mapping SystemMemory::mapFile(const std::string& path, const std::uint8_t*& data, std::size_t& size) {
#if defined(__linux__)
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Mapping::failed;
    struct stat st;
    // A folder can be opened read-only too, so the file type is checked as well.
    Mapping result = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? Mapping::mapped : Mapping::failed;
    // mmap refuses a length of zero, so an empty file counts as mapped while data and size keep
    // the values the caller gave them.
    if (result == Mapping::mapped && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            result = Mapping::failed;
        } else {
            // Read ahead into the page cache at once; the pages are mapped in
            // as the decoder touches them.
            ::madvise(p, static_cast<std::size_t>(st.st_size), MADV_WILLNEED);
            data = static_cast<const std::uint8_t*>(p);
            size = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    // The mapping stays valid after its descriptor is closed.
    return result;
#else
    (void)path;
    (void)data;
    (void)size;
    return Mapping::notMapped;
#endif
}

void SystemMemory::unmapFile(const std::uint8_t* data, std::size_t size) {
#if defined(__linux__)
    if (data) ::munmap(const_cast<std::uint8_t*>(data), size);
#else
    (void)data;
    (void)size;
#endif
}

void SystemMemory::forgetMapped(const std::uint8_t* data, std::size_t from, std::size_t to) {
#if defined(__linux__)
    const std::size_t page = pageSize();
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data);
    // Rounds inwards so that bytes outside the range keep their pages: with 4096-byte pages and an
    // aligned base, 5000 to 13000 gives back only 8192 to 12288.
    const std::uintptr_t first = (base + from + page - 1) / page * page, last = (base + to) / page * page;
    // A private, read-only mapping of a file: dropped pages are read again
    // from the file, never lost.
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)data;
    (void)from;
    (void)to;
#endif
}

bool SystemMemory::readFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
#if defined(__linux__)
    // Nanoseconds in both branches, though the other one knows only whole seconds.
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    stamp.modified = static_cast<std::int64_t>(st.st_mtime) * 1000000000;
#endif
    return true;
}

std::FILE* SystemMemory::openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::uint8_t* SystemMemory::reservePages(std::size_t bytes) {
#if defined(__linux__)
    // Anonymous pages read as zero, matching the calloc that PassingRows falls back on.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
#else
    (void)bytes;
    return nullptr;
#endif
}

// madvise needs at on a page boundary; PassingRows ensures it by advancing in multiples of
// pageSize.
void SystemMemory::givePagesBack(std::uint8_t* at, std::size_t bytes) {
#if defined(__linux__)
    ::madvise(at, bytes, MADV_DONTNEED);
#else
    (void)at;
    (void)bytes;
#endif
}

void SystemMemory::releasePages(std::uint8_t* data, std::size_t bytes) {
#if defined(__linux__)
    ::munmap(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

std::size_t SystemMemory::pageSize() {
#if defined(__linux__)
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
#else
    return 4096;
#endif
}

namespace {
SystemMemory baseMemory;
SystemMemory* installed = &baseMemory;
}  // namespace

SystemMemory& TheSystemMemory() { return *installed; }
// The pointer is not owned, so the object must outlive its use. PassingRows looks it up again on
// release, so a swap while blocks are held would send them to a different object.
void SetSystemMemory(SystemMemory* memory) { installed = memory ? memory : &baseMemory; }

}  // namespace imaging
