#pragma once
// The encoding of the text files the program reads and writes: the settings
// file, public.dat and the list files. Inside the program every text is
// UTF-8, and the files are written as UTF-8 without a byte-order mark, so
// that a file of ASCII text is written byte for byte as before. Files of the
// past were written in the legacy ANSI code page of the system's locale; a
// file is taken as UTF-8 when it begins with the byte-order mark or is valid
// UTF-8 as a whole, and otherwise read in that code page.

#include <string>

namespace stored_text {

// True when bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF.
bool isUtf8(const std::string& bytes);

// The UTF-8 text a file's bytes hold: without its byte-order mark if it
// has one, as it stands if it is valid UTF-8, else converted from the legacy
// code page.
std::string Utf8FromFile(const std::string& bytes);

// Converts bytes of the legacy code page to UTF-8. The platform installs the
// converter at start-up (UseSystemCodePage): on Windows the ANSI code page of
// the system's locale, natively code page 932, the code page of the files
// the program was first written for. Until one is installed, and wherever
// the installed one gives nothing for bytes that are not empty, each byte
// that is not ASCII reads as U+FFFD: a name may be spoilt, but no line of the
// file is dropped.
using LegacyDecoder = std::string (*)(const std::string& bytes);
void SetLegacyDecoder(LegacyDecoder decoder);
// The decoder installed now, or nullptr; for a test that installs its own
// and puts the old one back.
LegacyDecoder InstalledLegacyDecoder();
std::string Utf8FromLegacy(const std::string& bytes);

}  // namespace stored_text
