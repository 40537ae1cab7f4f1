/*
 * Walks byte strings character by character under one lead-byte table that all callers share. The
 * setters replace that table, charLength reads it to size each step, and the functions that test,
 * fold, compare or cut text advance by charLength from the start, so a trail byte is not taken for
 * a character of its own. Replacing the table changes how later calls read the same bytes.
 */
#include "core/text/Mbcs.h"

#include <array>

namespace mbcs {
namespace {

// Each pair is a first and a last lead byte, both included. The counter is wider than a byte, so a
// range that ends at 0xFF still ends.
std::array<bool, 256> makeTable(const unsigned char* ranges, std::size_t pairs) {
    std::array<bool, 256> t{};
    for (std::size_t p = 0; p < pairs; ++p)
        for (unsigned v = ranges[2 * p]; v <= ranges[2 * p + 1]; ++v) t[v] = true;
    return t;
}

const unsigned char kCp932Ranges[] = {0x81, 0x9F, 0xE0, 0xFC};

std::array<bool, 256>& table() {
    static std::array<bool, 256> t = makeTable(kCp932Ranges, 2);
    return t;
}

}  // namespace

void useCodePage932() { table() = makeTable(kCp932Ranges, 2); }

void useSingleByteCodePage() { table() = std::array<bool, 256>{}; }

void setLeadByteRanges(const unsigned char* ranges, std::size_t pairCount) {
    table() = makeTable(ranges, pairCount);
}

bool isLeadByte(unsigned char b) { return table()[b]; }

std::size_t charLength(const std::string& s, std::size_t i) {
    if (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0')
        return 2;
    return 1;
}

bool lastCharIs(const std::string& s, char c) {
    std::size_t i = 0, last = std::string::npos;
    while (i < s.size()) {
        last = i;
        i += charLength(s, i);
    }
    // The bytes 0x83 0x5C end in the value of '\\', but under code page 932 last stays 0 while i
    // reaches 2, so the answer is false.
    return last != std::string::npos && i - last == 1 && s[last] == c;
}

std::string toLower(const std::string& s) {
    std::string out = s;
    for (std::size_t i = 0; i < out.size();) {
        std::size_t n = charLength(out, i);
        if (n == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
        i += n;
    }
    return out;
}

int compare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const std::size_t na = charLength(a, i), nb = charLength(b, j);
        unsigned ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (na == 2) ca = ca * 256 + static_cast<unsigned char>(a[i + 1]);
        if (nb == 2) cb = cb * 256 + static_cast<unsigned char>(b[j + 1]);
        if (ca != cb) return ca < cb ? -1 : 1;
        i += na;
        j += nb;
    }
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

std::string cutOnCharBoundary(const std::string& s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = charLength(s, i);
        // With maxBytes 2, an 'a' followed by a double-byte character stops at i = 1, as 1 + 2
        // exceeds 2.
        if (i + n > maxBytes) break;
        i += n;
    }
    return s.substr(0, i);
}

}  // namespace mbcs
