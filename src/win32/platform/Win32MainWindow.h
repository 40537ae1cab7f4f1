#pragma once
// The hidden main window and its tray icon, as the change engine uses them.

#include <windows.h>

#include "core/ports/MainWindow.h"

class NotifyIcon;

class Win32MainWindow : public MainWindow {
public:
    // The tray icon's identifier and the timer the interval change runs on.
    static constexpr UINT kTrayIconId = 1;
    static constexpr UINT_PTR kTimerId = 3;

    // The window is attached once it exists, and detached when it goes; the
    // icon and its images belong to the window.
    void attach(HWND window, NotifyIcon* icon, HICON normalIcon, HICON pausedIcon);
    void detach() { attach(nullptr, nullptr, nullptr, nullptr); }

    bool exists() override;
    void setTooltip(const std::string& label, const std::string& data) override;
    void showPausedIcon(bool paused) override;
    void postTimerMessage() override;

private:
    HWND window_ = nullptr;
    NotifyIcon* icon_ = nullptr;
    HICON normal_ = nullptr;
    HICON paused_ = nullptr;
};
