#pragma once
// What the settings file holds, as plain members: the lists, the hotkeys and
// the timed changes, and a member for each row of SettingsList.h. Run-time
// state lives in the session instead.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/WallpaperSource.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/SettingsList.h"
#include "core/shell/ShellCommands.h"

// The global hotkeys are kHotKeyCount, by the slots of the command table.

struct HotKeyBinding {
    std::uint16_t key = 0;        // virtual-key code; 0 means no hotkey
    std::uint16_t modifiers = 0;  // modifier set; 0 means no hotkey
};

struct AppSettings {
    std::array<HotKeyBinding, kHotKeyCount> hotKeys{};
    std::vector<WallpaperSource> wallpaperSources;  // the folders scanned for pictures
    std::vector<std::string> excludedPrograms;      // programs that hold a change back while they run
    std::vector<TimedChange> timedChanges;

#define CORVELLA_SETTING_NUMBER(member, ...) int member = 0;
#define CORVELLA_SETTING_ENUM(member, key, Type, ...) Type member{};
#define CORVELLA_SETTING_FLAG(member, ...) bool member = false;
#define CORVELLA_SETTING_TEXT(member, ...) std::string member;
#define CORVELLA_SETTING_NONE(...)
    CORVELLA_APP_SETTINGS(CORVELLA_SETTING_NUMBER, CORVELLA_SETTING_NUMBER, CORVELLA_SETTING_NUMBER,
                          CORVELLA_SETTING_TEXT, CORVELLA_SETTING_NONE, CORVELLA_SETTING_ENUM, CORVELLA_SETTING_ENUM,
                          CORVELLA_SETTING_FLAG)
#undef CORVELLA_SETTING_NUMBER
#undef CORVELLA_SETTING_ENUM
#undef CORVELLA_SETTING_FLAG
#undef CORVELLA_SETTING_TEXT
#undef CORVELLA_SETTING_NONE
};
