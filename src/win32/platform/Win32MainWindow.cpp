#include "win32/platform/Win32MainWindow.h"

#include <shellapi.h>

#include <cwchar>

#include "win32/platform/Win32Text.h"

namespace {

// The layout every system from Windows 2000 on understands, with the long
// tooltip.
NOTIFYICONDATAW trayIcon(HWND window, UINT flags) {
    NOTIFYICONDATAW data = {};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = Win32MainWindow::kTrayIconId;
    data.uFlags = flags;
    return data;
}

}  // namespace

void Win32MainWindow::attach(HWND window, HICON normalIcon, HICON pausedIcon) {
    window_ = window;
    normal_ = normalIcon;
    paused_ = pausedIcon;
}

bool Win32MainWindow::exists() { return window_ && IsWindow(window_); }

void Win32MainWindow::setTooltip(const std::string& label, const std::string& data) {
    NOTIFYICONDATAW icon = trayIcon(window_, NIF_TIP);
    const std::wstring text = WideFromUtf8(label) + WideFromAnsi(data);
    // The caller keeps the text within 127 bytes, which is never more
    // characters than the field holds; the copy still stops at its end.
    const std::size_t n = text.size() < 127 ? text.size() : 127;
    wmemcpy(icon.szTip, text.data(), n);
    icon.szTip[n] = L'\0';
    Shell_NotifyIconW(NIM_MODIFY, &icon);
}

void Win32MainWindow::showPausedIcon(bool paused) {
    NOTIFYICONDATAW icon = trayIcon(window_, NIF_ICON);
    icon.hIcon = paused ? paused_ : normal_;
    Shell_NotifyIconW(NIM_MODIFY, &icon);
}

void Win32MainWindow::postTimerMessage() { PostMessageW(window_, WM_TIMER, kTimerId, 0); }
