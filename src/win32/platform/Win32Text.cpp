/*
 * Converts between wide strings and UTF-8 or ANSI text. The named helpers go through two general
 * functions, which call the system once to measure and once to convert, and return an empty string
 * on failure.
 */
#include <windows.h>

#include <utility>

#include "win32/platform/Win32Text.h"

std::wstring WideFromCodePage(const std::string& text, unsigned codePage) {
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return std::wstring();
    // The explicit length keeps a terminator out of the count and lets embedded NULs through.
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
std::wstring WideFromAnsi(const std::string& text) { return WideFromCodePage(text, CP_ACP); }
std::string Utf8FromWide(const std::wstring& text) { return CodePageFromWide(text, CP_UTF8); }

bool AnsiFromWideExactly(const std::wstring& text, std::string& ansi) {
    std::string converted = CodePageFromWide(text, CP_ACP);
    // The round trip exposes replacements: a character the code page lacks may become '?', which
    // comes back as '?' and differs from the original. On false, ansi is left untouched.
    if (converted.empty() || WideFromAnsi(converted) != text) return false;
    ansi = std::move(converted);
    return true;
}
