#pragma once
// Helpers for the UTF-8 text the program holds: paths, settings values and
// the lists.
//
// In UTF-8 an ASCII byte never occurs inside the sequence of another
// character, so a test for a separator, a dot or a line break may look at
// single bytes; only where a text is cut must the cut fall between
// characters. Names are kept as they are written, without any Unicode
// normalisation: two spellings of one name are two names, as they are to the
// file system.

#include <cstddef>
#include <string>

namespace utf8_text {

// True when the last byte of s is the ASCII character c.
bool endsWith(const std::string& s, char c);

// ASCII letters lowered; every other byte is left as it is.
std::string asciiLower(const std::string& s);

// Orders by code point, which for UTF-8 is the order of the bytes, so the
// order is the same on every system and in every locale. Negative, zero or
// positive as for strcmp; a text that is a prefix of the other comes first.
int compare(const std::string& a, const std::string& b);

// s cut to at most maxBytes bytes, never inside a character's sequence.
std::string cutToBytes(const std::string& s, std::size_t maxBytes);

// The number of UTF-16 units s takes: two for a character outside the basic
// plane, one for every other character. A byte that begins no well-formed
// sequence counts as one unit, as the one replacement character a
// conversion makes of it.
std::size_t utf16Length(const std::string& s);

// s cut to at most maxUnits UTF-16 units, never between the two units of a
// character outside the basic plane nor inside a character's sequence.
std::string cutToUtf16Units(const std::string& s, std::size_t maxUnits);

// s without its last character (its whole sequence); empty stays empty.
std::string withoutLastChar(const std::string& s);

// Whether two names are equal without regard to case. By default only ASCII
// letters are folded; the platform may install a comparison that folds
// every letter as its file system does (SetCaseBlindEqual, from
// UseSystemCodePage).
using CaseBlindEqual = bool (*)(const std::string& a, const std::string& b);
void SetCaseBlindEqual(CaseBlindEqual equal);
bool equalIgnoringCase(const std::string& a, const std::string& b);
// The default: equal once ASCII letters are lowered.
bool equalIgnoringAsciiCase(const std::string& a, const std::string& b);

}  // namespace utf8_text
