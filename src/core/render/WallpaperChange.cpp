#include "core/render/WallpaperChange.h"

#include <stdexcept>

#include "core/catalogue/PathParts.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/ports/Launcher.h"
#include "core/ports/MainWindow.h"
#include "core/ports/PerMonitorWallpaper.h"
#include "core/render/ChangeError.h"
#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/text/Utf8Text.h"
#include "core/util/PathSep.h"

namespace {

// The tray icon keeps at most 127 UTF-16 units of tooltip, label and names
// together.
constexpr std::size_t kTooltipUnits = 127;

// Monitors beyond this many share the files of the first ones when the
// wallpaper is cleared; no desk has more.
constexpr std::size_t kMonitorFilesCleared = 16;
// The longest name of those files.
constexpr char kLongestBitmapName[] = "corvella-16.bmp";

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
    if (!utf8_text::endsWith(settings_.wallpaperFolder, path_sep::kSep)) settings_.wallpaperFolder += path_sep::kSep;
    // So does a folder too long for the system to take a wallpaper from,
    // once the user has been told which: the bitmaps of every monitor must
    // fit. The message comes once, since the setting has changed.
    const std::size_t limit = ports_.desktop->longestWallpaperPath();
    if (limit && utf8_text::utf16Length(settings_.wallpaperFolder + kLongestBitmapName) > limit) {
        const std::string tooLong = settings_.wallpaperFolder;
        settings_.wallpaperFolder = ports_.desktop->tempFolder();
        if (!utf8_text::endsWith(settings_.wallpaperFolder, path_sep::kSep)) settings_.wallpaperFolder += path_sep::kSep;
        ShowMessage(ports_, UiText::WallpaperFolderTooLong, {tooLong, settings_.wallpaperFolder});
    }
}

std::vector<ScreenRect> WallpaperChange::monitors() const {
    std::vector<ScreenRect> found;
    if (settings_.monitorMode != MonitorMode::EachMonitor && settings_.monitorMode != MonitorMode::Span) return found;
    if (ports_.monitors) found = ports_.monitors->list();
    if (found.empty()) {
        const Desktop::Size screen = ports_.desktop->screenSize();
        found.push_back(ScreenRect{0, 0, screen.width, screen.height});
    }
    return found;
}

std::string WallpaperChange::bitmapPathFor(std::size_t k) const {
    const std::string path = renderer_.bitmapPath();
    if (k == 0) return path;
    const std::size_t dot = path.rfind('.');
    const std::size_t sep = path.find_last_of("/\\");
    const std::size_t at = dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dot : path.size();
    return path.substr(0, at) + "-" + std::to_string(k + 1) + path.substr(at);
}

bool WallpaperChange::clear() {
    Desktop& desktop = *ports_.desktop;
    desktop.setWallPaperValue("");
    // Clearing takes effect at once even at shutdown: the next logon
    // then starts without a wallpaper as well.
    desktop.installWallpaper("");
    if (MainWindow* window = liveWindow(ports_)) window->setTooltip(TextOf(ports_, UiText::TooltipNoWallpaper), "");
    session_.shownPictures.clear();
    checkWallpaperFolder();
    if (!ports_.fileSystem->removeFile(renderer_.bitmapPath()))
        throw std::runtime_error("the wallpaper bitmap could not be deleted");
    // The files of the other monitors, where a picture for each was shown.
    for (std::size_t k = 1; k < kMonitorFilesCleared; ++k) ports_.fileSystem->removeFile(bitmapPathFor(k));
    return true;
}

bool WallpaperChange::showOnMonitors(const std::vector<std::string>& pictures, const std::vector<ScreenRect>& monitors,
                                     bool registryOnly, std::string& registryValue) {
    Desktop& desktop = *ports_.desktop;
    const bool span = settings_.monitorMode == MonitorMode::Span;
    PerMonitorWallpaper* object = ports_.perMonitorWallpaper;
    // At shutdown nothing may change on screen, so the object, which shows
    // what it is given at once, is left alone: the registry's one bitmap
    // for the whole desktop shows every monitor's picture at the next logon.
    if (!registryOnly && object && object->open()) {
        struct Closing {
            PerMonitorWallpaper& object;
            ~Closing() { object.close(); }
        } closing{*object};
        const std::vector<PerMonitorWallpaper::Monitor> targets = object->monitors();
        if (span) {
            const ScreenRect box = BoundingBox(monitors);
            WallpaperRenderer::Composition canvas;
            if (!renderer_.composeCanvas(pictures[0], SizeOf(box), canvas)) return false;
            renderer_.save(canvas, renderer_.bitmapPath());
            object->setPosition(PerMonitorWallpaper::Position::Span);
            object->setWallpaper("", renderer_.bitmapPath());
            return true;
        }
        // Every file is written before any is installed, so that a picture
        // that fails leaves every monitor as it was.
        const std::vector<std::size_t> order = PictureOrder(monitors);
        std::vector<WallpaperRenderer::Part> parts;
        for (std::size_t k = 0; k < order.size(); ++k)
            parts.push_back({pictures[k % pictures.size()], SizeOf(monitors[order[k]])});
        if (!renderer_.composeEach(parts, [&](std::size_t k, WallpaperRenderer::Composition& c) {
                renderer_.withBackground(c, parts[k].screen);
                renderer_.save(c, bitmapPathFor(k));
            }))
            return false;
        object->setPosition(PerMonitorWallpaper::Position::Centre);
        for (const PerMonitorWallpaper::Monitor& target : targets)
            for (std::size_t k = 0; k < order.size(); ++k)
                if (monitors[order[k]] == target.rect) {
                    object->setWallpaper(target.id, bitmapPathFor(k));
                    break;
                }
        return true;
    }

    // Without the object (Windows 7, Wine, a system that lacks the class):
    // one bitmap as big as the whole desktop, tiled.
    const TileOrigin origin = desktop.systemMajorVersion() >= 10 ? TileOrigin::WholeDesktop : TileOrigin::Primary;
    WallpaperRenderer::Composition whole;
    if (!renderer_.composeDesktop(monitors, pictures, span, origin, whole)) return false;
    renderer_.save(whole, renderer_.bitmapPath());
    desktop.setTileWallpaper("1");
    desktop.setWallpaperStyle("0");
    if (!registryOnly) desktop.installWallpaper(renderer_.bitmapPath());
    registryValue = renderer_.bitmapPath();
    return true;
}

bool WallpaperChange::show(const std::vector<std::string>& pictures, const std::vector<ScreenRect>& found,
                           bool registryOnly) {
    const std::string& first = pictures.empty() ? std::string() : pictures[0];
    try {
        if (pictures.empty() || first.empty()) return clear();

        checkWallpaperFolder();
        const bool several = found.size() > 1;
        bool shown = false;
        // The value the system reads at the next logon; the per-monitor
        // object keeps its own.
        std::string registryValue;
        if (several) {
            shown = showOnMonitors(pictures, found, registryOnly, registryValue);
        } else if (renderer_.render(first)) {
            registryValue = renderer_.bitmapPath();
            if (!registryOnly) ports_.desktop->installWallpaper(registryValue);
            shown = true;
        }
        // A file may have gone since the list was made: look again, quietly.
        if (!shown) {
            session_.rebuildWallpaperList(settings_.wallpaperSources, *ports_.fileSystem);
            return false;
        }
        if (settings_.transparentIconText) ports_.desktop->makeIconTextTransparent();
        if (!registryValue.empty()) ports_.desktop->setWallPaperValue(registryValue);
        session_.shownPictures.assign(pictures.begin(), several ? pictures.end() : pictures.begin() + 1);
        if (MainWindow* window = liveWindow(ports_)) {
            // Every monitor's picture, a line each, the primary's first.
            std::string names;
            for (const std::string& p : session_.shownPictures) names += (names.empty() ? "" : "\n") + p;
            const std::string label = TextOf(ports_, UiText::TooltipLabel);
            const std::size_t labelUnits = utf8_text::utf16Length(label);
            const std::size_t room = kTooltipUnits > labelUnits ? kTooltipUnits - labelUnits : 0;
            window->setTooltip(label, utf8_text::cutToUtf16Units(names, room));
            // With no interval the next change follows this one at once: the
            // posted message runs the tick, which finds the interval reached.
            if (settings_.intervalMs == 0) window->postTimerMessage();
        }
        return true;
    } catch (const PictureFailure& failure) {
        reportFailure(failure.path(), failure.cause());
    } catch (...) {
        reportFailure(first, std::current_exception());
    }
    return false;
}

void WallpaperChange::reportFailure(const std::string& picture, const std::exception_ptr& failure) {
    // The system's text first, before making the other texts can touch the
    // thread's last error.
    const std::string win = GetLastErrorText(ports_);
    try {
        std::rethrow_exception(failure);
    } catch (const ChangeError& e) {
        ShowMessage(ports_, UiText::ChangeFailed, {picture, TextOf(ports_, e), win});
    } catch (...) {
        ShowMessage(ports_, UiText::ChangeFailedSystem, {picture, win});
    }
}

std::vector<std::string> WallpaperChange::picturesAt(const std::vector<int>& picks, std::size_t k) const {
    std::vector<std::string> pictures;
    for (; k < picks.size(); ++k) pictures.push_back(session_.wallpapers[static_cast<std::size_t>(picks[k])]);
    return pictures;
}

bool WallpaperChange::changeTo(const std::string& path, bool registryOnly) {
    // A banned file named for a time, the start or the end is passed over
    // for the next picture of the order, as a change would choose it.
    if (!path.empty() && session_.bans.contains(path)) return showMove(OrderMove::Next, monitors(), registryOnly);
    const std::vector<ScreenRect> found = path.empty() ? std::vector<ScreenRect>() : monitors();
    if (settings_.monitorMode == MonitorMode::EachMonitor && found.size() > 1 && !session_.wallpapers.empty() && session_.order) {
        const PictureSet set = TakePictureSet(*session_.order, OrderMove::NamedFirst, session_.shownSets, found.size(),
                                              static_cast<int>(session_.wallpapers.size()), {});
        // Every picture of the list banned: the named file on every monitor.
        if (set.picks.empty()) return show({path}, found, registryOnly);
        std::vector<std::string> pictures{path};
        for (std::string& p : picturesAt(set.picks, 1)) pictures.push_back(std::move(p));
        if (!show(pictures, found, registryOnly)) return false;
        session_.shownSets.shown(set);
        return true;
    }
    return show({path}, found, registryOnly);
}

void WallpaperChange::move(OrderMove how, bool registryOnly) {
    if (showMove(how, monitors(), registryOnly)) afterChange();
}

bool WallpaperChange::showMove(OrderMove how, const std::vector<ScreenRect>& found, bool registryOnly) {
    const std::vector<std::string>& list = session_.wallpapers;
    // The callers see to a non-empty list; should one not, there is nothing
    // to change to.
    if (list.empty() || !session_.order) return false;
    // The order may be replaced while the change runs (a settings file read
    // from a dialog the change's message box lets through): hold it.
    std::shared_ptr<OrderState> state = session_.order;
    const int n = static_cast<int>(list.size());
    // With every picture banned the wallpaper stays as it is, quietly: a
    // timed change would otherwise show a message at every interval.
    if (state->allBanned()) return false;

    if (settings_.monitorMode == MonitorMode::EachMonitor) {
        const std::vector<std::size_t> order = PictureOrder(found);
        SuitsMonitor suits;
        if (settings_.matchOrientation)
            suits = [&](int index, std::size_t k) {
                const ScreenRect& m = found[order[k]];
                return ShapeSuits(shapes_.shapeOf(list[static_cast<std::size_t>(index)]), m.width, m.height);
            };
        const PictureSet set = TakePictureSet(*state, how, session_.shownSets, found.size(), n, suits);
        if (set.picks.empty() || !show(picturesAt(set.picks, 0), found, registryOnly)) return false;
        session_.shownSets.shown(set);
        return true;
    }
    switch (how) {
        case OrderMove::Next: state->next(); break;
        case OrderMove::Previous: state->previous(); break;
        case OrderMove::Random: state->random(); break;
        case OrderMove::NextFolder: state->nextDirectory(); break;
        case OrderMove::PreviousFolder: state->previousDirectory(); break;
        case OrderMove::RandomFolder: state->randomDirectoryHead(); break;
        case OrderMove::Here:
        case OrderMove::NamedFirst: state->passOverBan(); break;
    }
    int i = state->index;
    if (i < 0 || i >= n) {
        i = 0;
        // The first entry stands for an index outside the list; a banned one
        // gives way to the next the order reaches from it.
        if (state->isBanned(0)) {
            state->index = 0;
            i = state->next();
        }
    }
    const std::string path = list[static_cast<std::size_t>(i)];
    return show({path}, found, registryOnly);
}

void WallpaperChange::changeToCurrent(bool registryOnly) {
    const PictureSet& shown = session_.shownSets.current();
    const int n = static_cast<int>(session_.wallpapers.size());
    const std::vector<ScreenRect> found = monitors();
    bool whole = settings_.monitorMode == MonitorMode::EachMonitor && !shown.picks.empty() && shown.picks.size() == found.size();
    for (int i : shown.picks) whole = whole && i >= 0 && i < n && !(session_.order && session_.order->isBanned(i));
    if (!whole) {
        if (showMove(OrderMove::Here, found, registryOnly)) afterChange();
        return;
    }
    if (show(picturesAt(shown.picks, 0), found, registryOnly)) afterChange();
}

void WallpaperChange::afterChange() {
    if (settings_.runProgramAfterChange && ports_.launcher) {
        const std::string& program = settings_.programAfterChange;
        if (!ports_.launcher->launch(program, settings_.programArguments, PathParts(program).folder()))
            ShowMessage(ports_, UiText::ProgramNotStarted, {program});
    }
    if (settings_.playSoundAfterChange && ports_.launcher) {
        const std::string failure = ports_.launcher->playSound(settings_.soundAfterChange);
        // The sound's failure is the system's own text, already in the user's
        // language.
        if (!failure.empty()) ShowSystemText(ports_, failure);
    }
}

void WallpaperChange::recompose() {
    // A copy: the change replaces what it shows.
    const std::vector<std::string> pictures = session_.shownPictures;
    if (!pictures.empty()) show(pictures, monitors(), false);
}

void WallpaperChange::panicChange() {
    const Desktop::Size screen = ports_.desktop->screenSize();
    if (settings_.blackOutDuringPanic) ports_.desktop->blackOut(screen);
    // A copy: the message loop of a message box shown during the change may
    // let the settings change. Every monitor shows the panic picture.
    const std::string file = settings_.panicFile;
    show({file}, monitors(), false);
    if (settings_.pauseAfterPanic) {
        session_.paused = 1;
        if (MainWindow* window = liveWindow(ports_)) window->showPausedIcon(true);
    }
    if (settings_.blackOutDuringPanic) ports_.desktop->repaintAll(screen);
}
