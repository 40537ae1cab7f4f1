#pragma once
// The hidden main window as the change engine sees it.

#include <string>

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Whether the window exists yet (or still); the other calls are only made
    // when it does.
    virtual bool exists() = 0;
    // The tray icon's tooltip: a label the program wrote followed by the
    // names of the pictures shown, both UTF-8; the caller keeps the two
    // within the icon's 127 UTF-16 units.
    virtual void setTooltip(const std::string& label, const std::string& data) = 0;
    // Shows the tray icon that matches the paused flag.
    virtual void showPausedIcon(bool paused) = 0;
    // Posts one timer message to the window, as the interval timer would.
    virtual void postTimerMessage() = 0;
};
