#pragma once
// The full-screen window that shows the bare wallpaper: it covers the
// primary screen, lets the system paint the desktop background into it, and
// closes at the first key or click.

#include "win32/framework/Dialog.h"

class WallpaperViewer : public Dialog {
public:
    // Paints the desktop background into a device context. The system's
    // PaintDesktop unless a test gives something else.
    using PaintFunction = BOOL(WINAPI*)(HDC);

    WallpaperViewer();

    // The window that gets the foreground back when the viewer closes; none
    // leaves the foreground to the system.
    HWND returnWindow = nullptr;
    PaintFunction paint;

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    // Moves the window over the whole monitor that holds most of an area.
    void coverMonitorOf(const RECT& area);
};
