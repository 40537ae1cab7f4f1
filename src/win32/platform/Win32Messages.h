#pragma once
// The message box and the system's error texts.

#include <windows.h>

#include "core/ports/Messages.h"

// The program's name as the user sees it: the caption of every box and the
// title of the hidden main window.
extern const wchar_t kApplicationTitle[];

class Win32Messages : public Messages {
public:
    // Boxes are owned by the main window once there is one.
    void setOwner(HWND owner) { owner_ = owner; }
    void show(const std::string& text) override;
    std::string lastErrorText() override;
    std::string displayText(const std::string& ansi) override;

private:
    HWND owner_ = nullptr;
};

// The system's message text (UTF-8) for an error code, inserts ignored; empty
// when the system has none.
std::string SystemErrorText(DWORD code);
