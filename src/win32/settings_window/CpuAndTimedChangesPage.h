#pragma once
// Settings page 3: the processor limit, transparent icon labels and the timed
// changes. The page is bound by its table; the timed changes are a list of
// its own, kept in a model that the list view shows in order. They are made
// in the timed-change dialog and only deleted here.

#include <windows.h>

#include "core/settings_window/TimedChangeList.h"
#include "win32/settings_window/BoundPage.h"

class CpuAndTimedChangesPage : public BoundPage {
public:
    CpuAndTimedChangesPage(const PageContext& context, HWND dialogOwner);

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
