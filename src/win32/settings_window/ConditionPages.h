#pragma once
// Settings pages 2 and 3: bound pages with a list each. Page 2 keeps the
// excluded programs, page 3 the timed changes, each in a model that its list
// view shows in order; the timed changes are made in a small editor dialog.

#include <windows.h>

#include "core/catalogue/PathListModel.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings_window/TimedChangeList.h"
#include "win32/framework/Dialog.h"
#include "win32/settings_window/BoundPage.h"

class CDlgSetting2 : public BoundPage {
public:
    CDlgSetting2(CPictoraApp& app, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;

private:
    void refill(int selected = -1);
    PathListModel model_;
};

class CDlgTimedChange : public Dialog {
public:
    CDlgTimedChange();
    // The entry OK made; only after the dialog ended with OK.
    bool hasEntry() const { return hasEntry_; }
    const TimedChange& entry() const { return entry_; }

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    PageTable table_;
    DialogControls controls_;
    TimedChange entry_;
    bool hasEntry_ = false;
};

class CDlgSetting3 : public BoundPage {
public:
    CDlgSetting3(CPictoraApp& app, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;

private:
    void refill(int selected = -1);
    void add();
    void deleteSelected();
    TimedChangeListModel model_;
};
