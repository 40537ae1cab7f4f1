/*
 * Reads the settings at start-up and, where no settings file exists, lays a first-start choice
 * over what the read left in the settings and session. The desktop and file system ports must be
 * set, as neither is tested for null.
 */
#include "core/settings/FirstStart.h"

#include <string>

#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"

namespace {

constexpr int kHalfAnHourMs = 30 * 60 * 1000;

}  // namespace

void TakeFirstStartSettings(AppSettings& settings, Session& session, const Ports& ports) {
    settings.wallpaperSources.clear();
    for (const std::string& folder : {ports.desktop->userPicturesFolder(), ports.desktop->systemWallpapersFolder()})
        if (!folder.empty()) settings.wallpaperSources.push_back(WallpaperSource{folder, true});
    settings.displayStyle = DisplayStyle::Fill;
    settings.tileStartPoint = BasePoint::Centre;
    settings.resizeMethod = ResizeMethod::AreaThenBilinear;
    settings.intervalMs = kHalfAnHourMs;
    settings.changeAtStartup = true;
    settings.startupTakesNext = true;
    session.startOrder(OrderKind::Shuffled, -1);
    // Comes after the folders are filled in, since the scan takes its sources from them.
    session.rebuildWallpaperList(settings.wallpaperSources, *ports.fileSystem);
}

void ReadStartSettings(AppSettings& settings, Session& session, const Ports& ports) {
    // A file that exists but fails to read leaves this false, so the first-start choice is not
    // applied to it.
    const bool none = !ports.fileSystem->exists(session.settingsPath);
    ReadSettingsFile(session.settingsPath, settings, session, ports);
    session.firstStart = none;
    if (none) TakeFirstStartSettings(settings, session, ports);
}
