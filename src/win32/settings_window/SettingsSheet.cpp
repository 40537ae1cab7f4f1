#include "win32/settings_window/SettingsSheet.h"

#include <exception>

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "win32/settings_window/BoundPage.h"
#include "win32/settings_window/ConditionsPage.h"
#include "win32/settings_window/CpuAndTimedChangesPage.h"
#include "win32/settings_window/FolderListPage.h"
#include "win32/settings_window/ImageListPage.h"
#include "win32/settings_window/InformationPage.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "win32/platform/UiTexts.h"

int SettingsSheet::openCount_ = 0;
SettingsSheet* SettingsSheet::openSheet_ = nullptr;

SettingsSheet::SettingsSheet(const PageContext& context, int firstPage, HWND mainWindow, std::function<void()> reregisterHotKeys,
                             std::function<void(int)> changeTo, const std::function<void(int)>& pageAdded)
    : SheetBase(UiTextW(UiText::SettingsCaption), firstPage), mainWindow_(mainWindow) {
    try {
        int added = 0;
        auto addPage = [&](std::unique_ptr<PropertyPage> page) {
            AddPage(std::move(page));
            if (pageAdded) pageAdded(added);
            ++added;
        };
        auto add = [&](PageTable table) { addPage(std::make_unique<BoundPage>(context, std::move(table), mainWindow)); };
        // In tab order.
        addPage(std::make_unique<FolderListPage>(context));
        add(BasicPage());
        addPage(std::make_unique<ConditionsPage>(context, mainWindow));
        addPage(std::make_unique<CpuAndTimedChangesPage>(context, mainWindow));
        add(ResizePage());
        add(ImageProcessingPage());
        add(HotKeyPage(std::move(reregisterHotKeys)));
        add(PanicPage());
        add(StartupPage());
        add(ShutdownPage());
        add(SlideshowPage());
        addPage(std::make_unique<ImageListPage>(context, std::move(changeTo)));
        addPage(std::make_unique<InformationPage>(context, mainWindow));
    } catch (...) {
        // The text is the one users have always been shown and may quote in
        // a report, so it keeps the sheet's old name.
        ShowMessage(context.ports, UiText::SettingsNotOpened);
        throw;
    }
    // Counted only once every page is in place: a sheet that failed above
    // never existed as far as the rest of the program knows.
    ++openCount_;
    if (!openSheet_) openSheet_ = this;
}

SettingsSheet::~SettingsSheet() {
    --openCount_;
    if (openSheet_ == this) openSheet_ = nullptr;
}

bool SettingsSheet::DoModal() {
    if (openCount_ >= 2) return true;
    return Run(mainWindow_);
}
