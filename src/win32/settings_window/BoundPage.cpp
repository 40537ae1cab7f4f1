/*
 * Connects a table-driven settings page to the property page events: opening loads the controls,
 * leaving validates them, applying stores them. The controls must be attached to the window before
 * loading.
 */
#include "win32/settings_window/BoundPage.h"

BoundPage::BoundPage(const PageContext& context, PageTable table, HWND dialogOwner)
    : PropertyPage(table.templateId), context_(context), controls_(dialogOwner), table_(std::move(table)) {}

BOOL BoundPage::OnInitDialog() {
    controls_.attach(hwnd());
    loading_ = true;
    LoadPage(table_, context_.settings, context_.session, controls_);
    loading_ = false;
    return TRUE;
}

bool BoundPage::OnKillActive() { return ValidatePage(table_, controls_); }

bool BoundPage::OnApply() { return StorePage(table_, context_.settings, context_.session, controls_); }

void BoundPage::OnCommand(int id, int code) {
    if (loading_ || (code != BN_CLICKED && code != EN_CHANGE)) return;
    // Only a control change that the table handler reports as a modification marks the page.
    if (::OnControl(table_, controls_, id).modified) SetModified(true);
}
