/*
 * Takes one zeroed block for a whole picture, from the system's pages if it gives them and else
 * from the heap, and notes which, since the destructor must release it the same way.
 */
#include "core/imaging/PassingRows.h"

#include <cstdint>
#include <cstdlib>

#include "core/imaging/SystemMemory.h"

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

PassingRows::~PassingRows() {
    if (!data_) return;
    if (fromSystem_) {
        TheSystemMemory().releasePages(data_, size_);
    } else {
        std::free(data_);
    }
}

bool PassingRows::allocate(std::size_t stride, std::uint32_t height) {
    // The division keeps stride * height from overflowing, and a second call is refused so the
    // first block is not lost.
    if (data_ || stride == 0 || height == 0 || stride > SIZE_MAX / height) return false;
    stride_ = stride;
    size_ = stride * height;
#if !defined(CORVELLA_PLAIN_ROWS)
    if (std::uint8_t* p = TheSystemMemory().reservePages(size_)) {
        data_ = p;
        fromSystem_ = true;
        return true;
    }
#endif
    data_ = static_cast<std::uint8_t*>(std::calloc(size_, 1));
    return data_ != nullptr;
}

void PassingRows::passed(std::uint32_t end) {
    if (!fromSystem_) return;
    const std::size_t page = TheSystemMemory().pageSize();
    // Rounded down, since the last page may hold later rows: with 4096-byte pages, stride 3000 and
    // end 3, 9000 becomes 8192.
    const std::size_t upTo = (stride_ * end) / page * page;
    if (upTo <= givenBack_ + (std::size_t(1) << 20)) return;
    TheSystemMemory().givePagesBack(data_ + givenBack_, upTo - givenBack_);
    givenBack_ = upTo;
}

}  // namespace imaging
