#include "win32/platform/Win32MainWindow.h"

#include "win32/platform/Win32Text.h"
#include "win32/platform/NotifyIcon.h"

void Win32MainWindow::attach(HWND window, NotifyIcon* icon, HICON normalIcon, HICON pausedIcon) {
    window_ = window;
    icon_ = icon;
    normal_ = normalIcon;
    paused_ = pausedIcon;
}

// IsWindow also covers a window destroyed before detach() was called.
bool Win32MainWindow::exists() { return window_ && IsWindow(window_); }

void Win32MainWindow::setTooltip(const std::string& label, const std::string& data) {
    // The caller keeps the text within 127 UTF-16 units; the icon cuts
    // what its field cannot hold.
    if (icon_) icon_->SetTip(WideFromUtf8(label) + WideFromUtf8(data), true);
}

void Win32MainWindow::showPausedIcon(bool paused) {
    if (icon_) icon_->SetIcon(paused ? paused_ : normal_, true);
}

// Posted, not sent: the call returns at once, and the window later receives what looks like a tick
// of timer kTimerId.
void Win32MainWindow::postTimerMessage() {
    if (window_) PostMessageW(window_, WM_TIMER, kTimerId, 0);
}
