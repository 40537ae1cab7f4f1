#include "core/shell/ResidentShell.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "core/catalogue/PathParts.h"
#include "core/ports/Clock.h"
#include "core/ports/FileSystem.h"
#include "core/ports/MainWindow.h"
#include "core/render/NeverShowAgain.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/scheduler/IntervalTimer.h"
#include "core/scheduler/TimedChanges.h"
#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"
#include "core/shell/ShellUi.h"

namespace {

// The trailing button-up of a double click comes at once; one that comes
// later is a click of its own.
constexpr std::uint32_t kDoubleClickTailMs = 1000;

// The names appear in the error messages of OnTrayNotify. The question mark is for a value outside
// the four enumerators.
const char* clickName(TrayClick click) {
    switch (click) {
        case TrayClick::LeftUp: return "LeftUp";
        case TrayClick::LeftDoubleClick: return "LeftDoubleClick";
        case TrayClick::RightUp: return "RightUp";
        case TrayClick::MiddleUp: return "MiddleUp";
    }
    return "?";
}

// The hotkeys the system hears of: the slots of the commands that exist.
bool hotKeyRegistrable(int slot) {
    ShellCommand command;
    return CommandOfHotKey(slot, command) && RowOf(command).rule != CommandRule::NotYetAvailable;
}

}  // namespace

bool MayStartInstance(bool disableSecondExe, bool ownsMutex) { return ownsMutex || !disableSecondExe; }

// Marks a change as running for its length; a change asked for while one
// runs is not started. The settings sheet asked for meanwhile opens when the
// change ends, unless the scope drops it (at start-up, before the tray icon
// exists, and at the end of the session).
class ResidentShell::ChangeScope {
public:
    enum class WaitingSheet { Open, Drop };
    explicit ChangeScope(ResidentShell& shell, WaitingSheet waiting = WaitingSheet::Open)
        : shell_(shell), entered_(!shell.changing_), waiting_(waiting) {
        if (entered_) shell_.changing_ = true;
    }
    ~ChangeScope() {
        if (!entered_) return;
        shell_.changing_ = false;
        std::optional<SheetRequest> request;
        request.swap(shell_.waitingSheet_);
        if (!request || waiting_ == WaitingSheet::Drop) return;
        // A destructor lets nothing out; the sheet's own failures are
        // reported inside it.
        try {
            shell_.openSheet(*request);
        } catch (...) {
        }
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;
    explicit operator bool() const { return entered_; }

private:
    ResidentShell& shell_;
    bool entered_;
    WaitingSheet waiting_;
};

// Only references are kept, so all the arguments must outlive the shell.
ResidentShell::ResidentShell(AppSettings& settings, Session& session, const Ports& ports, WallpaperChange& change,
                             IntervalTimer& timer, TimedChanges& timedChanges, ShellUi& ui)
    : settings_(settings),
      session_(session),
      ports_(ports),
      change_(change),
      timer_(timer),
      timedChanges_(timedChanges),
      ui_(ui) {}

bool ResidentShell::OnCreate() {
    // The welcome is shown for as long as the default settings file beside
    // the program does not exist, whichever file the settings came from.
    std::string unused;
    const bool welcome = !ports_.fileSystem->readFile(session_.programFolder + "default.ini", unused);
    // The settings of a first start are written before anything waits for
    // the user, so that they are kept whatever happens next. A failure is
    // not reported: the next start is a first start again.
    if (session_.firstStart) writeSettings(false);
    if (welcome) ShowMessage(ports_, UiText::Welcome);

    RegisterHotKeys();

    if (settings_.changeAtStartup) {
        ChangeScope scope(*this, ChangeScope::WaitingSheet::Drop);
        if (settings_.startupTakesNext) {
            if (!session_.wallpapers.empty()) {
                change_.move(OrderMove::Next, false);
            }
        } else {
            change_.changeTo(settings_.startupFile, false);
        }
    }

    if (!ui_.addTrayIcon(session_.paused != 0, TextOf(ports_, UiText::ProgramName))) {
        ShowMessage(ports_, UiText::TrayIconNotAdded);
        return false;
    }
    if (!ui_.startTimer()) ShowMessage(ports_, UiText::TimerNotStarted);
    return true;
}

void ResidentShell::OnDisplayChange() {
    // Each further notice moves the start of the wait. With notices at 0, 500 and 1500 ms the
    // pictures are composed again at the first timer message from 3500 ms on. Without a clock
    // there is no wait, and the next timer message does it.
    layoutPending_ = true;
    layoutChangedAt_ = ports_.clock ? ports_.clock->tickMs() : 0;
}

void ResidentShell::OnTimer() {
    ChangeScope scope(*this);
    // A timer message during a change is skipped whole; layoutPending_ stays set, so the new
    // layout is handled at a later one.
    if (!scope) return;
    if (layoutPending_ && (!ports_.clock || ports_.clock->tickMs() - layoutChangedAt_ >= kLayoutSettleMs)) {
        // Cleared before the call, so that a layout change reported while recompose runs sets it
        // again and is not lost.
        layoutPending_ = false;
        change_.recompose();
    }
    timer_.tick();
    timedChanges_.check();
}

void ResidentShell::togglePause() {
    session_.paused = session_.paused ? 0 : 1;
    if (MainWindow* window = ports_.mainWindow) window->showPausedIcon(session_.paused != 0);
}

void ResidentShell::OnTrayNotify(TrayClick click) {
    try {
        switch (click) {
            case TrayClick::LeftUp:
                session_.slideshowRunning = false;
                // With a double click noted at 5000, a button-up at 5200 is passed over and one at
                // 7000 toggles the pause. The flag is dropped in both cases, so at most one
                // button-up is swallowed. Without a clock the difference is 0 and the button-up is
                // passed over.
                if (swallowNextLeftUp_) {
                    swallowNextLeftUp_ = false;
                    const std::uint32_t now = ports_.clock ? ports_.clock->tickMs() : doubleClickAt_;
                    // The unsigned difference stays right when the tick count wraps: from
                    // 4294967200 to 104 gives 200.
                    if (now - doubleClickAt_ <= kDoubleClickTailMs) break;
                }
                togglePause();
                break;
            case TrayClick::LeftDoubleClick: {
                session_.slideshowRunning = false;
                // The double click's first button-up paused or resumed; the
                // gesture means the panic change alone, so that is undone,
                // and the button-up that ends the gesture is passed over.
                togglePause();
                // Set before the scope is tested, so the last button-up is passed over even when
                // the panic change is dropped. Starting unpaused, the gesture goes to paused, back
                // to unpaused, and stays there.
                swallowNextLeftUp_ = true;
                doubleClickAt_ = ports_.clock ? ports_.clock->tickMs() : 0;
                ChangeScope scope(*this);
                if (!scope) break;
                change_.panicChange();
                if (MainWindow* window = ports_.mainWindow) window->showPausedIcon(session_.paused != 0);
                break;
            }
            case TrayClick::RightUp:
                session_.slideshowRunning = false;
                ui_.showTrayMenu();
                break;
            case TrayClick::MiddleUp: {
                session_.slideshowRunning = false;
                // forcedChange would return silently on an empty list; the click gets a message
                // instead.
                if (session_.wallpapers.empty()) {
                    ShowMessage(ports_, UiText::NoUsableWallpapers);
                } else if (ui_.openSheetCount() > 0) {
                    ShowMessage(ports_, UiText::CloseSettingsDialogFirst);
                } else {
                    forcedChange(OrderMove::Next, true);
                }
                break;
            }
        }
    } catch (const std::exception& e) {
        // Fetched before the message is put together, because later system calls may replace the
        // last error.
        const std::string win = GetLastErrorText(ports_);
        ShowMessage(ports_, UiText::IconClickFailed, {clickName(click), e.what(), win});
    } catch (...) {
        const std::string win = GetLastErrorText(ports_);
        ShowMessage(ports_, UiText::IconClickFailedSystem, {clickName(click), win});
    }
}

// Shared by the middle click and the menu, which restart the interval, and by the hotkeys, which
// leave it running. A step that is dropped does not restart it either.
void ResidentShell::forcedChange(OrderMove step, bool restartInterval) {
    if (session_.wallpapers.empty() || !session_.order) return;
    ChangeScope scope(*this);
    if (!scope) return;
    change_.move(step, false);
    if (restartInterval) timer_.restart();
}

void ResidentShell::OnHotKey(int slot) {
    session_.slideshowRunning = false;
    ShellCommand command;
    if (!CommandOfHotKey(slot, command) || !UpdateCommand(command).enabled) return;
    OnCommand(command, CommandSource::HotKey);
}

void ResidentShell::OnCommand(ShellCommand command, CommandSource source, std::size_t picture) {
    const bool byHotKey = source == CommandSource::HotKey;
    switch (command) {
        case ShellCommand::ShowSettings: openSheet(byHotKey ? SheetRequest::SettingsByHotKey : SheetRequest::Settings); break;
        case ShellCommand::UpdateFileList: updateFileList(); break;
        case ShellCommand::OpenSettingsFile: openSettingsFile(); break;
        case ShellCommand::SaveSettingsFile: saveSettingsFile(); break;
        // Hotkeys leave the interval count alone; the menu's changes restart it.
        case ShellCommand::NextWallpaper: forcedChange(OrderMove::Next, !byHotKey); break;
        case ShellCommand::PreviousWallpaper: forcedChange(OrderMove::Previous, !byHotKey); break;
        case ShellCommand::RandomWallpaper: forcedChange(OrderMove::Random, !byHotKey); break;
        case ShellCommand::NextFolder:
        case ShellCommand::PreviousFolder:
        case ShellCommand::RandomFolder: {
            if (session_.wallpapers.empty() || !session_.order) break;
            ChangeScope scope(*this);
            if (!scope) break;
            change_.move(command == ShellCommand::NextFolder       ? OrderMove::NextFolder
                         : command == ShellCommand::PreviousFolder ? OrderMove::PreviousFolder
                                                                   : OrderMove::RandomFolder,
                         false);
            break;
        }
        case ShellCommand::Pause: togglePause(); break;
        case ShellCommand::Panic: {
            ChangeScope scope(*this);
            if (scope) change_.panicChange();
            break;
        }
        case ShellCommand::ClearWallpaper: {
            ChangeScope scope(*this);
            if (!scope) break;
            if (!change_.changeTo("", false)) ShowMessage(ports_, UiText::WallpaperNotCleared);
            break;
        }
        case ShellCommand::ViewWallpaper: ui_.viewWallpaper(byHotKey); break;
        case ShellCommand::StartSlideshow: session_.slideshowRunning = true; break;
        case ShellCommand::About: openSheet(SheetRequest::About); break;
        case ShellCommand::Exit:
            if (ui_.openSheetCount() > 0) ui_.closeOpenSheet();
            ui_.postClose();
            break;
        case ShellCommand::NeverShowAgain: neverShowAgain(picture, !byHotKey); break;
        // Greyed by their rule, with their hotkeys unregistered.
        case ShellCommand::AddToFavourites:
        case ShellCommand::MoveToRecycleBin: break;
    }
}

ResidentShell::CommandState ResidentShell::UpdateCommand(ShellCommand command) const {
    CommandState state;
    switch (RowOf(command).rule) {
        case CommandRule::Always: break;
        case CommandRule::NeedsWallpapers: state.enabled = !session_.wallpapers.empty(); break;
        case CommandRule::CheckedWhilePaused: state.checked = session_.paused != 0; break;
        case CommandRule::OnPictureShown:
            state.enabled = std::any_of(session_.shownPictures.begin(), session_.shownPictures.end(),
                                        [](const std::string& p) { return !p.empty(); });
            break;
        case CommandRule::NotYetAvailable: state.enabled = false; break;
    }
    return state;
}

std::vector<std::string> ResidentShell::PictureChoices() const {
    std::vector<std::string> names;
    if (session_.shownPictures.size() < 2) return names;
    for (const std::string& path : session_.shownPictures) {
        const PathParts parts(path);
        names.push_back(parts.fname() + parts.ext());
    }
    return names;
}

ResidentShell::CommandState ResidentShell::UpdatePictureChoice(ShellCommand command, std::size_t picture) const {
    CommandState state;
    state.enabled = ActsOnPicture(command) && picture < session_.shownPictures.size() &&
                    !session_.shownPictures[picture].empty();
    return state;
}

void ResidentShell::neverShowAgain(std::size_t picture, bool restartInterval) {
    ChangeScope scope(*this);
    if (!scope) return;
    // The next picture comes in its place as after the Next command, which
    // from the menu starts the interval again.
    if (NeverShowAgain(change_, session_, ports_, picture) == BanOutcome::Banned && restartInterval) timer_.restart();
}

void ResidentShell::openSheet(SheetRequest request) {
    if (changing_) {
        waitingSheet_ = request;
        return;
    }
    switch (request) {
        case SheetRequest::Settings: showSettingsWindow(); break;
        case SheetRequest::About: ui_.showSettingsSheet(SheetPage::Information); break;
        case SheetRequest::SettingsByHotKey:
            // Confirming a sheet opened by the hotkey does not write the
            // file; the settings reach it at the next write.
            if (ui_.openSheetCount() == 0) ui_.showSettingsSheet(SheetPage::Folders);
            break;
    }
}

void ResidentShell::showSettingsWindow() {
    if (ui_.openSheetCount() > 0) {
        ui_.bringSheetToFront();
        return;
    }
    // Written only when the sheet returns true, and then to session_.settingsPath.
    if (ui_.showSettingsSheet(SheetPage::Folders)) writeSettings(true);
}

void ResidentShell::updateFileList() {
    if (ui_.openSheetCount() != 0) {
        ShowMessage(ports_, UiText::CloseDialogFirst);
        return;
    }
    session_.rebuildWallpaperList(settings_.wallpaperSources, *ports_.fileSystem);
    ShowMessage(ports_, UiText::FileListUpdated,
                {std::to_string(settings_.wallpaperSources.size()), std::to_string(session_.wallpapers.size())});
}

bool ResidentShell::chooseSettingsToRead(std::string& path) {
    if (!ui_.chooseFileToOpen(path)) return false;
    // The dialog offers every file. Some other document read as settings
    // would give defaults, which the next exit would write over the settings
    // file, or over that document once it is the settings file.
    if (!MayAdoptSettingsFile(path, *ports_.fileSystem)) {
        ShowMessage(ports_, UiText::NotASettingsFile, {path});
        return false;
    }
    ReadSettingsFile(path, settings_, session_, ports_);
    return true;
}

void ResidentShell::openSettingsFile() {
    if (ui_.openSheetCount() > 0) {
        ShowMessage(ports_, UiText::CloseSettingsWindowFirst);
        return;
    }
    std::string path;
    // The path is adopted only after a successful choice; from then on writeSettings writes to
    // this file.
    if (chooseSettingsToRead(path)) session_.settingsPath = path;
}

bool ResidentShell::OpenNamedFile(const std::string& path) {
    std::string bytes;
    if (!ports_.fileSystem->readFile(path, bytes)) {
        ShowMessage(ports_, UiText::CannotOpenNamedFile, {path});
        return false;
    }
    std::string chosen;
    chooseSettingsToRead(chosen);
    return true;
}

void ResidentShell::saveSettingsFile() {
    std::string path;
    if (!ui_.chooseFileToSave(path)) return;
    if (!WriteSettingsFile(path, settings_, session_, *ports_.fileSystem)) {
        const std::string win = GetLastErrorText(ports_);
        ShowMessage(ports_, UiText::SettingsNotSaved, {path, win});
    }
}

bool ResidentShell::writeSettings(bool report) {
    bool ok = true;
    if (!session_.saveSettingsPath(*ports_.fileSystem)) {
        ok = false;
        if (report) {
            const std::string win = GetLastErrorText(ports_);
            ShowMessage(ports_, UiText::SettingsPlaceNotRecorded,
                        {session_.programFolder + "public.dat", win});
        }
    }
    if (!WriteSettingsFile(session_.settingsPath, settings_, session_, *ports_.fileSystem)) {
        ok = false;
        if (report) {
            const std::string win = GetLastErrorText(ports_);
            ShowMessage(ports_, UiText::SettingsNotSaved, {session_.settingsPath, win});
        }
    }
    return ok;
}

void ResidentShell::OnClose() {
    session_.slideshowRunning = false;
    // Hotkeys and timer go first, because writeSettings may show a message box, whose loop would
    // otherwise keep delivering them during the close.
    UnregisterHotKeys();
    ui_.stopTimer();
    writeSettings(true);
}

void ResidentShell::OnQueryEndSession() {
    // No message box here: one would hold up the end of the session, and the
    // system may end the program while it is shown.
    writeSettings(false);
    if (!settings_.changeAtShutdown) return;
    ChangeScope scope(*this, ChangeScope::WaitingSheet::Drop);
    if (!scope) return;
    if (settings_.shutdownTakesNext) {
        if (!session_.wallpapers.empty()) change_.changeToCurrent(true);
    } else if (ChangeConditionsHold(settings_, session_, ports_)) {
        change_.changeTo(settings_.shutdownFile, true);
    }
}

// Writes again, so that anything the shutdown change altered after the first write is stored too.
void ResidentShell::OnEndSession() { writeSettings(false); }

void ResidentShell::OnTaskbarCreated() { ui_.restoreTrayIcon(); }

void ResidentShell::ChangeToIndex(int index) {
    // With three wallpapers the indices 0 to 2 are accepted; -1 and 3 are ignored without a
    // message.
    if (!session_.order || index < 0 || index >= static_cast<int>(session_.wallpapers.size())) return;
    ChangeScope scope(*this);
    // Tested before the index is set, so a pick dropped during a change leaves the current entry
    // as it was.
    if (!scope) return;
    // The local copy keeps the order state alive for the rest of the call, even if session_.order
    // is replaced meanwhile.
    std::shared_ptr<OrderState> state = session_.order;
    state->index = index;
    // The order is told after the new index is in place and before the move to Here, which changes
    // to the current entry.
    state->order().indexChanged();
    change_.move(OrderMove::Here, false);
}

void ResidentShell::RegisterHotKeys() {
    for (int slot = 0; slot < kHotKeyCount; ++slot) {
        if (!hotKeyRegistrable(slot)) continue;
        const HotKeyBinding& b = settings_.hotKeys[static_cast<std::size_t>(slot)];
        // A refused combination stays stored and is tried again next time.
        if (b.key != 0 && b.modifiers != 0) ui_.registerHotKey(slot, b.modifiers, b.key);
    }
}

void ResidentShell::ReregisterHotKeys() {
    // All slots are released before the first is registered, so a combination moved from one slot
    // to another is free again.
    UnregisterHotKeys();
    RegisterHotKeys();
}

void ResidentShell::UnregisterHotKeys() {
    for (int slot = 0; slot < kHotKeyCount; ++slot)
        if (hotKeyRegistrable(slot)) ui_.unregisterHotKey(slot);
}
