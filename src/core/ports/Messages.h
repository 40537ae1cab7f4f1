#pragma once
// The modal message box (named so that it does not meet the Win32 macro of
// the same name as the call) with an OK button and the application title,
// and the texts of the interface in the language the user chose.

#include <string>

#include "core/text/UiText.h"

class Messages {
public:
    virtual ~Messages() = default;
    // The text is UTF-8; the platform converts it for display.
    virtual void show(const std::string& text) = 0;
    // The system's message text for the thread's last error code.
    virtual std::string lastErrorText() = 0;
    // The named text (UTF-8, with %1... where values go) in the interface's
    // language; empty where the front end has no words for it.
    virtual std::string text(UiText id) = 0;
};
