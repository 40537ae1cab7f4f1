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

bool BoundPage::OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    HBRUSH brush = controls_.swatchBrush(reinterpret_cast<HWND>(lParam));
    if (!brush) return false;
    result = reinterpret_cast<INT_PTR>(brush);
    return true;
}
