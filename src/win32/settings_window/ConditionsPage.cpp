#include "win32/settings_window/ConditionsPage.h"

#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/ListRows.h"
#include "win32/settings_window/SettingsPageTables.h"

ConditionsPage::ConditionsPage(const PageContext& context, HWND dialogOwner) : BoundPage(context, Settings2Page(), dialogOwner) {}

BOOL ConditionsPage::OnInitDialog() {
    // The list is shown, and stored, in sorted order.
    model_ = PathListModel();
    for (const std::string& program : context_.settings.excludedPrograms) model_.addSorted(program);
    refill();
    return BoundPage::OnInitDialog();
}

void ConditionsPage::refill(int selected) {
    HWND view = GetDlgItem(hwnd(), IDC_SETTINGS2_EXCLUDED_LIST);
    BeginListRefill(view);
    for (std::size_t i = 0; i < model_.size(); ++i) InsertListRow(view, i, WideFromUtf8(model_.at(i)));
    EndListRefill(view, selected);
}

bool ConditionsPage::OnApply() {
    if (!BoundPage::OnApply()) return false;
    // Written back whole on every apply, changed or not.
    context_.settings.excludedPrograms = model_.paths();
    return true;
}

void ConditionsPage::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == IDC_SETTINGS2_EXCLUDED_ADD) {
        std::string program;
        if (!controls_.browseFile(FileKind::Program, program)) return;
        // The index the model returns for the program doubles as the row to select after the
        // rebuild.
        refill(static_cast<int>(model_.addSorted(program)));
        SetModified(true);
        return;
    }
    if (code == BN_CLICKED && id == IDC_SETTINGS2_EXCLUDED_DELETE) {
        const std::vector<std::size_t> rows = SelectedListRows(GetDlgItem(hwnd(), IDC_SETTINGS2_EXCLUDED_LIST));
        if (rows.empty()) return;
        // Rows are filled in model order, so a row number can be used as a model index. Only the
        // first selected row is removed.
        model_.removeAt({rows.front()});
        refill();
        SetModified(true);
        return;
    }
    BoundPage::OnCommand(id, code);
}
