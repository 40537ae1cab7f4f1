#pragma once
// Conversions between the program's text and the wide strings of the W
// functions: every text the program holds, data text (paths, settings)
// included, is UTF-8; the system is reached in UTF-16.

#include <string>

// Text of a code page, such as the ANSI code page in which files of earlier
// versions hold their names, and back.
std::wstring WideFromCodePage(const std::string& text, unsigned codePage);
std::string CodePageFromWide(const std::wstring& text, unsigned codePage);
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
// UTF-16 of text that must be valid UTF-8: false for empty text and for a
// byte sequence that is not UTF-8, where a replacement character would make
// a path name another file or none.
bool WideFromUtf8Exactly(const std::string& text, std::wstring& wide);
