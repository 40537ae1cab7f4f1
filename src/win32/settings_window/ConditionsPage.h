#pragma once
// Settings page 2: the single-instance switch, the program and the sound that
// follow a change, and the conditions that hold a change back. The page is
// bound by its table; the excluded programs are a list of its own, kept in a
// model that the list view shows in sorted order.

#include <windows.h>

#include "core/catalogue/PathListModel.h"
#include "win32/settings_window/BoundPage.h"

class ConditionsPage : public BoundPage {
public:
    ConditionsPage(const PageContext& context, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;

private:
    void refill(int selected = -1);
    PathListModel model_;
};
