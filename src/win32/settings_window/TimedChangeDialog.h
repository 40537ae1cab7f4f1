#pragma once
// The editor of one timed change, opened from settings page 3: its fields are
// checked and read by the editor's table, and OK makes the entry they
// describe.

#include <windows.h>

#include "core/scheduler/TimedChange.h"
#include "core/settings_window/PageBinding.h"
#include "win32/framework/Dialog.h"
#include "win32/settings_window/DialogControls.h"

class TimedChangeDialog : public Dialog {
public:
    TimedChangeDialog();
    // The entry OK made; only after the dialog ended with OK.
    bool hasEntry() const { return hasEntry_; }
    const TimedChange& entry() const { return entry_; }

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    // Made from the table's own template.
    explicit TimedChangeDialog(PageTable table);

    PageTable table_;
    DialogControls controls_;
    TimedChange entry_;
    bool hasEntry_ = false;
};
