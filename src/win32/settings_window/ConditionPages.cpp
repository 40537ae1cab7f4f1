#include "win32/settings_window/ConditionPages.h"

#include <commctrl.h>

#include "core/ports/SystemPorts.h"
#include "core/services/ShowMessage.h"
#include "core/settings/PictoraApp.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/ListRows.h"

namespace {

void startRefill(HWND view) {
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
}

void endRefill(HWND view, int selected) {
    if (selected >= 0) SelectListRow(view, static_cast<std::size_t>(selected));
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

}  // namespace

// --- settings page 2 ---

CDlgSetting2::CDlgSetting2(CPictoraApp& app, HWND dialogOwner)
    : BoundPage(app, Settings2Page(), dialogOwner) {}

BOOL CDlgSetting2::OnInitDialog() {
    // The list is shown, and stored, in sorted order.
    model_ = PathListModel();
    for (const std::string& program : app_.InvalidSoftList) model_.addSorted(program);
    refill();
    return BoundPage::OnInitDialog();
}

void CDlgSetting2::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS2_EXCLUDED_LIST);
    startRefill(view);
    for (std::size_t i = 0; i < model_.size(); ++i) InsertListRow(view, i, WideFromAnsi(model_.at(i)));
    endRefill(view, selected);
}

bool CDlgSetting2::OnApply() {
    if (!BoundPage::OnApply()) return false;
    // Written back whole on every apply, changed or not.
    app_.InvalidSoftList = model_.items();
    return true;
}

void CDlgSetting2::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == IDC_SETTINGS2_EXCLUDED_ADD) {
        std::string program;
        if (!controls_.browseFile(FileKind::Program, program)) return;
        refill(static_cast<int>(model_.addSorted(program)));
        SetModified(true);
        return;
    }
    if (code == BN_CLICKED && id == IDC_SETTINGS2_EXCLUDED_DELETE) {
        const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), IDC_SETTINGS2_EXCLUDED_LIST));
        if (rows.empty()) return;
        model_.removeAt({rows.front()});
        refill();
        SetModified(true);
        return;
    }
    BoundPage::OnCommand(id, code);
}

// --- the timed-change editor ---

CDlgTimedChange::CDlgTimedChange() : CDlgTimedChange(TimedChangeEditor()) {}

CDlgTimedChange::CDlgTimedChange(PageTable table) : Dialog(table.templateId), table_(std::move(table)) {}

BOOL CDlgTimedChange::OnInitDialog() {
    controls_.attach(hwnd());
    StartTimedChangeEditor(table_, controls_);
    return TRUE;
}

bool CDlgTimedChange::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return false;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDOK) {
        // A refused number leaves the editor open, with the focus on it.
        if (FinishTimedChangeEditor(table_, controls_, entry_)) {
            hasEntry_ = true;
            EndDialog(IDOK);
        }
        return true;
    }
    if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    if (code == BN_CLICKED) {
        OnControl(table_, controls_, id);
        return true;
    }
    return false;
}

// --- settings page 3 ---

CDlgSetting3::CDlgSetting3(CPictoraApp& app, HWND dialogOwner)
    : BoundPage(app, Settings3Page(), dialogOwner) {}

BOOL CDlgSetting3::OnInitDialog() {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST);
    AddListColumn(view, 0, L"変更時刻", 160);
    AddListColumn(view, 1, L"変更先", 160);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    model_ = TimedChangeListModel(app_.TimedChangeList);
    refill();
    return BoundPage::OnInitDialog();
}

void CDlgSetting3::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST);
    startRefill(view);
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < model_.size(); ++i) {
        const TimedChange& entry = model_.at(i);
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
    endRefill(view, refused.empty() ? selected : -1);
    // A row the list would not take is not kept behind the user's back.
    if (!refused.empty()) {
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
    const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), IDC_SETTINGS3_TIMED_LIST));
    if (rows.empty()) return;
    if (!AskYesNo(hwnd(), "選択したアイテムをすべて削除します、よろしいですか？")) return;
    model_.removeAt(rows);
    refill();
    SetModified(true);
}

void CDlgSetting3::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == IDC_SETTINGS3_TIMED_ADD) return add();
    if (code == BN_CLICKED && id == IDC_SETTINGS3_TIMED_DELETE) return deleteSelected();
    BoundPage::OnCommand(id, code);
}
