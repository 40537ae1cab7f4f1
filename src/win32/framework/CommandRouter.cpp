/*
 * Maps command ids to handlers and state rules: add fills the map, route runs a handler when a
 * command arrives, and updatePopup reads the same entries to enable and check menu items.
 */
#include "win32/framework/CommandRouter.h"

void CommandRouter::add(UINT id, Handler handler, Rule rule) {
    // Adding an id again replaces both its handler and its rule.
    entries_[id] = Entry{std::move(handler), std::move(rule)};
}

bool CommandRouter::route(UINT id) const {
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.handler) return false;
    it->second.handler();
    return true;
}

void CommandRouter::updatePopup(HMENU popup) const {
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info)) continue;
        // Submenus get their own WM_INITMENUPOPUP when they open.
        if (info.hSubMenu || (info.fType & MFT_SEPARATOR)) continue;
        // The defaults, enabled and unchecked, stand for a command that has a handler but no rule.
        State state;
        auto it = entries_.find(info.wID);
        if (it == entries_.end() || !it->second.handler) state.enabled = false;
        else if (it->second.rule) state = it->second.rule();
        EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}
