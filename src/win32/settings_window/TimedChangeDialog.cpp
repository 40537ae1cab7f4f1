/*
 * Runs the timed-change editor as a dialog: the controls are attached and filled first, clicks
 * then go through the table, and OK keeps the entry.
 */
#include "win32/settings_window/TimedChangeDialog.h"

#include "win32/settings_window/SettingsPageTables.h"

TimedChangeDialog::TimedChangeDialog() : TimedChangeDialog(TimedChangeEditor()) {}

// The base is initialised before table_, so templateId is read before the table is moved from.
TimedChangeDialog::TimedChangeDialog(PageTable table) : Dialog(table.templateId), table_(std::move(table)) {}

BOOL TimedChangeDialog::OnInitDialog() {
    controls_.attach(hwnd());
    StartTimedChangeEditor(table_, controls_);
    return TRUE;
}

void TimedChangeDialog::OnCommand(int id, int code) {
    if (id == IDOK) {
        // A refused number leaves the editor open, with the focus on it.
        if (FinishTimedChangeEditor(table_, controls_, entry_)) {
            hasEntry_ = true;
            EndDialog(IDOK);
        }
    } else if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
    } else if (code == BN_CLICKED) {
        OnControl(table_, controls_, id);
    }
}
