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
