#include "core/shell/ResidentShell.h"

#include <exception>
#include <memory>

#include "core/ports/Clock.h"
#include "core/ports/FileSystem.h"
#include "core/ports/MainWindow.h"
#include "core/render/WallpaperChanger.h"
#include "core/scheduler/TimedChange.h"
#include "core/services/ShowMessage.h"
#include "core/settings/PictoraApp.h"
#include "core/shell/ShellUi.h"
#include "resource.h"

const char kStartTooltip[] = "Corvella";

namespace {

const char kWelcome[] =
    "Corvellaをご利用いただきありがとうございます。\n"
    "このソフトは常駐型ソフトですのでウインドウはなにも表示されません\n"
    "画面右下のタスクトレイの中からCorvellaのアイコンを右クリックしでてきたメニューを利用して動作します\n"
    "さらに詳しい解説は同梱のヘルプを参照してください\n"
    "※このメッセージは初回起動時のみ表示されます。";

constexpr int kHotKeySlots = 7;
// The first page of the settings sheet for each opener: the folders, or the
// information page.
constexpr int kFolderPage = 0;
constexpr int kInformationPage = 12;

// The trailing button-up of a double click comes at once; one that comes
// later is a click of its own.
constexpr std::uint32_t kDoubleClickTailMs = 1000;

enum ForcedOp { kNext, kPrevious, kRandom };

}  // namespace

bool MayStartInstance(bool disableSecondExe, bool ownsMutex) { return ownsMutex || !disableSecondExe; }

// Marks a change as running for its length; a change asked for while one
// runs is not started.
class ResidentShell::ChangeScope {
public:
    explicit ChangeScope(ResidentShell& shell) : shell_(shell), entered_(!shell.changing_) {
        if (entered_) shell_.changing_ = true;
    }
    ~ChangeScope() {
        if (entered_) shell_.changing_ = false;
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;
    explicit operator bool() const { return entered_; }

private:
    ResidentShell& shell_;
    bool entered_;
};

ResidentShell::ResidentShell(CPictoraApp& app, WallpaperChanger& changer, ShellUi& ui)
    : app_(app), changer_(changer), ui_(ui) {}

bool ResidentShell::OnCreate() {
    const Ports& ports = app_.ports();
    // The welcome is shown for as long as the default settings file beside
    // the program does not exist, whichever file the settings came from.
    std::string unused;
    if (!ports.fileSystem->readFile(app_.exeFolder + "default.ini", unused)) ShowMessage(ports, "%s", kWelcome);

    RegisterHotKeys();

    if (app_.bChangeWhenStart) {
        ChangeScope scope(*this);
        if (app_.bAutoChangeWhenStart) {
            if (!app_.WallpaperList.empty()) {
                changer_.AdvanceOrder();
                changer_.ChangeToCurrent(false);
            }
        } else {
            changer_.DoChange(app_.szFileWhenStart, false);
        }
    }

    if (!ui_.addTrayIcon(app_.bPaused != 0, kStartTooltip)) {
        ShowMessage(ports, "タスクバーのアイコンの登録に失敗");
        return false;
    }
    if (!ui_.startTimer()) ShowMessage(ports, "タイマーの設定に失敗");
    return true;
}

void ResidentShell::OnTimer() {
    ChangeScope scope(*this);
    if (!scope) return;
    changer_.Tick();
    CheckTimedChanges(changer_);
}

void ResidentShell::togglePause() {
    app_.bPaused = app_.bPaused ? 0 : 1;
    if (MainWindow* window = app_.ports().mainWindow) window->showPausedIcon(app_.bPaused != 0);
}

void ResidentShell::OnTrayNotify(unsigned mouseMessage) {
    const Ports& ports = app_.ports();
    try {
        switch (mouseMessage) {
            case tray_mouse::kLeftUp:
                app_.bSlideShowRunning = false;
                if (swallowNextLeftUp_) {
                    swallowNextLeftUp_ = false;
                    const std::uint32_t now = ports.clock ? ports.clock->tickMs() : doubleClickAt_;
                    if (now - doubleClickAt_ <= kDoubleClickTailMs) break;
                }
                togglePause();
                break;
            case tray_mouse::kLeftDoubleClick: {
                app_.bSlideShowRunning = false;
                // The double click's first button-up paused or resumed; the
                // gesture means the panic change alone, so that is undone,
                // and the button-up that ends the gesture is passed over.
                togglePause();
                swallowNextLeftUp_ = true;
                doubleClickAt_ = ports.clock ? ports.clock->tickMs() : 0;
                ChangeScope scope(*this);
                if (!scope) break;
                changer_.PanicChange();
                if (MainWindow* window = ports.mainWindow) window->showPausedIcon(app_.bPaused != 0);
                break;
            }
            case tray_mouse::kRightUp:
                app_.bSlideShowRunning = false;
                ui_.showTrayMenu();
                break;
            case tray_mouse::kMiddleUp: {
                app_.bSlideShowRunning = false;
                if (app_.WallpaperList.empty()) {
                    ShowMessage(ports, "有効な壁紙が一つもありません。変更はキャンセルされます");
                } else if (ui_.openSheetCount() > 0) {
                    ShowMessage(ports, "先に設定ダイアログを終了させてください");
                } else {
                    forcedChange(kNext, true);
                }
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "error in OnNotifyIcon(lParam=%d)\nApp=%s\nWindows=%s", static_cast<int>(mouseMessage),
                    e.what(), win.c_str());
    } catch (...) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "error in OnNotifyIcon(lParam=%d)\nWindows=%s", static_cast<int>(mouseMessage), win.c_str());
    }
}

void ResidentShell::forcedChange(int op, bool restartInterval) {
    if (app_.WallpaperList.empty() || !app_.orderState) return;
    ChangeScope scope(*this);
    if (!scope) return;
    // The order may be replaced while the change runs (a settings file read
    // from a dialog the change's message box lets through): hold it.
    std::shared_ptr<OrderState> state = app_.orderState;
    switch (op) {
        case kNext: state->index = state->order().next(); break;
        case kPrevious: state->index = state->order().previous(); break;
        default: state->index = state->order().random(); break;
    }
    changer_.ChangeToCurrent(false);
    if (restartInterval) changer_.nElapsed = 0;
}

void ResidentShell::OnHotKey(int slot) {
    app_.bSlideShowRunning = false;
    switch (slot) {
        case 0: {
            ChangeScope scope(*this);
            if (scope) changer_.PanicChange();
            break;
        }
        case 1: togglePause(); break;
        case 2: forcedChange(kNext, false); break;
        case 3: forcedChange(kPrevious, false); break;
        case 4: forcedChange(kRandom, false); break;
        case 5:
            // Confirming a sheet opened by the hotkey does not write the
            // file; the settings reach it at the next write.
            if (ui_.openSheetCount() == 0) ui_.showSettingsSheet(kFolderPage);
            break;
        case 6: ui_.viewWallpaper(true); break;
        default: break;
    }
}

void ResidentShell::OnCommand(int id) {
    const Ports& ports = app_.ports();
    switch (id) {
        case ID_SHOW_SETTINGS: showSettingsWindow(); break;
        case ID_UPDATE_FILE_LIST: updateFileList(); break;
        case ID_OPEN_SETTINGS_FILE: openSettingsFile(); break;
        case ID_SAVE_SETTINGS_FILE: saveSettingsFile(); break;
        case ID_NEXT_WALLPAPER: forcedChange(kNext, true); break;
        case ID_PREVIOUS_WALLPAPER: forcedChange(kPrevious, true); break;
        case ID_RANDOM_WALLPAPER: forcedChange(kRandom, true); break;
        case ID_NEXT_DIRECTORY:
        case ID_PREVIOUS_DIRECTORY:
        case ID_RANDOM_DIRECTORY: {
            if (app_.WallpaperList.empty() || !app_.orderState) break;
            ChangeScope scope(*this);
            if (!scope) break;
            std::shared_ptr<OrderState> state = app_.orderState;
            if (id == ID_NEXT_DIRECTORY) state->nextDirectory();
            else if (id == ID_PREVIOUS_DIRECTORY) state->previousDirectory();
            else state->randomDirectoryHead();
            changer_.ChangeToCurrent(false);
            break;
        }
        case ID_PAUSE: togglePause(); break;
        case ID_CLEAR_WALLPAPER: {
            ChangeScope scope(*this);
            if (!scope) break;
            if (!changer_.DoChange("", false)) ShowMessage(ports, "壁紙のクリアに失敗しました。");
            break;
        }
        case ID_VIEW_WALLPAPER: ui_.viewWallpaper(false); break;
        case ID_START_SLIDESHOW: app_.bSlideShowRunning = true; break;
        case ID_ABOUT: ui_.showSettingsSheet(kInformationPage); break;
        case ID_EXIT:
            if (ui_.openSheetCount() > 0) ui_.closeOpenSheet();
            ui_.postClose();
            break;
        default: break;
    }
}

ResidentShell::CommandState ResidentShell::UpdateCommand(int id) const {
    CommandState state;
    switch (id) {
        case ID_NEXT_WALLPAPER:
        case ID_PREVIOUS_WALLPAPER:
        case ID_RANDOM_WALLPAPER:
        case ID_START_SLIDESHOW: state.enabled = !app_.WallpaperList.empty(); break;
        case ID_PAUSE: state.checked = app_.bPaused != 0; break;
        default: break;
    }
    return state;
}

void ResidentShell::showSettingsWindow() {
    if (ui_.openSheetCount() > 0) {
        ui_.bringSheetToFront();
        return;
    }
    if (ui_.showSettingsSheet(kFolderPage)) writeSettings(true);
}

void ResidentShell::updateFileList() {
    const Ports& ports = app_.ports();
    if (ui_.openSheetCount() != 0) {
        ShowMessage(ports, "先にダイアログを終了させてください");
        return;
    }
    app_.RebuildWallpaperList();
    ShowMessage(ports, "ﾌｧｲﾙﾘｽﾄを更新しました。\nディレクトリ数:%d\nファイル数%d\n", static_cast<int>(app_.SourceList.size()),
                static_cast<int>(app_.WallpaperList.size()));
}

bool ResidentShell::chooseSettingsToRead(std::string& path) {
    if (!ui_.chooseFileToOpen(path)) return false;
    // The dialog offers every file. Some other document read as settings
    // would give defaults, which the next exit would write over the settings
    // file, or over that document once it is the settings file.
    if (!app_.MayAdoptSettingsFile(path)) {
        const Ports& ports = app_.ports();
        ShowMessage(ports, "このファイルは設定ファイルではないため、読み込みませんでした。\n%s",
                    DisplayText(ports, path).c_str());
        return false;
    }
    app_.ReadSettingsFile(path);
    return true;
}

void ResidentShell::openSettingsFile() {
    if (ui_.openSheetCount() > 0) {
        ShowMessage(app_.ports(), "先に設定ウインドウを終了させてください。");
        return;
    }
    std::string path;
    if (chooseSettingsToRead(path)) app_.szIniFilePath = path;
}

bool ResidentShell::OpenNamedFile(const std::string& path) {
    const Ports& ports = app_.ports();
    std::string bytes;
    if (!ports.fileSystem->readFile(path, bytes)) {
        ShowMessage(ports, "ファイルを開けません\n%s", DisplayText(ports, path).c_str());
        return false;
    }
    std::string chosen;
    chooseSettingsToRead(chosen);
    return true;
}

void ResidentShell::saveSettingsFile() {
    const Ports& ports = app_.ports();
    std::string path;
    if (!ui_.chooseFileToSave(path)) return;
    if (!app_.WriteSettingsFile(path)) {
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "設定ファイルを保存できませんでした。\n%s\n%s", DisplayText(ports, path).c_str(), win.c_str());
    }
}

bool ResidentShell::writeSettings(bool report) {
    const Ports& ports = app_.ports();
    bool ok = true;
    if (!app_.SaveIniFilePath()) {
        ok = false;
        if (report) {
            const std::string win = GetLastErrorText(ports);
            ShowMessage(ports, "設定ファイルの場所を記録できませんでした。\n%s\n%s",
                        DisplayText(ports, app_.exeFolder + "public.dat").c_str(), win.c_str());
        }
    }
    if (!app_.WriteSettingsFile(app_.szIniFilePath)) {
        ok = false;
        if (report) {
            const std::string win = GetLastErrorText(ports);
            ShowMessage(ports, "設定ファイルを保存できませんでした。\n%s\n%s",
                        DisplayText(ports, app_.szIniFilePath).c_str(), win.c_str());
        }
    }
    return ok;
}

void ResidentShell::OnClose() {
    app_.bSlideShowRunning = false;
    UnregisterHotKeys();
    ui_.stopTimer();
    writeSettings(true);
}

void ResidentShell::OnQueryEndSession() {
    // No message box here: one would hold up the end of the session, and the
    // system may end the program while it is shown.
    writeSettings(false);
    if (!app_.bChangeWhenEnd) return;
    ChangeScope scope(*this);
    if (!scope) return;
    if (app_.bAutoChangeWhenEnd) {
        if (!app_.WallpaperList.empty()) changer_.ChangeToCurrent(true);
    } else if (changer_.CheckConditions()) {
        changer_.DoChange(app_.szFileWhenEnd, true);
    }
}

void ResidentShell::OnEndSession() { writeSettings(false); }

void ResidentShell::OnTaskbarCreated() { ui_.restoreTrayIcon(); }

void ResidentShell::ChangeToIndex(int index) {
    if (!app_.orderState || index < 0 || index >= static_cast<int>(app_.WallpaperList.size())) return;
    ChangeScope scope(*this);
    if (!scope) return;
    std::shared_ptr<OrderState> state = app_.orderState;
    state->index = index;
    state->order().indexChanged();
    changer_.ChangeToCurrent(false);
}

void ResidentShell::RegisterHotKeys() {
    for (int slot = 0; slot < kHotKeySlots; ++slot) {
        const HotKeyBinding& b = app_.HotKeys[static_cast<std::size_t>(slot)];
        // A refused combination stays stored and is tried again next time.
        if (b.key != 0 && b.modifiers != 0) ui_.registerHotKey(slot, b.modifiers, b.key);
    }
}

void ResidentShell::ReregisterHotKeys() {
    UnregisterHotKeys();
    RegisterHotKeys();
}

void ResidentShell::UnregisterHotKeys() {
    for (int slot = 0; slot < kHotKeySlots; ++slot) ui_.unregisterHotKey(slot);
}
