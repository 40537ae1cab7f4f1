#pragma once
// The information page: the program's name and version, links to the
// maker, and whether the program starts with Windows, which is the presence
// of its shortcut in the user's start-up folder.

#include "win32/framework/PropertyPage.h"
#include "win32/settings_window/PageContext.h"
#include "win32/services/LinkLabel.h"


class InformationPage : public PropertyPage {
public:
    explicit InformationPage(const PageContext& context);

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool OnApply() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    PageContext context_;
    LinkLabel web_, mail_;
};
