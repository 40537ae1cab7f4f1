/*
 * Wraps the list view messages for columns, rows, cells and selection. A refill calls
 * BeginListRefill, inserts its rows and then calls EndListRefill, without which the view would
 * stay undrawn. The text of column 0 comes with the inserted row; SetListCell fills the others
 * afterwards.
 */
#include "win32/settings_window/ListRows.h"

#include <commctrl.h>

#include "win32/platform/DpiScale.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Text.h"
#include "win32/platform/UiTexts.h"

bool InsertListRow(HWND view, std::size_t row, const std::wstring& text) {
    // pszText is not const, hence the copy; the view stores its own text, so the copy may end with
    // the call.
    std::wstring copy = text;
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(row);
    item.pszText = copy.data();
    return SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) >= 0;
}

void SetListCell(HWND view, std::size_t row, int column, const std::wstring& text) {
    std::wstring copy = text;
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = copy.data();
    SendMessageW(view, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void SelectListRow(HWND view, std::size_t row) {
    LVITEMW state = {};
    // Only this row's state changes, so calls for several rows add up to a multiple selection.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(view, LVM_ENSUREVISIBLE, row, FALSE);
}

std::vector<std::size_t> SelectedListRows(HWND view) {
    std::vector<std::size_t> rows;
    // Starting at -1 includes row 0, and each search goes on after the row found last: with 1 and
    // 4 selected the results are 1, 4, -1, so the rows come out ascending.
    int row = -1;
    while ((row = static_cast<int>(SendMessageW(view, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0)
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

void AddListColumn(HWND view, int column, const wchar_t* caption, int width) {
    LVCOLUMNW c = {};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.fmt = LVCFMT_LEFT;
    c.pszText = const_cast<wchar_t*>(caption);
    // A width of 160 at 144 DPI becomes 160 * 144 / 96 = 240 pixels.
    c.cx = MulDiv(width, static_cast<int>(DpiOfWindow(view)), static_cast<int>(kDefaultDpi));
    SendMessageW(view, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
}

void BeginListRefill(HWND view) {
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
}

void EndListRefill(HWND view, int selected) {
    // Done while drawing is still off, so the scroll to the row is not seen as a separate step.
    if (selected >= 0) SelectListRow(view, static_cast<std::size_t>(selected));
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

bool AskYesNo(HWND owner, UiText question) {
    return MessageBoxW(owner, UiTextW(question).c_str(), UiTextW(UiText::ProgramName).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}
