#pragma once
// The hidden main window as the change engine sees it.

#include <string>

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Whether the window exists yet (or still); the other calls are only made
    // when it does.
    virtual bool exists() = 0;
    // The tray icon's tooltip; the text is UTF-8 and may hold a data path
    // already converted for display.
    virtual void setTooltip(const std::string& text) = 0;
    // Shows the tray icon that matches the paused flag.
    virtual void showPausedIcon(bool paused) = 0;
    // Posts one timer message to the window, as the interval timer would.
    virtual void postTimerMessage() = 0;
};
