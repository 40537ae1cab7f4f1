/*
 * Shows the timed changes in a two-column list view over a working copy of the settings' entries.
 * Adding and deleting alter that copy, refill the view from it and mark the page modified; the
 * settings receive the copy only on apply, once the base page's own apply has succeeded. View rows
 * and model indices are kept equal, so the selected rows can be handed to the model as they are.
 */
#include "win32/settings_window/CpuAndTimedChangesPage.h"

#include <commctrl.h>

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/ListRows.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "win32/settings_window/TimedChangeDialog.h"
#include "win32/platform/UiTexts.h"

CpuAndTimedChangesPage::CpuAndTimedChangesPage(const PageContext& context, HWND dialogOwner)
    : BoundPage(context, Settings3Page(), dialogOwner) {}

BOOL CpuAndTimedChangesPage::OnInitDialog() {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST);
    AddListColumn(view, 0, UiTextW(UiText::TimeColumn).c_str(), 160);
    AddListColumn(view, 1, UiTextW(UiText::TargetColumn).c_str(), 160);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    model_ = TimedChangeListModel(context_.settings.timedChanges);
    refill();
    return BoundPage::OnInitDialog();
}

void CpuAndTimedChangesPage::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST);
    BeginListRefill(view);
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < model_.size(); ++i) {
        const TimedChange& entry = model_.at(i);
        // Refused entries leave no gap in the view: if entry 1 of 0 to 3 is refused, entry 2 goes
        // to row 1 and entry 3 to row 2, the indices they have once the model drops entry 1.
        const std::size_t row = i - refused.size();
        if (!InsertListRow(view, row, WideFromUtf8(TimedChangeTimeText(context_.ports, entry)))) {
            refused.push_back(i);
            continue;
        }
        SetListCell(view, row, 1, WideFromUtf8(TimedChangeTargetText(context_.ports, entry)));
    }
    // After a refusal the caller's row may belong to another entry, so nothing is selected then.
    EndListRefill(view, refused.empty() ? selected : -1);
    // A row the list would not take is not kept behind the user's back.
    if (!refused.empty()) {
        model_.removeAt(refused);
        ShowMessage(context_.ports, UiText::RowNotInserted);
    }
}

bool CpuAndTimedChangesPage::OnApply() {
    if (!BoundPage::OnApply()) return false;
    context_.settings.timedChanges = model_.entries();
    return true;
}

void CpuAndTimedChangesPage::add() {
    TimedChangeDialog editor;
    if (editor.DoModal(hwnd()) != IDOK) return;
    if (!editor.hasEntry()) {
        ShowMessage(context_.ports, UiText::TimedChangeNotAdded);
        return;
    }
    // The index the model gives the new entry is also its row, which the refill selects and
    // scrolls to.
    refill(static_cast<int>(model_.add(editor.entry())));
    SetModified(true);
}

void CpuAndTimedChangesPage::deleteSelected() {
    const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST));
    if (rows.empty()) return;
    if (!AskYesNo(hwnd(), UiText::RemoveSelectedItems)) return;
    model_.removeAt(rows);
    refill();
    SetModified(true);
}

void CpuAndTimedChangesPage::OnCommand(int id, int code) {
    // The two list buttons are finished here; any other command goes on to the base page and its
    // table.
    if (code == BN_CLICKED && id == IDC_SETTINGS3_TIMED_ADD) return add();
    if (code == BN_CLICKED && id == IDC_SETTINGS3_TIMED_DELETE) return deleteSelected();
    BoundPage::OnCommand(id, code);
}
