/*
 * Builds a file in memory in one growing buffer. Appends go to its end, so size() is also the
 * offset of the next byte, which callers use to work out padding. take() moves the buffer out and
 * therefore comes last.
 */
#pragma once
// Appends the little-endian fields of the formats whose seeds are written
// byte by byte.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace seeds {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    void u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void le16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void le32(std::uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    }
    void bytes(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // Overwrites four bytes already written, low byte first, so at + 4 must not exceed size().
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::size_t size() const { return bytes_.size(); }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

}  // namespace seeds
