#pragma once
// The whole content of a file, read for decoding. The file is mapped instead
// of copied where the system can (see SystemMemory.h): a photo of tens of
// megabytes then costs neither a copy nor the zeroing of a buffer for it. The pages come in as they are read,
// with the system reading ahead, and a streaming decoder gives back those it
// has passed, so a large file is never resident whole.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/imaging/Image.h"
#include "core/imaging/SystemMemory.h"

namespace imaging {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False when the file cannot be opened or read (folders included).
    bool read(const std::string& path);
    // Gives back the memory of the whole pages between from and to, which the
    // caller will not read again soon: a mapped file's pages are dropped and
    // read again from the file if they are touched. Natively only.
    void forget(std::size_t from, std::size_t to);
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Lets go of the file, which a mapping would keep from being replaced.
    void release();

private:

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    PixelMemory copy_;
};

// False when path is no file that can be looked at.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

}  // namespace imaging
