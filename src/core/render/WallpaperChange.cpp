#include "core/render/WallpaperChange.h"

#include <stdexcept>

#include "core/catalogue/PathParts.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/ports/Launcher.h"
#include "core/ports/MainWindow.h"
#include "core/render/ChangeError.h"
#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/text/Mbcs.h"
#include "core/util/PathSep.h"

namespace {

// The tray icon keeps at most 127 bytes of tooltip.
constexpr std::size_t kTooltipBytes = 127;

const char kTooltipLabel[] = "Corvella:";
const char kNoWallpaperLabel[] = "Corvella:壁紙なし";

MainWindow* liveWindow(const Ports& ports) {
    return ports.mainWindow && ports.mainWindow->exists() ? ports.mainWindow : nullptr;
}

}  // namespace

WallpaperChange::WallpaperChange(AppSettings& settings, Session& session, const Ports& ports)
    : settings_(settings), session_(session), ports_(ports), renderer_(settings, ports) {}

void WallpaperChange::checkWallpaperFolder() {
    // A missing folder, or a file of that name, gives way to the system's
    // temporary folder; the setting itself changes and is saved later.
    if (!ports_.fileSystem->isFolder(settings_.wallpaperFolder))
        settings_.wallpaperFolder = ports_.desktop->tempFolder();
    // The last character, not the last byte: a double-byte character may end
    // in the separator's byte.
    if (!mbcs::lastCharIs(settings_.wallpaperFolder, path_sep::kSep)) settings_.wallpaperFolder += path_sep::kSep;
}

bool WallpaperChange::changeTo(const std::string& path, bool registryOnly) {
    try {
        Desktop& desktop = *ports_.desktop;
        if (path.empty()) {
            desktop.setWallPaperValue("");
            // Clearing takes effect at once even at shutdown: the next logon
            // then starts without a wallpaper as well.
            desktop.installWallpaper("");
            if (MainWindow* window = liveWindow(ports_)) window->setTooltip(kNoWallpaperLabel, "");
            checkWallpaperFolder();
            if (!ports_.fileSystem->removeFile(renderer_.bitmapPath()))
                throw std::runtime_error("the wallpaper bitmap could not be deleted");
            return true;
        }

        checkWallpaperFolder();
        // The file may have gone since the list was made: look again, quietly.
        if (!renderer_.render(path)) {
            session_.rebuildWallpaperList(settings_.sourceFolders, *ports_.fileSystem);
            return false;
        }
        const std::string bitmap = renderer_.bitmapPath();
        if (!registryOnly) desktop.installWallpaper(bitmap);
        if (settings_.transparentIconText) desktop.makeIconTextTransparent();
        desktop.setWallPaperValue(bitmap);
        if (MainWindow* window = liveWindow(ports_)) {
            window->setTooltip(kTooltipLabel,
                               mbcs::cutOnCharBoundary(path, kTooltipBytes - (sizeof kTooltipLabel - 1)));
            // With no interval the next change follows this one at once: the
            // posted message runs the tick, which finds the interval reached.
            if (settings_.intervalMs == 0) window->postTimerMessage();
        }
        return true;
    } catch (const ChangeError& e) {
        // The system's text first, before converting the path can touch the
        // thread's last error.
        const std::string win = GetLastErrorText(ports_);
        ShowMessage(ports_, "関数DoChangeで例外が発生しました\npath=%s\nApp=%s\nWin=%s", DisplayText(ports_, path).c_str(),
                    e.what(), win.c_str());
    } catch (...) {
        const std::string win = GetLastErrorText(ports_);
        ShowMessage(ports_, "関数DoChangeで例外が発生しました\npath=%s\nLastError=%s", DisplayText(ports_, path).c_str(),
                    win.c_str());
    }
    return false;
}

void WallpaperChange::changeToCurrent(bool registryOnly) {
    const std::vector<std::string>& list = session_.wallpapers;
    // The callers see to a non-empty list; should one not, there is nothing
    // to change to.
    if (list.empty()) return;
    int i = session_.order ? session_.order->index : 0;
    if (i < 0 || i >= static_cast<int>(list.size())) i = 0;
    // A copy: a failed load rebuilds the list under the change's feet.
    const std::string path = list[static_cast<std::size_t>(i)];
    if (!changeTo(path, registryOnly)) return;

    if (settings_.runProgramAfterChange && ports_.launcher) {
        const std::string& program = settings_.programAfterChange;
        if (!ports_.launcher->launch(program, settings_.programArguments, PathParts(program).folder()))
            ShowMessage(ports_, "%sが起動できません", DisplayText(ports_, program).c_str());
    }
    if (settings_.playSoundAfterChange && ports_.launcher) {
        const std::string failure = ports_.launcher->playSound(settings_.soundAfterChange);
        if (!failure.empty()) ShowMessage(ports_, "%s", failure.c_str());
    }
}

void WallpaperChange::panicChange() {
    const Desktop::Size screen = ports_.desktop->screenSize();
    if (settings_.blackOutDuringPanic) ports_.desktop->blackOut(screen);
    // A copy: the message loop of a message box shown during the change may
    // let the settings change.
    const std::string file = settings_.panicFile;
    changeTo(file, false);
    if (settings_.pauseAfterPanic) {
        session_.paused = 1;
        if (MainWindow* window = liveWindow(ports_)) window->showPausedIcon(true);
    }
    if (settings_.blackOutDuringPanic) ports_.desktop->repaintAll(screen);
}

void WallpaperChange::advanceOrder() {
    if (session_.order) session_.order->index = session_.order->order().next();
}
