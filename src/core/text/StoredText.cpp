/*
 * Turns the bytes of a file into UTF-8 by trying the byte-order mark, then validity, then the
 * legacy decoder. The decoder is one pointer shared by the whole process, so it must be installed
 * before the first legacy file is read.
 */
#include "core/text/StoredText.h"

namespace stored_text {
namespace {

LegacyDecoder& legacyDecoder() {
    static LegacyDecoder decoder = nullptr;
    return decoder;
}

}  // namespace

bool isUtf8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned long min;
        unsigned long c;
        if ((b & 0xE0) == 0xC0) length = 2, min = 0x80, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) length = 3, min = 0x800, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) length = 4, min = 0x10000, c = b & 0x07;
        else return false;
        // Keeps the loop below from reading past the end; i is below n here, so the subtraction
        // cannot wrap.
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // C0 AF gives c = 0x2F, below the min of 0x80, so this overlong slash is refused.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string Utf8FromFile(const std::string& bytes) {
    // Text after a mark is returned without a validity check.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (isUtf8(bytes)) return bytes;
    return Utf8FromLegacy(bytes);
}

void SetLegacyDecoder(LegacyDecoder decoder) { legacyDecoder() = decoder; }

LegacyDecoder InstalledLegacyDecoder() { return legacyDecoder(); }

std::string Utf8FromLegacy(const std::string& bytes) {
    if (legacyDecoder()) {
        std::string decoded = legacyDecoder()(bytes);
        if (!decoded.empty() || bytes.empty()) return decoded;
    }
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Works by byte, not character: 83 5C becomes U+FFFD followed by a backslash.
        if (static_cast<unsigned char>(c) < 0x80) out += c;
        else out += "\xEF\xBF\xBD";
    }
    return out;
}

}  // namespace stored_text
