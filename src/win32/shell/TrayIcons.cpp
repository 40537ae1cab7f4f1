/*
 * Loads the tray icons as a pair and swaps them in only when both are there, so the old pair
 * survives a failure.
 */
#include "win32/shell/TrayIcons.h"

#include "resource.h"
#include "win32/platform/DpiScale.h"

namespace {

HICON loadIcon(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

bool TrayIcons::load(UINT dpi, Pair& previous) {
    // Emptied first, so after a failure the caller has nothing to destroy.
    previous = Pair{};
    const int size = SmallIconSize(dpi);
    Pair loaded{loadIcon(IDI_TRAY_NORMAL, size), loadIcon(IDI_TRAY_PAUSED, size)};
    if (!loaded.normal || !loaded.paused) {
        // One of the two may have loaded; destroy skips the null one.
        destroy(loaded);
        return false;
    }
    previous = icons_;
    icons_ = loaded;
    dpi_ = dpi;
    return true;
}

void TrayIcons::destroy(const Pair& pair) {
    if (pair.normal) DestroyIcon(pair.normal);
    if (pair.paused) DestroyIcon(pair.paused);
}

void TrayIcons::release() {
    destroy(icons_);
    icons_ = Pair{};
    dpi_ = 0;
}
