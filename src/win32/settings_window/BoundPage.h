#pragma once
// A settings page whose controls are bound to settings by a table: it loads
// them when the page is first shown, checks them when the user leaves it and
// stores them on OK or Apply. Pages with a list of their own build on it.

#include "core/settings_window/PageBinding.h"
#include "win32/framework/PropertyPage.h"
#include "win32/settings_window/PageContext.h"
#include "win32/settings_window/DialogControls.h"


class BoundPage : public PropertyPage {
public:
    // The page is made from the table's template. The owner is the window
    // the page's folder browser belongs to.
    BoundPage(const PageContext& context, PageTable table, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;
    // Paints the swatches of the page's colours.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    PageContext context_;
    DialogControls controls_;
    // Filling the controls sends change notifications of their own, which
    // must not mark a page modified that the user has not touched.
    bool loading_ = false;

private:
    PageTable table_;
};
