#include "win32/platform/Win32Monitors.h"

#include <windows.h>

namespace {

struct Found {
    std::vector<ScreenRect> monitors;
    bool primaryFound = false;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    Found& found = *reinterpret_cast<Found*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    const ScreenRect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (rect.width <= 0 || rect.height <= 0) return TRUE;
    if ((info.dwFlags & MONITORINFOF_PRIMARY) && !found.primaryFound) {
        found.monitors.insert(found.monitors.begin(), rect);
        found.primaryFound = true;
    } else {
        found.monitors.push_back(rect);
    }
    return TRUE;
}

}  // namespace

std::vector<ScreenRect> Win32Monitors::list() {
    Found found;
    if (!EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found))) return {};
    // The primary lies at the origin by definition; a list without it was
    // taken while the layout changed, and the change then composes for the
    // primary screen alone (the new layout composes again once it settles).
    if (!found.primaryFound || found.monitors[0].x != 0 || found.monitors[0].y != 0) return {};
    return found.monitors;
}
