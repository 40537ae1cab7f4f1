/*
 * Fills the numbered places of a pattern in a single pass, so a % inside an inserted value is not
 * read as a placeholder.
 */
#include "core/text/FormatText.h"

std::string FormatText(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A % at the very end sees '\0' here and is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && next >= '1' && next <= '9') {
            const std::size_t k = static_cast<std::size_t>(next - '1');
            if (k < values.size()) out += values[k];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
