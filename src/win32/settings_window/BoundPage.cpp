#include "win32/settings_window/BoundPage.h"

BoundPage::BoundPage(CPictoraApp& app, PageTable table, HWND dialogOwner)
    : PropertyPage(table.templateId), app_(app), controls_(dialogOwner), table_(std::move(table)) {}

BOOL BoundPage::OnInitDialog() {
    controls_.attach(hwnd());
    loading_ = true;
    LoadPage(table_, app_, controls_);
    loading_ = false;
    return TRUE;
}

bool BoundPage::OnKillActive() { return ValidatePage(table_, controls_); }

bool BoundPage::OnApply() { return StorePage(table_, app_, controls_); }

void BoundPage::OnCommand(int id, int code) {
    if (loading_ || (code != BN_CLICKED && code != EN_CHANGE)) return;
    if (::OnControl(table_, controls_, id).modified) SetModified(true);
}
