/*
 * Assembles the settings sheet from its pages and keeps track of how many sheets exist.
 * Table-bound pages and pages with classes of their own go through the same helper, so progress is
 * reported alike for both. The constructor does all the building; DoModal then shows the sheet.
 */
#include "win32/settings_window/Cpsheet.h"

#include <exception>

#include "core/settings/PictoraApp.h"
#include "core/services/ShowMessage.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "win32/settings_window/BoundPage.h"
#include "win32/settings_window/ConditionPages.h"
#include "win32/settings_window/ImageListPage.h"
#include "win32/settings_window/InformationPage.h"
#include "win32/settings_window/FolderListPage.h"

int Cpsheet::openCount_ = 0;
Cpsheet* Cpsheet::openSheet_ = nullptr;

Cpsheet::Cpsheet(CPictoraApp& app, int firstPage, HWND mainWindow, std::function<void()> reregisterHotKeys,
                 std::function<void(int)> changeTo, const std::function<void(int)>& pageAdded)
    : SheetBase(L"設定", firstPage), mainWindow_(mainWindow) {
    try {
        int added = 0;
        auto addPage = [&](std::unique_ptr<PropertyPage> page) {
            AddPage(std::move(page));
            // The callback is optional and receives the zero-based index of the page just added.
            if (pageAdded) pageAdded(added);
            ++added;
        };
        auto add = [&](PageTable table) {
            addPage(std::make_unique<BoundPage>(app, std::move(table), mainWindow));
        };
        // In tab order.
        addPage(std::make_unique<CDlgList>(app));
        add(BasicPage());
        addPage(std::make_unique<CDlgSetting2>(app, mainWindow));
        addPage(std::make_unique<CDlgSetting3>(app, mainWindow));
        add(ResizePage());
        add(ImageProcessingPage());
        add(HotKeyPage(std::move(reregisterHotKeys)));
        add(PanicPage());
        add(StartupPage());
        add(ShutdownPage());
        add(SlideshowPage());
        addPage(std::make_unique<CDlgFileList>(app, std::move(changeTo)));
        addPage(std::make_unique<CDlgAboutbox>(app));
    } catch (...) {
        ShowMessage(app.ports(), "Cpsheet::Cpsheet()で例外が発生");
        // Rethrown so that construction fails. The destructor does not run for such a sheet, so
        // the count it would lower was rightly never raised.
        throw;
    }
    // Counted only once every page is in place: a sheet that failed above
    // never existed as far as the rest of the program knows.
    ++openCount_;
    if (!openSheet_) openSheet_ = this;
}

Cpsheet::~Cpsheet() {
    --openCount_;
    if (openSheet_ == this) openSheet_ = nullptr;
}

bool Cpsheet::DoModal() {
    // The count includes this sheet, so 2 means another one already exists; this one is then not
    // shown, and the result is still true.
    if (openCount_ >= 2) return true;
    return Run(mainWindow_);
}
