/*
 * Reserves a whole picture's rows and releases their pages from the front as the caller reports
 * them passed. fromSystem_ records which allocator supplied the room, and both the release and the
 * destructor depend on it.
 */
#include "core/imaging/PassingRows.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

// Under AddressSanitizer the room comes from the allocator it watches, so
// that a library writing past it is caught; nothing is given back early.
#if defined(__SANITIZE_ADDRESS__)
#define CORVELLA_PLAIN_ROWS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVELLA_PLAIN_ROWS 1
#endif
#endif

namespace imaging {

namespace {

std::size_t pageSize() {
#if defined(__linux__)
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
#elif defined(_WIN32)
    static const std::size_t page = [] {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    return page;
#else
    // Not reached through passed here, since fromSystem_ stays false on these platforms.
    return 4096;
#endif
}

}  // namespace

PassingRows::~PassingRows() {
    if (!data_) return;
    if (!fromSystem_) {
        std::free(data_);
        return;
    }
#if defined(__linux__)
    ::munmap(data_, size_);
#elif defined(_WIN32)
    ::VirtualFree(data_, 0, MEM_RELEASE);
#endif
}

bool PassingRows::allocate(std::size_t stride, std::uint32_t height) {
    // A second call is refused and keeps the first room; the division catches a size that would
    // overflow.
    if (data_ || stride == 0 || height == 0 || stride > SIZE_MAX / height) return false;
    stride_ = stride;
    size_ = stride * height;
#if !defined(CORVELLA_PLAIN_ROWS) && defined(__linux__)
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
        data_ = static_cast<std::uint8_t*>(p);
        fromSystem_ = true;
        return true;
    }
#elif !defined(CORVELLA_PLAIN_ROWS) && defined(_WIN32)
    // Committed memory has no pages until it is touched.
    if (void* p = ::VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
        data_ = static_cast<std::uint8_t*>(p);
        fromSystem_ = true;
        return true;
    }
#endif
    // Also the fallback when the system call fails; fromSystem_ stays false, so passed does
    // nothing and the destructor uses free.
    data_ = static_cast<std::uint8_t*>(std::calloc(size_, 1));
    return data_ != nullptr;
}

void PassingRows::passed(std::uint32_t end) {
    if (!fromSystem_) return;
    const std::size_t page = pageSize();
    // Rounded down to keep the page that row end begins in. With stride 3000, end 1000 and
    // 4096-byte pages, 3000000 becomes 2998272.
    const std::size_t upTo = (stride_ * end) / page * page;
    // Waits for more than 1 MiB, sparing a system call for every few rows.
    if (upTo <= givenBack_ + (std::size_t(1) << 20)) return;
#if defined(__linux__)
    ::madvise(data_ + givenBack_, upTo - givenBack_, MADV_DONTNEED);
#elif defined(_WIN32)
    ::VirtualFree(data_ + givenBack_, upTo - givenBack_, MEM_DECOMMIT);
#endif
    // Stays a multiple of the page size, so the next release starts on a page boundary.
    givenBack_ = upTo;
}

}  // namespace imaging
