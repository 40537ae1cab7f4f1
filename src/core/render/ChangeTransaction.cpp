// The change transaction: the one place where a chosen image file becomes the
// installed wallpaper, or where the wallpaper is cleared, with the change to
// the current list entry and the panic change around it.

#include <stdexcept>

#include "core/catalogue/PathParts.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/ports/Launcher.h"
#include "core/ports/MainWindow.h"
#include "core/render/ChangeError.h"
#include "core/render/WallpaperChanger.h"
#include "core/services/ShowMessage.h"
#include "core/settings/PictoraApp.h"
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

void WallpaperChanger::CheckWorkingFolder() {
    const Ports& ports = app_.ports();
    // A missing folder, or a file of that name, gives way to the system's
    // temporary folder; the setting itself changes and is saved later.
    if (!ports.fileSystem->isFolder(app_.szTempPath)) app_.szTempPath = ports.desktop->tempFolder();
    // The last character, not the last byte: a double-byte character may end
    // in the separator's byte.
    if (!mbcs::lastCharIs(app_.szTempPath, path_sep::kSep)) app_.szTempPath += path_sep::kSep;
}

bool WallpaperChanger::DoChange(const std::string& path, bool registryOnly) {
    const Ports& ports = app_.ports();
    try {
        Desktop& desktop = *ports.desktop;
        if (path.empty()) {
            desktop.setWallPaperValue("");
            // Clearing takes effect at once even at shutdown: the next logon
            // then starts without a wallpaper as well.
            desktop.installWallpaper("");
            if (MainWindow* window = liveWindow(ports)) window->setTooltip(kNoWallpaperLabel, "");
            CheckWorkingFolder();
            if (!ports.fileSystem->removeFile(target()))
                throw std::runtime_error("the wallpaper bitmap could not be deleted");
            return true;
        }

        CheckWorkingFolder();
        // The file may have gone since the list was made: look again, quietly.
        if (!renderFile(path)) {
            app_.RebuildWallpaperList();
            return false;
        }
        const std::string bitmap = target();
        if (!registryOnly) desktop.installWallpaper(bitmap);
        if (app_.bTransIcon) desktop.makeIconTextTransparent();
        desktop.setWallPaperValue(bitmap);
        if (MainWindow* window = liveWindow(ports)) {
            window->setTooltip(kTooltipLabel,
                               mbcs::cutOnCharBoundary(path, kTooltipBytes - (sizeof kTooltipLabel - 1)));
            // With no interval the next change follows this one at once: the
            // posted message runs the tick, which finds the interval reached.
            if (app_.nTimeSpan == 0) window->postTimerMessage();
        }
        return true;
    } catch (const ChangeError& e) {
        // The system's text first, before converting the path can touch the
        // thread's last error.
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "関数DoChangeで例外が発生しました\npath=%s\nApp=%s\nWin=%s", DisplayText(ports, path).c_str(),
                    e.what(), win.c_str());
    } catch (...) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "関数DoChangeで例外が発生しました\npath=%s\nLastError=%s", DisplayText(ports, path).c_str(),
                    win.c_str());
    }
    return false;
}

void WallpaperChanger::ChangeToCurrent(bool registryOnly) {
    const std::vector<std::string>& list = app_.WallpaperList;
    // The callers see to a non-empty list; should one not, there is nothing
    // to change to.
    if (list.empty()) return;
    int i = app_.orderState ? app_.orderState->index : 0;
    if (i < 0 || i >= static_cast<int>(list.size())) i = 0;
    // A copy: a failed load rebuilds the list under the change's feet.
    const std::string path = list[static_cast<std::size_t>(i)];
    if (!DoChange(path, registryOnly)) return;

    const Ports& ports = app_.ports();
    if (app_.bChangeAndExecute && ports.launcher) {
        const std::string& program = app_.szChangeAndExecutePath;
        if (!ports.launcher->launch(program, app_.szChangeAndExecuteCommandLine, PathParts(program).folder()))
            ShowMessage(ports, "%sが起動できません", DisplayText(ports, program).c_str());
    }
    if (app_.bChangeAndPlaySound && ports.launcher) {
        const std::string failure = ports.launcher->playSound(app_.szChangeAndPlaySound);
        if (!failure.empty()) ShowMessage(ports, "%s", failure.c_str());
    }
}

void WallpaperChanger::PanicChange() {
    const Ports& ports = app_.ports();
    const Desktop::Size screen = ports.desktop->screenSize();
    if (app_.bPanicChangeAndBlackOut) ports.desktop->blackOut(screen);
    // A copy: the message loop of a message box shown during the change may
    // let the settings change.
    const std::string file = app_.szPanicWallPaperFile;
    DoChange(file, false);
    if (app_.bPanicChangeAndStop) {
        app_.bPaused = 1;
        if (MainWindow* window = liveWindow(ports)) window->showPausedIcon(true);
    }
    if (app_.bPanicChangeAndBlackOut) ports.desktop->repaintAll(screen);
}

void WallpaperChanger::AdvanceOrder() {
    if (app_.orderState) app_.orderState->index = app_.orderState->order().next();
}
