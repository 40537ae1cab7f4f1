#pragma once
// The one way the program reports to the user: a message box with OK.

#include <string>

struct Ports;

// Formats printf-style into at most 511 bytes, cut where a UTF-8 character
// starts, and shows it. Does nothing where the front end has no message box.
void ShowMessage(const Ports& ports, const char* format, ...);

// The system's text for the last error code, or empty without a message box.
std::string GetLastErrorText(const Ports& ports);

// Data text converted for a message; as it is without a message box.
std::string DisplayText(const Ports& ports, const std::string& ansi);

// Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);
