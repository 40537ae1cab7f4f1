#pragma once
// The message box and the system's error texts.

#include <windows.h>

#include "core/ports/Messages.h"
#include "core/ports/Ports.h"

// Boxes have no owner. The only window that could own them is the hidden main
// window, and a box it owned would get no button on the taskbar (the system
// gives buttons to unowned windows only): a box that went behind other
// windows could then not be found again.
class Win32Messages : public Messages {
public:
    void show(const std::string& text) override;
    std::string lastErrorText() override;
    std::string text(UiText id) override;
};

// Ports holding the message box alone, for the window layer's own reports (a
// failure caught at a window procedure, a number a dialog refuses, a file
// name a dialog cannot use), which are made where no ports are handed down.
const Ports& MessageBoxPorts();

// The system's message text (UTF-8) for an error code, inserts ignored; empty
// when the system has none.
std::string SystemErrorText(DWORD code);
