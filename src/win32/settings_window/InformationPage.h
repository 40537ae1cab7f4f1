#pragma once
// The information page: the program's name and version, links to the
// maker, whether the program starts with Windows, which is the presence of
// its shortcut in the user's start-up folder, and the interface's language,
// a setting bound by the page's table.

#include "win32/services/LinkLabel.h"
#include "win32/settings_window/BoundPage.h"

class InformationPage : public BoundPage {
public:
    InformationPage(const PageContext& context, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool OnApply() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    LinkLabel web_, mail_;
};
