#pragma once
// The settings window: one modal sheet of thirteen pages. At most one is on
// screen; the count of existing sheets lets the rest of the program refuse
// what must not happen while the settings are being edited.

#include <functional>

#include "win32/framework/PropertySheet.h"
#include "win32/settings_window/PageContext.h"


class SettingsSheet : public SheetBase {
public:
    // The page indices the openers start on.
    static constexpr int kFolderPage = 0;
    static constexpr int kInformationPage = 12;

    // reregisterHotKeys runs when the hotkey page stored new hotkeys. A
    // failure while the pages are made is reported and passed on; the count
    // is then as it was.
    // pageAdded, when given, runs after each page is added.
    // changeTo makes a list entry the current one and changes to it, for the
    // image list.
    SettingsSheet(const PageContext& context, int firstPage, HWND mainWindow, std::function<void()> reregisterHotKeys,
                  std::function<void(int)> changeTo, const std::function<void(int)>& pageAdded = nullptr);
    ~SettingsSheet() override;

    // Shows the sheet; true when the user left it with OK. A second sheet is
    // not shown and answers true at once.
    bool DoModal();

    static int OpenCount() { return openCount_; }
    static SettingsSheet* OpenSheet() { return openSheet_; }

private:
    HWND mainWindow_;
    static int openCount_;
    static SettingsSheet* openSheet_;
};
