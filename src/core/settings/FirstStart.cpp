#include "core/settings/FirstStart.h"

#include <string>

#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"

namespace {

// The stored numbers of the first start's choices.
constexpr int kFillStyle = 5;
constexpr int kCentreBasePoint = 4;
constexpr int kAreaAverageBilinear = 3;
constexpr int kShuffled = 3;
constexpr int kHalfAnHourMs = 30 * 60 * 1000;

}  // namespace

void TakeFirstStartSettings(AppSettings& settings, Session& session, const Ports& ports) {
    settings.wallpaperSources.clear();
    for (const std::string& folder : {ports.desktop->userPicturesFolder(), ports.desktop->systemWallpapersFolder()})
        if (!folder.empty()) settings.wallpaperSources.push_back(WallpaperSource{folder, true});
    settings.displayStyle = kFillStyle;
    settings.tileStartPoint = kCentreBasePoint;
    settings.resizeMethod = kAreaAverageBilinear;
    settings.intervalMs = kHalfAnHourMs;
    settings.changeAtStartup = 1;
    settings.startupTakesNext = 1;
    session.startOrder(kShuffled, -1);
    session.rebuildWallpaperList(settings.wallpaperSources, *ports.fileSystem);
}

void ReadStartSettings(AppSettings& settings, Session& session, const Ports& ports) {
    const bool none = !ports.fileSystem->exists(session.settingsPath);
    ReadSettingsFile(session.settingsPath, settings, session, ports);
    session.firstStart = none;
    if (none) TakeFirstStartSettings(settings, session, ports);
}
