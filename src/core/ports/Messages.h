#pragma once
// The modal message box (named so that it does not meet the Win32 macro of
// the same name as the call) with an OK button and the application title.

#include <string>

class Messages {
public:
    virtual ~Messages() = default;
    // The text is UTF-8; the platform converts it for display.
    virtual void show(const std::string& text) = 0;
    // The system's message text for the thread's last error code.
    virtual std::string lastErrorText() = 0;
    // Data text (a path, in the system's ANSI code page) as UTF-8, to be put
    // into a message.
    virtual std::string displayText(const std::string& ansi) = 0;
};
