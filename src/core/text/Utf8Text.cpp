#include "core/text/Utf8Text.h"

namespace utf8_text {
namespace {

// The length of the well-formed sequence that starts at s[i]: 2 to 4 for a
// character beyond ASCII, 1 for an ASCII byte and for any byte that starts
// no well-formed sequence (a stray continuation byte, a cut-off, overlong or
// surrogate sequence), which then stands for itself.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t length;
    unsigned long c, min;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) length = 2, min = 0x80, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) length = 3, min = 0x800, c = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) length = 4, min = 0x10000, c = b & 0x07;
    else return 1;
    if (s.size() - i < length) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 1;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
    return length;
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

CaseBlindEqual& installedEqual() {
    static CaseBlindEqual equal = nullptr;
    return equal;
}

}  // namespace

bool endsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

std::string asciiLower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = lowered(c);
    return out;
}

int compare(const std::string& a, const std::string& b) {
    // std::string compares through char_traits<char>, whose order is that of
    // unsigned char: the bytes' order, so the code points' order.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string cutToBytes(const std::string& s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t end = 0;
    while (end < s.size()) {
        const std::size_t n = sequenceLength(s, end);
        if (end + n > maxBytes) break;
        end += n;
    }
    return s.substr(0, end);
}

std::size_t utf16Length(const std::string& s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::string cutToUtf16Units(const std::string& s, std::size_t maxUnits) {
    std::size_t end = 0, units = 0;
    while (end < s.size()) {
        const std::size_t n = sequenceLength(s, end);
        const std::size_t u = n == 4 ? 2 : 1;
        if (units + u > maxUnits) break;
        units += u;
        end += n;
    }
    return s.substr(0, end);
}

std::string withoutLastChar(const std::string& s) {
    std::size_t start = 0, last = 0;
    while (start < s.size()) {
        last = start;
        start += sequenceLength(s, start);
    }
    return s.substr(0, last);
}

void SetCaseBlindEqual(CaseBlindEqual equal) { installedEqual() = equal; }

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return installedEqual() ? installedEqual()(a, b) : equalIgnoringAsciiCase(a, b);
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

}  // namespace utf8_text
