#pragma once
// The one way the program reports to the user: a message box with OK.

#include <string>
#include <vector>

#include "core/text/UiText.h"

struct Ports;

// The named text in the interface's language with the values put in. Values
// are UTF-8, as every text the program holds (paths included). Where
// the front end has no words for it (no message box, as in the command-line
// tool), the text's name followed by the values: "CannotOpenPath: C:\a.bmp".
std::string TextOf(const Ports& ports, UiText id, const std::vector<std::string>& values = {});

// Shows the named text, cut to at most 511 bytes where a UTF-8 character
// starts. Does nothing where the front end has no message box.
void ShowMessage(const Ports& ports, UiText id, const std::vector<std::string>& values = {});

// Shows a text the system made (already in the user's language), cut as above.
void ShowSystemText(const Ports& ports, const std::string& text);

// The system's text for the last error code, or empty without a message box.
std::string GetLastErrorText(const Ports& ports);

// Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);
