/*
 * Turns the bytes of a list file into items and items back into bytes, with a test for the
 * characters that would split or spoil a line.
 */
#include "core/catalogue/ListFile.h"

#include "core/text/StoredText.h"

namespace list_file {

bool parse(const std::string& bytes, std::vector<std::string>& items) {
    if (bytes.find('\0') != std::string::npos) return false;
    const std::string text = stored_text::Utf8FromFile(bytes);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = n;
        lines.push_back(text.substr(pos, end - pos));
        // CR LF is stepped over as one line end, or its LF would add an empty item: "a\r\nb" gives
        // two items, "a\n\nb" three.
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    items = std::move(lines);
    return true;
}

// The length 3 is needed because the text would otherwise end before its NUL.
bool fitsOnOneLine(const std::string& item) { return item.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

std::string serialise(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out.append(item).append("\r\n");
    return out;
}

}  // namespace list_file
