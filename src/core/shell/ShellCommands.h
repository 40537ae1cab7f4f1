#pragma once
// What the user can ask of the resident program, in the core's own terms:
// the commands of the tray menu and the hotkeys, the clicks on the tray
// icon and the pages the settings sheet opens on. The Windows front end maps
// its menu ids and window messages onto these.

#include <cstddef>

// Every command, one row each:
//   X(command, menu item, hotkey slot, hotkey control, rule)
// - command: the enumerator of ShellCommand.
// - menu item: the id of its tray menu item in resources/resource.h, or 0
//   when the menu has none.
// - hotkey slot: the number of its hotkey, which is also the number of its
//   keys in the settings file (group HotKey, LOWORDn and HIWORDn) and the
//   hotkey's identifier with the system; kNoHotKey when it has none. The
//   slots are 0 to kHotKeyCount - 1, each once, and keep their numbers for
//   the files written before.
// - hotkey control: the id of its control on the hotkey page in
//   resource.h, or 0 without a slot.
// - rule: when the command is enabled and checked (CommandRule). A command
//   whose rule is OnPictureShown acts on one picture of what the monitors
//   show; with a picture for each monitor its menu item becomes a submenu
//   with an item for each monitor's picture.
// The ids are names of the front end's resources: only the front end, which
// includes resource.h, expands those two columns; the core drops them.
#define CORVELLA_SHELL_COMMANDS(X)                                                                       \
    X(ShowSettings,      ID_SHOW_SETTINGS,      5,         IDC_HOTKEYS_SETTINGS,    Always)              \
    X(UpdateFileList,    ID_UPDATE_FILE_LIST,   kNoHotKey, 0,                       Always)              \
    X(OpenSettingsFile,  ID_OPEN_SETTINGS_FILE, kNoHotKey, 0,                       Always)              \
    X(SaveSettingsFile,  ID_SAVE_SETTINGS_FILE, kNoHotKey, 0,                       Always)              \
    X(NextWallpaper,     ID_NEXT_WALLPAPER,     2,         IDC_HOTKEYS_NEXT,        NeedsWallpapers)     \
    X(PreviousWallpaper, ID_PREVIOUS_WALLPAPER, 3,         IDC_HOTKEYS_PREVIOUS,    NeedsWallpapers)     \
    X(RandomWallpaper,   ID_RANDOM_WALLPAPER,   4,         IDC_HOTKEYS_RANDOM,      NeedsWallpapers)     \
    X(NextFolder,        ID_NEXT_DIRECTORY,     kNoHotKey, 0,                       Always)              \
    X(PreviousFolder,    ID_PREVIOUS_DIRECTORY, kNoHotKey, 0,                       Always)              \
    X(RandomFolder,      ID_RANDOM_DIRECTORY,   kNoHotKey, 0,                       Always)              \
    X(Pause,             ID_PAUSE,              1,         IDC_HOTKEYS_PAUSE,       CheckedWhilePaused)  \
    X(ClearWallpaper,    ID_CLEAR_WALLPAPER,    kNoHotKey, 0,                       Always)              \
    X(ViewWallpaper,     ID_VIEW_WALLPAPER,     6,         IDC_HOTKEYS_VIEWER,      Always)              \
    X(StartSlideshow,    ID_START_SLIDESHOW,    kNoHotKey, 0,                       NeedsWallpapers)     \
    X(About,             ID_ABOUT,              kNoHotKey, 0,                       Always)              \
    X(Exit,              ID_EXIT,               kNoHotKey, 0,                       Always)              \
    X(Panic,             0,                     0,         IDC_HOTKEYS_PANIC,       Always)              \
    X(NeverShowAgain,    ID_NEVER_SHOW_AGAIN,   7,         IDC_HOTKEYS_NEVER_SHOW,  OnPictureShown)      \
    X(AddToFavourites,   0,                     8,         IDC_HOTKEYS_FAVOURITE,   NotYetAvailable)     \
    X(MoveToRecycleBin,  0,                     9,         IDC_HOTKEYS_RECYCLE_BIN, NotYetAvailable)

enum class ShellCommand {
#define CORVELLA_SHELL_COMMAND_ENUMERATOR(command, menuItem, slot, control, rule) command,
    CORVELLA_SHELL_COMMANDS(CORVELLA_SHELL_COMMAND_ENUMERATOR)
#undef CORVELLA_SHELL_COMMAND_ENUMERATOR
};

// When a command is enabled (its menu item not greyed, its hotkey acting)
// and when its menu item is checked.
enum class CommandRule {
    Always,              // enabled, never checked
    NeedsWallpapers,     // enabled while the list holds a picture
    CheckedWhilePaused,  // enabled, checked while the changes are paused
    OnPictureShown,      // enabled while a monitor shows a picture; acts on one of them
    NotYetAvailable,     // greyed, and its hotkey is neither registered nor acts
};

constexpr int kNoHotKey = -1;
// The hotkey slots: the settings file holds this many.
constexpr int kHotKeyCount = 10;

struct CommandRow {
    ShellCommand command;
    int hotKeySlot;  // kNoHotKey when the command has none
    CommandRule rule;
};

// The table in the core's terms, in the order of the rows.
constexpr CommandRow kCommandRows[] = {
#define CORVELLA_SHELL_COMMAND_ROW(command, menuItem, slot, control, rule) \
    {ShellCommand::command, slot, CommandRule::rule},
    CORVELLA_SHELL_COMMANDS(CORVELLA_SHELL_COMMAND_ROW)
#undef CORVELLA_SHELL_COMMAND_ROW
};
constexpr std::size_t kCommandRowCount = sizeof kCommandRows / sizeof kCommandRows[0];

// The row of a command; every command has one, at its enumerator's place.
constexpr const CommandRow& RowOf(ShellCommand command) { return kCommandRows[static_cast<std::size_t>(command)]; }

// Whether the command acts on one picture of what the monitors show (its
// menu item names the monitor's picture when each has its own; its hotkey
// acts on the primary's).
constexpr bool ActsOnPicture(ShellCommand command) { return RowOf(command).rule == CommandRule::OnPictureShown; }

// The command of a hotkey slot; false for a number that is no slot.
constexpr bool CommandOfHotKey(int slot, ShellCommand& command) {
    for (const CommandRow& row : kCommandRows)
        if (row.hotKeySlot != kNoHotKey && row.hotKeySlot == slot) {
            command = row.command;
            return true;
        }
    return false;
}

namespace shell_commands_detail {
constexpr bool EverySlotOnce() {
    for (int slot = 0; slot < kHotKeyCount; ++slot) {
        int rows = 0;
        for (const CommandRow& row : kCommandRows) rows += row.hotKeySlot == slot ? 1 : 0;
        if (rows != 1) return false;
    }
    for (const CommandRow& row : kCommandRows)
        if (row.hotKeySlot != kNoHotKey && (row.hotKeySlot < 0 || row.hotKeySlot >= kHotKeyCount)) return false;
    return true;
}
}  // namespace shell_commands_detail
static_assert(shell_commands_detail::EverySlotOnce(), "every hotkey slot belongs to exactly one command");

// Where a command came from: a few act a little differently from a hotkey
// (the forced changes leave the interval alone, the settings sheet opened
// by its hotkey does not write the file, the viewer gives the foreground
// back).
enum class CommandSource { Menu, HotKey };

// The clicks on the tray icon the program answers.
enum class TrayClick { LeftUp, LeftDoubleClick, RightUp, MiddleUp };

// The pages of the settings sheet that its openers start on, by their place
// among the tabs.
enum class SheetPage : int { Folders = 0, Information = 12 };
