/*
 * Fills one view, data_ and size_, either from a system mapping or, when mapFile answers
 * notMapped, from a copy read through stdio into copy_. The flag mapped_ records which of the two
 * holds the bytes, so that release() unmaps only a real mapping. Each read() releases first, so
 * pointers from an earlier read are dead even if the new one fails.
 */
#include "core/imaging/FileBytes.h"

#include <cstdint>
#include <cstdio>

namespace imaging {

FileBytes::~FileBytes() { release(); }

void FileBytes::release() {
    if (mapped_) TheSystemMemory().unmapFile(data_, size_);
    copy_.release();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

void FileBytes::forget(std::size_t from, std::size_t to) {
    if (!mapped_ || to > size_ || from >= to) return;
    TheSystemMemory().forgetMapped(data_, from, to);
}

bool FileBytes::read(const std::string& path) {
    release();
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    switch (TheSystemMemory().mapFile(path, data, size)) {
    case SystemMemory::Mapping::mapped:
        data_ = data;
        size_ = size;
        // A null pointer here still counts as success, with nothing to unmap later.
        mapped_ = data != nullptr;
        return true;
    case SystemMemory::Mapping::failed:
        return false;
    case SystemMemory::Mapping::notMapped:
        break;
    }
    std::FILE* f = TheSystemMemory().openForReading(path);
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(f) : -1;
    // A length of 0 passes, since allocate(0) succeeds without a block.
    ok = length >= 0 && std::fseek(f, 0, SEEK_SET) == 0 && copy_.allocate(static_cast<std::size_t>(length));
    if (ok && length > 0)
        ok = std::fread(copy_.data(), 1, static_cast<std::size_t>(length), f) == static_cast<std::size_t>(length);
    std::fclose(f);
    if (ok) {
        data_ = copy_.data();
        size_ = copy_.size();
    } else {
        copy_.release();
    }
    return ok;
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp) { return TheSystemMemory().readFileStamp(path, stamp); }

}  // namespace imaging
