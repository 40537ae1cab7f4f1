#include "core/imaging/FileBytes.h"

#include <cstdint>
#include <cstdio>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace imaging {

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
#if defined(__linux__)
    if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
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
