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

// Cuts s to at most maxBytes bytes without splitting a double-byte character.
std::string cutOnCharBoundary(const std::string& s, std::size_t maxBytes);

}  // namespace mbcs
