/*
 * Runs two settings pages that each pair a list view with a model, and the dialog that edits a
 * timed change. A page copies its list from the application object when it opens, edits only the
 * model, and writes the model back on apply, so cancelling leaves the application's list alone.
 * Each edit changes the model first and then rebuilds the whole view from it, which keeps row
 * numbers equal to model indexes. Deletion depends on that match, as selected rows are passed
 * straight to the model.
 */
#include "win32/settings_window/ConditionPages.h"

#include <commctrl.h>

#include "core/ports/SystemPorts.h"
#include "core/services/ShowMessage.h"
#include "core/settings/PictoraApp.h"
#include "core/settings_window/SettingsPages.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/ListRows.h"

namespace {

constexpr int kList = 1018;
constexpr int kAdd = 1029;
constexpr int kDeleteProgram = 1019;
constexpr int kDeleteTimed = 1012;

// Drawing stays off until endRefill, so each call needs its counterpart or the list stops
// painting.
void startRefill(HWND view) {
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
}

// A negative row selects nothing. The list is invalidated because the changes made while drawing
// was off have not been painted.
void endRefill(HWND view, int selected) {
    if (selected >= 0) SelectListRow(view, static_cast<std::size_t>(selected));
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

}  // namespace

// --- settings page 2 ---

CDlgSetting2::CDlgSetting2(CPictoraApp& app, HWND dialogOwner)
    : BoundPage(IDD_PAGE_SETTINGS2, app, Settings2Page(), dialogOwner) {}

BOOL CDlgSetting2::OnInitDialog() {
    // The list is shown, and stored, in sorted order.
    model_ = PathListModel();
    for (const std::string& program : app_.InvalidSoftList) model_.addSorted(program);
    refill();
    return BoundPage::OnInitDialog();
}

void CDlgSetting2::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), kList);
    startRefill(view);
    for (std::size_t i = 0; i < model_.size(); ++i) InsertListRow(view, i, WideFromAnsi(model_.at(i)));
    endRefill(view, selected);
}

bool CDlgSetting2::OnApply() {
    // The base stores the bound controls first; if it refuses, the list is not written either.
    if (!BoundPage::OnApply()) return false;
    // Written back whole on every apply, changed or not.
    app_.InvalidSoftList = model_.items();
    return true;
}

void CDlgSetting2::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == kAdd) {
        std::string program;
        if (!controls_.browseFile(FileKind::Program, program)) return;
        // The model returns the index where the program was placed, which is also the row to
        // select.
        refill(static_cast<int>(model_.addSorted(program)));
        SetModified(true);
        return;
    }
    if (code == BN_CLICKED && id == kDeleteProgram) {
        const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), kList));
        if (rows.empty()) return;
        // Just the first selected row is deleted, and without a question, unlike on the
        // timed-change page.
        model_.removeAt({rows.front()});
        refill();
        SetModified(true);
        return;
    }
    BoundPage::OnCommand(id, code);
}

// --- the timed-change editor ---

CDlgTimedChange::CDlgTimedChange() : Dialog(IDD_TIMED_CHANGE), table_(TimedChangeEditor()) {}

BOOL CDlgTimedChange::OnInitDialog() {
    controls_.attach(hwnd());
    StartTimedChangeEditor(table_, controls_);
    return TRUE;
}

void CDlgTimedChange::OnCommand(int id, int code) {
    if (id == IDOK) {
        // A refused number leaves the editor open, with the focus on it.
        if (FinishTimedChangeEditor(table_, controls_, entry_)) {
            // Set before the dialog closes, so that the caller finds the entry ready when DoModal
            // returns IDOK.
            hasEntry_ = true;
            EndDialog(IDOK);
        }
    } else if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
    } else if (code == BN_CLICKED) {
        OnControl(table_, controls_, id);
    }
}

// --- settings page 3 ---

CDlgSetting3::CDlgSetting3(CPictoraApp& app, HWND dialogOwner)
    : BoundPage(IDD_PAGE_SETTINGS3, app, Settings3Page(), dialogOwner) {}

BOOL CDlgSetting3::OnInitDialog() {
    HWND view = GetDlgItem(hwnd(), kList);
    AddListColumn(view, 0, L"変更時刻", 160);
    AddListColumn(view, 1, L"変更先", 160);
    // The first flag is the mask and the second the value, so other extended styles stay as they
    // are.
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    model_ = TimedChangeListModel(app_.TimedChangeList);
    refill();
    return BoundPage::OnInitDialog();
}

void CDlgSetting3::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), kList);
    startRefill(view);
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < model_.size(); ++i) {
        const TimedChange& entry = model_.at(i);
        // Refused entries leave no gap in the view. If entry 1 of four is refused, entries 2 and 3
        // go to rows 1 and 2.
        const std::size_t row = i - refused.size();
        if (!InsertListRow(view, row, WideFromUtf8(TimedChangeTimeText(entry)))) {
            refused.push_back(i);
            continue;
        }
        // The path is data text; the words around it are the program's own.
        SetListCell(view, row, 1,
                    entry.autoChange ? WideFromUtf8(TimedChangeTargetText(entry))
                                     : WideFromAnsi(entry.path) + WideFromUtf8(TimedChangeTargetSuffix()));
    }
    // The requested row was counted with the refused entries included, so it could now name a
    // different entry; nothing is selected in that case.
    endRefill(view, refused.empty() ? selected : -1);
    // A row the list would not take is not kept behind the user's back.
    if (!refused.empty()) {
        // Removed only after the loop, because removing earlier would shift the indexes still
        // being visited. Afterwards rows and model indexes agree again.
        model_.removeAt(refused);
        ShowMessage(SystemPorts(), "アイテムの挿入に失敗しました");
    }
}

bool CDlgSetting3::OnApply() {
    if (!BoundPage::OnApply()) return false;
    app_.TimedChangeList = model_.entries();
    return true;
}

void CDlgSetting3::add() {
    CDlgTimedChange editor;
    if (editor.DoModal(hwnd()) != IDOK) return;
    if (!editor.hasEntry()) {
        ShowMessage(SystemPorts(), "新しいアイテムの登録に失敗しました");
        return;
    }
    refill(static_cast<int>(model_.add(editor.entry())));
    SetModified(true);
}

void CDlgSetting3::deleteSelected() {
    const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), kList));
    if (rows.empty()) return;
    // Asked before anything changes, so declining leaves the model, the view and the modified
    // state untouched.
    if (!AskYesNo(hwnd(), "選択したアイテムをすべて削除します、よろしいですか？")) return;
    model_.removeAt(rows);
    refill();
    SetModified(true);
}

void CDlgSetting3::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == kAdd) return add();
    if (code == BN_CLICKED && id == kDeleteTimed) return deleteSelected();
    BoundPage::OnCommand(id, code);
}
