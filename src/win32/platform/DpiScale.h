#pragma once
// Sizes at a DPI. The program is per-monitor DPI aware where the system knows
// that (its manifest), so the DPI may differ from monitor to monitor and
// change while it runs. The functions that answer for one DPI came with
// Windows 10; on older systems only the system DPI exists, and the answers
// are the system's metrics scaled from it.

#include <windows.h>

// The build targets the oldest system the program runs on, whose headers
// name neither of these.
constexpr UINT kDefaultDpi = 96;
constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED, Windows 8.1 on

// The DPI the system draws a window at: its monitor's where the system has
// per-monitor DPI, the system DPI elsewhere.
UINT DpiOfWindow(HWND window);

// The DPI of the screen's device context, which is the system DPI.
UINT SystemDpi();

// A system metric (SM_CXSMICON, SM_CXMENUCHECK and the like) at a DPI.
int SystemMetricForDpi(int index, UINT dpi);

// The same metric as a system without GetSystemMetricsForDpi gives it: the
// value at the system DPI, scaled. SystemMetricForDpi falls back to this.
int ScaledSystemMetric(int index, UINT dpi);

// The side of a small icon, as the notification area shows it, at a DPI.
int SmallIconSize(UINT dpi);
