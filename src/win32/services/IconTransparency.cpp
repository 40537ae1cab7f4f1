#include "win32/services/IconTransparency.h"

#include <windows.h>
#include <commctrl.h>

void MakeIconTextTransparent() {
    HWND progman = FindWindowExW(nullptr, nullptr, L"Progman", L"Program Manager");
    if (!progman) return;
    HWND view = FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
    if (!view) return;
    HWND list = FindWindowExW(view, nullptr, L"SysListView32", nullptr);
    if (!list) return;
    // The colour is only ever set to none; switching the option off leaves
    // whatever the shell shows until it redraws the list its own way.
    if (static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0)) != CLR_NONE)
        SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
    InvalidateRect(list, nullptr, TRUE);
}
