#pragma once
// What the imaging kit asks of the operating system for the bytes it works
// on: a picture file's contents mapped instead of copied, a file's size and
// time, and room for rows whose pages can be given back once they are handed
// on. The platform installs its own at start-up (UsePlatformImaging); this
// base serves until then and wherever the platform has nothing better:
// natively it maps with mmap, elsewhere files are read into memory and rows
// come from the heap.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace imaging {

// The size and last-write time of a file, which tell whether it changed.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileStamp& o) const { return size == o.size && modified == o.modified; }
};

class SystemMemory {
public:
    virtual ~SystemMemory() = default;

    enum class Mapping {
        mapped,     // data and size hold the file (none for an empty file)
        notMapped,  // the file is better read into memory
        failed,     // it cannot be opened or is no file (folders included)
    };
    // Maps the whole file read-only.
    virtual Mapping mapFile(const std::string& path, const std::uint8_t*& data, std::size_t& size);
    virtual void unmapFile(const std::uint8_t* data, std::size_t size);
    // Gives back the whole pages of a mapping between from and to, which are
    // read again from the file if they are touched. Advisory.
    virtual void forgetMapped(const std::uint8_t* data, std::size_t from, std::size_t to);
    // False when path is no file that can be looked at.
    virtual bool readFileStamp(const std::string& path, FileStamp& stamp);
    // Opens a file that is not mapped for reading in binary; nullptr when
    // it cannot be opened. The path is UTF-8, as every text of the program.
    virtual std::FILE* openForReading(const std::string& path);

    // Zeroed room of bytes that takes no memory until it is touched, or
    // nullptr when the system gives none and the heap must serve.
    virtual std::uint8_t* reservePages(std::size_t bytes);
    // The memory of the whole pages from at for bytes is given back; they
    // are not read or written again.
    virtual void givePagesBack(std::uint8_t* at, std::size_t bytes);
    virtual void releasePages(std::uint8_t* data, std::size_t bytes);
    virtual std::size_t pageSize();
};

// The one the kit uses; SetSystemMemory(nullptr) returns to the base.
SystemMemory& TheSystemMemory();
void SetSystemMemory(SystemMemory* memory);

}  // namespace imaging
