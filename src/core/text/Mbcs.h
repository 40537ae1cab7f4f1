#pragma once
// Byte-string helpers for the system's ANSI code page.
//
// Paths and settings are stored as the bytes the system's ANSI code page gives
// them. In a double-byte code page such as Shift-JIS the second byte of a
// character may equal '\\' or an ASCII letter, so tests on the "last
// character" and case folding must walk the string from its start.

#include <cstddef>
#include <string>

namespace mbcs {

// The lead-byte table in force. It starts as code page 932 on every platform;
// the Windows front ends replace it with the system code page at start-up.
void useCodePage932();
void useSingleByteCodePage();
void setLeadByteRanges(const unsigned char* ranges, std::size_t pairCount);

bool isLeadByte(unsigned char b);

// Length in bytes of the character that starts at s[i] (1 or 2; 1 at the end
// of the string, where a lone lead byte stands for itself).
std::size_t charLength(const std::string& s, std::size_t i);

// True when the last character of s is the single-byte character c.
bool lastCharIs(const std::string& s, char c);

// ASCII letters lowered; double-byte characters are left as they are.
std::string toLower(const std::string& s);

// Compares like the runtime's _mbscmp: character by character, a single-byte
// character by its byte value and a double-byte character by lead byte * 256
// + trail byte, so that every single-byte character (half-width katakana
// included) comes before every double-byte one; a text that is a prefix of
// the other comes first. Negative, zero or positive as for strcmp.
int compare(const std::string& a, const std::string& b);

// Cuts s to at most maxBytes bytes without splitting a double-byte character.
std::string cutOnCharBoundary(const std::string& s, std::size_t maxBytes);

}  // namespace mbcs
