/*
 * Converts between code-page bytes and UTF-16 by asking the system twice: first for the length,
 * then to fill a string of that size. The UTF-8 helpers go through the code-page pair, while the
 * exact variant makes its own strict calls and refuses malformed input.
 */
#include <windows.h>

#include "win32/platform/Win32Text.h"

std::wstring WideFromCodePage(const std::string& text, unsigned codePage) {
    // The system call rejects a length of zero, so empty text is answered here. A failed
    // conversion also returns an empty string; a caller tells the two apart by looking at its
    // input.
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string CodePageFromWide(const std::wstring& text, unsigned codePage) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring WideFromUtf8(const std::string& text) { return WideFromCodePage(text, CP_UTF8); }
std::string Utf8FromWide(const std::wstring& text) { return CodePageFromWide(text, CP_UTF8); }

bool WideFromUtf8Exactly(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return false;
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (n <= 0) return false;
    wide.assign(static_cast<std::size_t>(n), L'\0');
    // A fill that differs from the counted length clears the string, so false always comes with an
    // empty result.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, &wide[0], n) != n) {
        wide.clear();
        return false;
    }
    return true;
}
