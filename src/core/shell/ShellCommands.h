#pragma once
// What the user can ask of the resident program, in the core's own terms:
// the tray menu's commands, the clicks on the tray icon, the hotkeys and the
// pages the settings sheet opens on. The Windows front end maps its menu ids
// and window messages onto these.

// The tray menu's commands.
enum class ShellCommand {
    ShowSettings,
    UpdateFileList,
    OpenSettingsFile,
    SaveSettingsFile,
    NextWallpaper,
    PreviousWallpaper,
    RandomWallpaper,
    NextFolder,
    PreviousFolder,
    RandomFolder,
    Pause,
    ClearWallpaper,
    ViewWallpaper,
    StartSlideshow,
    About,
    Exit,
};

// The clicks on the tray icon the program answers.
enum class TrayClick { LeftUp, LeftDoubleClick, RightUp, MiddleUp };

// The global hotkeys by slot; a slot is also the number of its keys in the
// settings file and the hotkey's identifier with the system.
enum HotKeySlot : int {
    kPanicHotKey = 0,
    kPauseHotKey = 1,
    kNextHotKey = 2,
    kPreviousHotKey = 3,
    kRandomHotKey = 4,
    kSettingsHotKey = 5,
    kViewerHotKey = 6,
};

// The pages of the settings sheet that its openers start on, by their place
// among the tabs.
enum class SheetPage : int { Folders = 0, Information = 12 };
