#pragma once
// The resident program's behaviour, apart from the windows that carry it:
// what the hidden main window does when it is made and closed, at each timer
// message, tray-icon click, hotkey and menu command, and when the session
// ends. The Win32 main window forwards its messages here; tests drive it
// with fakes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/PictureSets.h"
#include "core/ports/Ports.h"
#include "core/shell/ShellCommands.h"

struct AppSettings;
class IntervalTimer;
class Session;
class ShellUi;
class TimedChanges;
class WallpaperChange;

// Whether a copy of the program may start: every copy runs unless the user
// asked for one copy only and another copy holds the mutex.
bool MayStartInstance(bool disableSecondExe, bool ownsMutex);

class ResidentShell {
public:
    ResidentShell(AppSettings& settings, Session& session, const Ports& ports, WallpaperChange& change,
                  IntervalTimer& timer, TimedChanges& timedChanges, ShellUi& ui);
    ResidentShell(AppSettings& settings, Session& session, Ports&& ports, WallpaperChange& change,
                  IntervalTimer& timer, TimedChanges& timedChanges, ShellUi& ui) = delete;

    // The main window's creation: the first-run message, the hotkeys, the
    // start-up change, the tray icon and the timer. False when the tray icon
    // could not be added, which ends the program.
    bool OnCreate();

    // A file named on the command line, once the main window exists: it must
    // be readable, and then the open dialog offers a settings file whose
    // settings are read without it becoming the settings file. False, after
    // a message, when the named file cannot be read, which ends the program.
    bool OpenNamedFile(const std::string& path);

    // Every timer message: the pictures composed again once a new layout
    // of the monitors has settled, the interval change, the timed changes.
    void OnTimer();
    // The monitors or their resolutions changed. The pictures shown are
    // composed again for the new layout at a timer message at least
    // kLayoutSettleMs later, so that the steps of one rearrangement make
    // one change.
    void OnDisplayChange();
    static constexpr std::uint32_t kLayoutSettleMs = 2000;
    void OnTrayNotify(TrayClick click);
    // A hotkey's slot runs its command from the table, when the command's
    // rule enables it; a number that is no slot does nothing.
    void OnHotKey(int slot);
    // picture is the place of the picture a command that acts on a picture
    // acts on in what the monitors show (0, the primary's); the other
    // commands pass it over. A hotkey acts on the primary's.
    void OnCommand(ShellCommand command, CommandSource source = CommandSource::Menu, std::size_t picture = 0);

    struct CommandState {
        bool enabled = true;
        bool checked = false;
    };
    // Whether a menu item is enabled and checked, asked before the menu
    // shows, by the command's rule.
    CommandState UpdateCommand(ShellCommand command) const;

    // With a picture for each monitor, the names of the items of the
    // submenu that a command acting on a picture shows instead of its item:
    // each monitor's picture by its file name, the primary's first, item k
    // standing for the picture in place k. Empty while the monitors show
    // one picture or none, when the item acts on the picture shown.
    std::vector<std::string> PictureChoices() const;
    // Whether the submenu's item for the picture in place picture is
    // enabled: that monitor shows a picture.
    CommandState UpdatePictureChoice(ShellCommand command, std::size_t picture) const;

    // The main window is closing: hotkeys, timer, then the settings written.
    void OnClose();
    // The session may end: the settings written, then the shutdown change.
    void OnQueryEndSession();
    // The session ended (or its end was cancelled): the settings written.
    void OnEndSession();
    // The shell restarted and lost the icon.
    void OnTaskbarCreated();

    // Makes the list entry at index the current one and changes to it, as
    // the image list does when the user picks a picture.
    void ChangeToIndex(int index);

    // Registers every set hotkey whose command is available.
    void RegisterHotKeys();
    // Drops every hotkey and registers the set ones again, as after the
    // hotkey page was confirmed.
    void ReregisterHotKeys();
    void UnregisterHotKeys();

    // True while a wallpaper change runs. A change shows message boxes, whose
    // message loops deliver further timer messages, hotkeys and clicks; a
    // change asked for meanwhile is dropped instead of nesting in the first.
    // The settings sheet asked for meanwhile opens once the change is over,
    // so that no setting changes under a change's feet.
    bool changing() const { return changing_; }

private:
    class ChangeScope;
    // The ways the settings sheet is asked for.
    enum class SheetRequest { Settings, About, SettingsByHotKey };
    void openSheet(SheetRequest request);
    bool writeSettings(bool report);
    void togglePause();
    void forcedChange(OrderMove step, bool restartInterval);
    // The open dialog, and the settings read from the file chosen there
    // unless it is some other document.
    bool chooseSettingsToRead(std::string& path);
    void openSettingsFile();
    void saveSettingsFile();
    void showSettingsWindow();
    void updateFileList();
    void neverShowAgain(std::size_t picture, bool restartInterval);

    AppSettings& settings_;
    Session& session_;
    const Ports& ports_;
    WallpaperChange& change_;
    IntervalTimer& timer_;
    TimedChanges& timedChanges_;
    ShellUi& ui_;
    bool changing_ = false;
    // The sheet asked for while a change ran, the last request.
    std::optional<SheetRequest> waitingSheet_;
    bool layoutPending_ = false;
    std::uint32_t layoutChangedAt_ = 0;
    // The trailing button-up of a double click, which must not pause again.
    bool swallowNextLeftUp_ = false;
    std::uint32_t doubleClickAt_ = 0;
};
