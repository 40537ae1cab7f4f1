#pragma once
// The hidden main window: a real top-level window (a message-only one would
// not hear that the session ends) that owns the tray icon, the timer and the
// hotkeys, and hands every message to the resident shell.

#include <memory>

#include "core/shell/ShellUi.h"
#include "win32/framework/CommandRouter.h"
#include "win32/framework/Window.h"
#include "win32/platform/NotifyIcon.h"
#include "win32/shell/TrayIcons.h"

#include "core/scheduler/IntervalTimer.h"
#include "core/scheduler/TimedChanges.h"
#include "win32/settings_window/PageContext.h"

class ResidentShell;
class WallpaperChange;

class TrayWindow : public Window, public ShellUi {
public:
    static constexpr UINT kTrayMessage = WM_USER + 37;
    // Tools outside the program (the end-to-end driver, the bench's probe)
    // find the window by its class name, which therefore keeps its value.
    static const wchar_t kClassName[];

    TrayWindow(AppSettings& settings, Session& session, const Ports& ports, WallpaperChange& change);
    ~TrayWindow() override;

    // Makes the window, which runs the start-up steps; false when they
    // failed and the program must end.
    bool Create();
    // A file named on the command line, after Create; false when it cannot be
    // read and the program must end.
    bool OpenNamedFile(const std::string& path);
    // Takes the window and its icon away without the exit's writing of the
    // settings, as when the start-up could not be completed.
    void Destroy();

    // ShellUi
    bool registerHotKey(int slot, unsigned modifiers, unsigned key) override;
    void unregisterHotKey(int slot) override;
    bool addTrayIcon(bool paused, const std::string& tooltip) override;
    bool restoreTrayIcon() override;
    bool startTimer() override;
    void stopTimer() override;
    void showTrayMenu() override;
    void viewWallpaper(bool giveForegroundBack) override;
    bool chooseFileToOpen(std::string& path) override;
    bool chooseFileToSave(std::string& path) override;
    void postClose() override;
    int openSheetCount() override;
    void bringSheetToFront() override;
    void closeOpenSheet() override;
    bool showSettingsSheet(SheetPage firstPage) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool onCreate();
    void onDestroy();
    // The system's adapters let go of the window before it goes.
    void detachPorts();
    bool chooseSettingsFile(bool save, std::string& path);
    // Loads the tray's icons for the DPI the window now has, when that
    // differs from the one they were loaded for, and shows the new ones.
    void loadIconsForDpi(UINT dpi);

    PageContext context_;
    IntervalTimer timer_;
    TimedChanges timedChanges_;
    std::unique_ptr<ResidentShell> shell_;
    CommandRouter commands_;
    NotifyIcon icon_;
    TrayIcons icons_;
    // The system's main-window adapter holds the icons as well, once the
    // start-up steps are through.
    bool attached_ = false;
    // Broadcast by the shell when it starts again, after a crash included.
    UINT taskbarCreated_ = 0;
};
