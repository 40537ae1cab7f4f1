#pragma once
// A modal property sheet of our own pages. It knows how the sheet ended:
// with OK, or otherwise. Apply followed by Cancel is not OK, though the
// system's return value cannot tell the two apart.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "win32/framework/PropertyPage.h"

class SheetBase {
public:
    SheetBase(std::wstring caption, int firstPage) : caption_(std::move(caption)), firstPage_(firstPage) {}
    virtual ~SheetBase() = default;
    SheetBase(const SheetBase&) = delete;
    SheetBase& operator=(const SheetBase&) = delete;

    void AddPage(std::unique_ptr<PropertyPage> page) { pages_.push_back(std::move(page)); }

    // Shows the sheet owned by the window until it ends; true when it ended
    // with OK.
    bool Run(HWND owner);
    // The sheet's window while it is shown, else none.
    HWND hwnd() const { return hwnd_; }

    // Called by the pages: how each page's apply went, and a cancel.
    void NoteApply(bool stored) { lastWasApply_ = stored; }
    void NoteReset() { lastWasApply_ = false; }

private:
    static int CALLBACK Callback(HWND hwnd, UINT message, LPARAM lParam);

    std::wstring caption_;
    int firstPage_;
    std::vector<std::unique_ptr<PropertyPage>> pages_;
    HWND hwnd_ = nullptr;
    // A sheet ends with OK after a round of applies in which every page
    // stored its values; Cancel, Escape and the close box send a reset.
    bool lastWasApply_ = false;
};
