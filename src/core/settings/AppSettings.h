#pragma once
// What the settings file holds, as plain members. Each member is one row of
// the settings table (SettingsTable.cpp), which gives its key in the file, its
// default and its range; run-time state lives in the session instead.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scheduler/TimedChange.h"

// The global hotkeys, in the order of their slots: the panic change, pause,
// next, previous, random, the settings window and the viewer.
constexpr int kHotKeyCount = 7;

struct HotKeyBinding {
    std::uint16_t key = 0;        // virtual-key code; 0 means no hotkey
    std::uint16_t modifiers = 0;  // modifier set; 0 means no hotkey
};

struct AppSettings {
    std::array<HotKeyBinding, kHotKeyCount> hotKeys{};
    std::vector<std::string> sourceFolders;     // the folders scanned for pictures
    std::vector<std::string> excludedPrograms;  // programs that hold a change back while they run
    std::vector<TimedChange> timedChanges;

    // The interval change.
    int intervalChangeOn = 0;
    int intervalMs = 0;
    // How a picture meets the screen: 0 tiled, 1 centred, 2 fitted, 3 fitted
    // when it covers at least sizeThresholdPercent of the screen and centred
    // otherwise, 4 tiled and fitted by the same test.
    int displayStyle = 0;
    int sizeThresholdPercent = 0;
    // 0 nearest pixel, 1 bilinear, 2 area average then bicubic, 3 area
    // average then bilinear.
    int resizeMethod = 0;
    int keepAspectRatio = 0;
    // Where the first tile is aligned: 0 to 8, row by row from the top left.
    int tileStartPoint = 0;
    int centreTile = 0;

    // Effects, applied in this order.
    int mirror = 0;
    int flipVertical = 0;
    int grayscale = 0;
    int sepia = 0;
    int negative = 0;
    int ditherType1 = 0;
    int ditherType2 = 0;
    int blur = 0;
    int reduceBitDepth = 0;

    // The panic change.
    int pauseAfterPanic = 0;
    int blackOutDuringPanic = 0;
    std::string panicFile;

    // The changes at start-up and at the end of the session: the next
    // picture of the order, or the named file.
    int changeAtStartup = 0;
    int startupTakesNext = 0;
    std::string startupFile;
    // 0 as the settings file says, 1 running, 2 paused.
    int pauseAtStartup = 0;
    int changeAtShutdown = 0;
    int shutdownTakesNext = 0;
    std::string shutdownFile;

    // What follows each change.
    int runProgramAfterChange = 0;
    std::string programAfterChange;
    std::string programArguments;
    int playSoundAfterChange = 0;
    std::string soundAfterChange;

    // The conditions that hold an automatic change back.
    int holdWhileScreenSaver = 0;
    int holdWhileExcludedRuns = 0;
    int holdWhileCpuBusy = 0;
    int cpuLimitPercent = 0;

    int singleInstance = 0;
    int timedChangesOn = 0;
    int transparentIconText = 0;

    int slideshowIntervalMs = 0;
    int slideshowFullScreen = 0;
    int slideshowFitToPicture = 0;

    // The folder the wallpaper bitmap is written to, ending in a separator
    // once the first change has checked it.
    std::string wallpaperFolder;
};
