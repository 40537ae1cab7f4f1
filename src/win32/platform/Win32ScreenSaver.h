#pragma once
// Whether a screen saver runs, as the system reports it.

#include "core/ports/ScreenSaver.h"

class Win32ScreenSaver : public ScreenSaver {
public:
    bool running() override;
};
