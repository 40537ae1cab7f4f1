#include "win32/framework/PropertySheet.h"

namespace {

// The callback of the system's sheet carries no argument of ours; one sheet
// is shown at a time, and this names it while it is being made.
SheetBase* g_starting = nullptr;

}  // namespace

bool SheetBase::Run(HWND owner) {
    std::vector<HPROPSHEETPAGE> handles;
    for (auto& page : pages_) {
        HPROPSHEETPAGE h = page->Create(*this);
        if (!h) {
            for (HPROPSHEETPAGE made : handles) DestroyPropertySheetPage(made);
            return false;
        }
        handles.push_back(h);
    }
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOCONTEXTHELP | PSH_USECALLBACK;
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption_.c_str();
    header.nPages = static_cast<UINT>(handles.size());
    header.nStartPage = static_cast<UINT>(firstPage_);
    header.phpage = handles.data();
    header.pfnCallback = Callback;

    lastWasApply_ = false;
    g_starting = this;
    const INT_PTR result = PropertySheetW(&header);
    g_starting = nullptr;
    hwnd_ = nullptr;
    return result >= 0 && lastWasApply_;
}

int CALLBACK SheetBase::Callback(HWND hwnd, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && g_starting) g_starting->hwnd_ = hwnd;
    return 0;
}
