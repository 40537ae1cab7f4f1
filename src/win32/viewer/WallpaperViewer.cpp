#include "win32/viewer/WallpaperViewer.h"

#include "resource.h"
#include "win32/platform/DpiScale.h"

WallpaperViewer::WallpaperViewer() : Dialog(IDD_WALLPAPER_VIEW), paint(PaintDesktop) {}

void WallpaperViewer::coverMonitorOf(const RECT& area) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& r = monitor.rcMonitor;
    MoveWindow(hwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

BOOL WallpaperViewer::OnInitDialog() {
    MoveWindow(hwnd(), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
    return TRUE;
}

void WallpaperViewer::OnCommand(int id, int) {
    // The dialog's own keyboard handling turns Enter and Escape into these
    // before the window sees the key.
    if (id == IDOK || id == IDCANCEL) EndDialog(0);
}

bool WallpaperViewer::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd(), &ps);
            if (dc) {
                paint(dc);
                EndPaint(hwnd(), &ps);
            }
            return true;
        }
        case kDpiChangedMessage:
            // The system suggests the window's rectangle scaled to the new
            // DPI, which would make a window that covers the screen larger
            // or smaller than it. The screen's size in pixels stays, so the
            // viewer covers the whole monitor the suggestion lies on again,
            // and paints all of it anew.
            coverMonitorOf(*reinterpret_cast<const RECT*>(lParam));
            InvalidateRect(hwnd(), nullptr, FALSE);
            SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, 0);
            return true;
        case WM_ERASEBKGND:
            // The paint covers everything; erasing first would only flicker.
            SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, 1);
            return true;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            EndDialog(0);
            return false;
        case WM_CLOSE:
            EndDialog(IDCANCEL);
            return true;
        case WM_GETDLGCODE:
            // Every key comes to the window, not to the dialog's navigation.
            SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, DLGC_WANTALLKEYS);
            return true;
        default:
            return false;
    }
}

void WallpaperViewer::OnDestroy() {
    if (returnWindow && IsWindow(returnWindow)) SetForegroundWindow(returnWindow);
}
