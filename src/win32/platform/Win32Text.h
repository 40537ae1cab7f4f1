#pragma once
// Conversions between the program's two kinds of text and the wide strings
// of the W functions: texts the program writes are UTF-8, data text (paths,
// settings) is in the system's ANSI code page.

#include <string>

std::wstring WideFromCodePage(const std::string& text, unsigned codePage);
std::string CodePageFromWide(const std::wstring& text, unsigned codePage);
std::wstring WideFromUtf8(const std::string& text);
std::wstring WideFromAnsi(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
// Data text from a wide string, when the ANSI code page spells every
// character of it; false for empty text and for a character it would
// replace, since the path it made would name another file or none.
bool AnsiFromWideExactly(const std::wstring& text, std::string& ansi);
