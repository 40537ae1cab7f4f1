#pragma once
// Every number and text of the settings file's group "app", one row each, in
// the order the program writes them. The row names the member, the key as
// the file stores it and the default; AppSettings declares its members from
// these rows and the settings table reads and writes the file from them.
//
//   NUMBER(member, "key", default)              any number
//   RANGED(member, "key", default, min, max)    the pages keep to the range; a
//                                               number read outside it is kept
//   CLAMPED(member, "key", default, min, max, replacement)
//                                               a number read outside the
//                                               range becomes the replacement
//   TEXT(member, "key", "default")
//   STORED(member, "key", default)              a number of the session that
//                                               the file keeps across runs
//
// A new setting is one row here and, to edit it, one row in its page's table.

#include <climits>

#define CORVELLA_APP_SETTINGS(NUMBER, RANGED, CLAMPED, TEXT, STORED)                                   \
    /* The order's position in the wallpaper list; -1 before the first change. */                      \
    STORED(orderIndex, "nIndex", -1)                                                                  \
    CLAMPED(intervalMs, "nTimeSpan", 600000, 0, INT_MAX, 600000)                                      \
    /* How a picture meets the screen: 0 tiled, 1 centred, 2 fitted, 3 fitted when it covers at       \
       least sizeThresholdPercent of the screen and centred otherwise, 4 tiled and fitted by the      \
       same test. */                                                                                  \
    NUMBER(displayStyle, "nMethod", 0)                                                                \
    /* The kind of order: 0 ascending, 1 reverse, 3 shuffled, 4 shuffled by folder. */                \
    STORED(orderKind, "nTurn", 0)                                                                     \
    CLAMPED(sizeThresholdPercent, "nShikii", 30, 0, 100, 30)                                          \
    RANGED(cpuLimitPercent, "nDisableCPUUsage", 80, 1, 100)                                           \
    /* 0 as the file says, 1 running, 2 paused. */                                                    \
    NUMBER(pauseAtStartup, "nStartupPauseMethod", 0)                                                  \
    /* 0 nearest pixel, 1 bilinear, 2 area average then bicubic, 3 area average then bilinear. */     \
    NUMBER(resizeMethod, "nResizeMethod", 1)                                                          \
    RANGED(slideshowIntervalMs, "nSlideShowInterval", 3000, 0, 100000)                                \
    /* Where the first tile is aligned: 0 to 8, row by row from the top left. */                      \
    NUMBER(tileStartPoint, "nTileStartPoint", 0)                                                      \
    NUMBER(mirror, "bGraphFlipLR", 0)                                                                 \
    NUMBER(flipVertical, "bGraphFlipUD", 0)                                                           \
    NUMBER(grayscale, "bGraphWhiteAndBlack", 0)                                                       \
    NUMBER(pauseAfterPanic, "bPanicChangeAndStop", 1)                                                 \
    NUMBER(blackOutDuringPanic, "bPanicChangeAndBlackOut", 1)                                         \
    NUMBER(changeAtShutdown, "bChangeWhenEnd", 0)                                                     \
    /* The changes at shutdown and start-up: 1 the next picture of the order, 0 the named file. */    \
    NUMBER(shutdownTakesNext, "bAutoChangeWhenEnd", 1)                                                \
    NUMBER(changeAtStartup, "bChangeWhenStart", 0)                                                    \
    NUMBER(startupTakesNext, "bAutoChangeWhenStart", 1)                                               \
    NUMBER(sepia, "bGraphSepiaColor", 0)                                                              \
    NUMBER(negative, "bGraphNegative", 0)                                                             \
    NUMBER(ditherType1, "bGraphDitherType1", 0)                                                       \
    NUMBER(ditherType2, "bGraphDitherType2", 0)                                                       \
    NUMBER(reduceBitDepth, "bGraphModifyBitDepth", 0)                                                 \
    NUMBER(singleInstance, "bDisableSecondExe", 0)                                                    \
    NUMBER(blur, "bGraphBlur", 0)                                                                     \
    NUMBER(runProgramAfterChange, "bChangeAndExecute", 0)                                             \
    NUMBER(playSoundAfterChange, "bChangeAndPlaySound", 0)                                            \
    NUMBER(holdWhileExcludedRuns, "bDisableInPaticularRunning", 0)                                    \
    NUMBER(holdWhileScreenSaver, "bDisableWhenScreenSaver", 0)                                        \
    /* 0 running; any other value paused, written back as read. */                                    \
    STORED(paused, "bPaused", 0)                                                                      \
    NUMBER(keepAspectRatio, "bPreserveAspect", 0)                                                     \
    NUMBER(holdWhileCpuBusy, "bDisableCPUUsage", 0)                                                   \
    NUMBER(centreTile, "bCenterTile", 0)                                                              \
    NUMBER(timedChangesOn, "bClockChange", 0)                                                         \
    NUMBER(transparentIconText, "bTransIcon", 0)                                                      \
    NUMBER(slideshowFullScreen, "bSlideShowFullScreen", 0)                                            \
    NUMBER(slideshowFitToPicture, "bSlideShowFitToGraph", 0)                                          \
    NUMBER(intervalChangeOn, "bEnableAutoChange", 1)                                                  \
    /* Several monitors: 0 one picture for the primary monitor, 1 a picture for each monitor,      \
       2 one picture across all of them. */                                                          \
    CLAMPED(monitorMode, "nMonitorMode", 0, 0, 2, 0)                                                  \
    /* A picture for each monitor: a monitor taller than wide takes the next picture taller than     \
       wide, a wide one the next wide picture. */                                                    \
    NUMBER(matchOrientation, "bMatchOrientation", 0)                                                  \
    /* What shows where a fitted picture leaves the screen uncovered: 0 black, 1 the colour          \
       backgroundColour, 2 a blurred copy of the picture filling the screen. */                       \
    CLAMPED(background, "nBackground", 0, 0, 2, 0)                                                    \
    /* The background colour as red * 65536 + green * 256 + blue. */                                 \
    CLAMPED(backgroundColour, "nBackgroundColor", 0, 0, 0xFFFFFF, 0)                                  \
    /* The interface's language: 0 the user's Windows interface language (Japanese for Japanese,  \
       English for any other), 1 Japanese, 2 English. */                                             \
    CLAMPED(language, "nLanguage", 0, 0, 2, 0)                                                        \
    TEXT(panicFile, "szPanicWallPaperFile", "")                                                       \
    TEXT(shutdownFile, "szFileWhenEnd", "")                                                           \
    TEXT(startupFile, "szFileWhenStart", "")                                                          \
    TEXT(programAfterChange, "szChangeAndExecutePath", "")                                            \
    TEXT(soundAfterChange, "szChangeAndPlaySound", "")                                                \
    TEXT(programArguments, "szChangeAndExecuteCommandLine", "")                                       \
    /* The folder the wallpaper bitmap is written to; "Empty" stands for the system's temporary       \
       folder, looked up when the file is read. */                                                    \
    TEXT(wallpaperFolder, "szTempPath", "Empty")
