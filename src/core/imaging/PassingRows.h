#pragma once
// Room for every row of a picture, for a library that decodes into a buffer
// of the whole picture but finishes its rows in order: once rows have been
// handed on, the pages they lie in are given back to the system, so that only
// the rows between the last handed on and the last finished are resident.
// The address space is taken for the whole picture; the memory is not.

#include <cstddef>
#include <cstdint>

namespace imaging {

class PassingRows {
public:
    PassingRows() = default;
    ~PassingRows();
    PassingRows(const PassingRows&) = delete;
    PassingRows& operator=(const PassingRows&) = delete;

    // Zeroed room for height rows of stride bytes; false when it cannot be had.
    bool allocate(std::size_t stride, std::uint32_t height);
    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::uint8_t* row(std::uint32_t y) const { return data_ + stride_ * y; }
    // The rows below end will not be read or written again.
    void passed(std::uint32_t end);

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0, stride_ = 0, givenBack_ = 0;
    bool fromSystem_ = false;
};

}  // namespace imaging
