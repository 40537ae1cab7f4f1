/*
 * Keeps the wallpaper list, the order over it and the bans in step. The order refers to this
 * object's own list and bans, so both are changed in place and a running order meets the new
 * contents.
 */
#include "core/settings/Session.h"

#include "core/catalogue/WallpaperScan.h"
#include "core/settings/IniProfileStore.h"

void Session::startOrder(OrderKind kind, int index) {
    auto state = std::make_shared<OrderState>(wallpapers);
    state->setOrder(kind);
    state->setBans(&bans);
    order = state;
    // Set before indexChanged(), so that the order finds the new position when it is told.
    state->index = index;
    state->order().indexChanged();
    shownSets.clear();
}

void Session::rebuildWallpaperList(const std::vector<WallpaperSource>& sources, FileSystem& fs) {
    ScanWallpapers(sources, fs, wallpapers);
    if (order) order->renewOrder();
    // The set's steps were steps of the order that has gone.
    shownSets.clear();
}

void Session::loadSettingsPath(FileSystem& fs) {
    IniProfileStore store(fs, programFolder + "public.dat", "public");
    settingsPath = store.GetString("szDefaultIniFileName", programFolder + "default.ini");
}

bool Session::saveSettingsPath(FileSystem& fs) const {
    IniProfileStore store(fs, programFolder + "public.dat", "public");
    // A path the store refuses, such as one with a line break, skips commit() and leaves the
    // pointer file alone.
    return store.WriteString("szDefaultIniFileName", settingsPath) && store.commit();
}

bool Session::readBans(const std::string& settingsFile, FileSystem& fs) {
    banFile_ = BanFilePath(settingsFile);
    banFileRead_ = bans.read(banFile_, fs);
    return banFileRead_;
}

bool Session::ban(const std::string& path, FileSystem& fs) {
    if (bans.contains(path)) return true;
    if (!banFileRead_) return false;
    // Changed on a copy, so a failed add or write leaves bans untouched.
    BanList changed = bans;
    if (!changed.add(path) || !changed.write(banFilePath(), fs)) return false;
    bans = std::move(changed);
    return true;
}

bool Session::liftBan(const std::string& path, FileSystem& fs) {
    BanList changed = bans;
    // Comes before the banFileRead_ test: with nothing to lift, even an unread ban file gives
    // true.
    if (!changed.lift(path)) return true;
    if (!banFileRead_) return false;
    if (!changed.write(banFilePath(), fs)) return false;
    bans = std::move(changed);
    return true;
}
