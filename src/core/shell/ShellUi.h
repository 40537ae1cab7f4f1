#pragma once
// What the resident program asks of its hidden main window and of the
// windows it opens: hotkeys, the tray icon, the timer, the menus and the
// modal windows. Paths are UTF-8, as every text the program holds.

#include <string>

#include "core/shell/ShellCommands.h"

class ShellUi {
public:
    virtual ~ShellUi() = default;

    // A global hotkey under the identifier slot (a HotKeySlot); false when
    // the system refused it (another program holds the combination).
    virtual bool registerHotKey(int slot, unsigned modifiers, unsigned key) = 0;
    virtual void unregisterHotKey(int slot) = 0;

    // Puts the icon into the notification area with the matching image and
    // the tooltip; false when the shell refused it.
    virtual bool addTrayIcon(bool paused, const std::string& tooltip) = 0;
    // Puts the icon back after the shell restarted, with the image and the
    // tooltip it showed last.
    virtual bool restoreTrayIcon() = 0;

    // The one-second timer of the interval change.
    virtual bool startTimer() = 0;
    virtual void stopTimer() = 0;

    // Shows the tray menu at the cursor; the chosen command comes back as a
    // command of its own.
    virtual void showTrayMenu() = 0;

    // Shows the full-screen wallpaper viewer until a key or a click. With
    // giveForegroundBack the window that is in the foreground now gets it
    // again when the viewer closes.
    virtual void viewWallpaper(bool giveForegroundBack) = 0;

    // The common file dialogs on the exe folder, for settings files. False
    // when the user cancelled.
    virtual bool chooseFileToOpen(std::string& path) = 0;
    virtual bool chooseFileToSave(std::string& path) = 0;

    // Asks the main window to close, as the exit command does.
    virtual void postClose() = 0;

    // The settings sheet: how many exist, bringing the open one to the
    // front, closing it as by Cancel, and showing one modally on a first
    // page. showSettingsSheet is true when the user left it with OK.
    virtual int openSheetCount() = 0;
    virtual void bringSheetToFront() = 0;
    virtual void closeOpenSheet() = 0;
    virtual bool showSettingsSheet(SheetPage firstPage) = 0;
};
