/*
 * Turns the bytes of a list file into items and items back into bytes.
 */
#include "core/catalogue/ListFile.h"

namespace list_file {

bool parse(const std::string& bytes, std::vector<std::string>& items) {
    if (bytes.find('\0') != std::string::npos) return false;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = n;
        lines.push_back(bytes.substr(pos, end - pos));
        // Steps over the LF of a CR LF pair; otherwise "a\r\nb" would give an empty item between a
        // and b.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    items = std::move(lines);
    return true;
}

// The explicit length of 3 makes the NUL part of the searched set.
bool fitsOnOneLine(const std::string& item) { return item.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

std::string serialise(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out.append(item).append("\r\n");
    return out;
}

}  // namespace list_file
