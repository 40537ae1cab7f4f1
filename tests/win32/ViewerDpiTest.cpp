// The wallpaper viewer when the DPI changes under it: the system suggests a
// rectangle scaled to the new DPI, and the viewer, which covers the screen,
// covers the whole monitor that rectangle lies on again and paints all of it
// anew. The viewer is modal; the messages reach it from a timer that its own
// message loop runs. It runs on a desktop of its own (tests/CMakeLists.txt).

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "win32/platform/DpiScale.h"
#include "win32/viewer/WallpaperViewer.h"

namespace {

BOOL WINAPI paintNothing(HDC) { return TRUE; }

struct Case {
    const char* what;
    RECT suggested;
};

// Rectangles the system could suggest for a viewer that had been moved to
// a corner: scaled up, scaled down, and larger than the screen.
const Case kCases[] = {
    {"grown for a higher DPI", {10, 10, 310, 235}},
    {"shrunk for a lower DPI", {10, 10, 143, 110}},
    {"larger than the screen", {0, 0, 4000, 3000}},
};

struct Seen {
    RECT window;
    RECT repaint;
    RECT monitor;
    LRESULT result;
};

std::vector<Seen> seen;

BOOL CALLBACK takeVisible(HWND window, LPARAM found) {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The viewer is the thread's only window that shows.
HWND viewerWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), takeVisible, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK sendDpiChanges(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND viewer = viewerWindow();
    if (!viewer) return;
    for (const Case& c : kCases) {
        // Somewhere else first, so that staying put would show.
        MoveWindow(viewer, 10, 10, 200, 150, FALSE);
        ValidateRect(viewer, nullptr);
        RECT suggested = c.suggested;
        Seen s = {};
        s.result = SendMessageW(viewer, kDpiChangedMessage, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        GetWindowRect(viewer, &s.window);
        GetUpdateRect(viewer, &s.repaint, FALSE);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&c.suggested, MONITOR_DEFAULTTOPRIMARY), &monitor);
        s.monitor = monitor.rcMonitor;
        seen.push_back(s);
    }
    PostMessageW(viewer, WM_CLOSE, 0, 0);
}

std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(WallpaperViewer, CoversItsMonitorAgainWhenTheDpiChanges) {
    seen.clear();
    WallpaperViewer viewer;
    viewer.paint = paintNothing;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, sendDpiChanges);
    ASSERT_NE(0u, timer);
    viewer.DoModal(nullptr);
    ASSERT_EQ(std::size(kCases), seen.size()) << "the viewer did not show";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kCases[i].what);
        const Seen& s = seen[i];
        EXPECT_EQ(0, s.result);
        EXPECT_TRUE(EqualRect(&s.monitor, &s.window)) << "window " << text(s.window) << ", monitor " << text(s.monitor);
        // All of the window waits to be painted.
        const RECT client = {0, 0, s.monitor.right - s.monitor.left, s.monitor.bottom - s.monitor.top};
        EXPECT_TRUE(EqualRect(&client, &s.repaint)) << "to paint " << text(s.repaint);
    }
}

}  // namespace
