#pragma once
// Whether a screen saver is running now.

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    virtual bool running() = 0;
};
