#pragma once
// The imaging kit's memory on Windows: picture files on fixed drives mapped
// as views, file stamps from the file's attributes, and rows in committed
// memory whose pages are decommitted once they are handed on.

#include "core/imaging/SystemMemory.h"

class Win32SystemMemory : public imaging::SystemMemory {
public:
    Mapping mapFile(const std::string& path, const std::uint8_t*& data, std::size_t& size) override;
    void unmapFile(const std::uint8_t* data, std::size_t size) override;
    // A view cannot give its pages back before it is unmapped.
    void forgetMapped(const std::uint8_t*, std::size_t, std::size_t) override {}
    bool readFileStamp(const std::string& path, imaging::FileStamp& stamp) override;
    std::FILE* openForReading(const std::string& path) override;
    std::uint8_t* reservePages(std::size_t bytes) override;
    void givePagesBack(std::uint8_t* at, std::size_t bytes) override;
    void releasePages(std::uint8_t* data, std::size_t bytes) override;
    std::size_t pageSize() override;
};
