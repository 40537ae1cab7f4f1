#pragma once
// Every number, choice, flag and text of the settings file's group "app", one
// row each, in the order the program writes them. The row names the member,
// the key as the file stores it and the default; AppSettings declares its
// members from these rows and the settings table reads and writes the file
// from them.
//
//   NUMBER(member, "key", default)              any number
//   RANGED(member, "key", default, min, max)    the pages keep to the range; a
//                                               number read outside it is kept
//   CLAMPED(member, "key", default, min, max, replacement)
//                                               a number read outside the
//                                               range becomes the replacement
//   ENUM(member, "key", Type, Default, Last)    one of the choices of the enum
//                                               class Type (SettingChoices.h
//                                               holds their numbers), from the
//                                               one numbered 0 to Last; a number
//                                               read that names none is kept
//   ENUM_CLAMPED(member, "key", Type, Default, Last)
//                                               as ENUM, but a number read
//                                               outside 0 to Last becomes the
//                                               default
//   FLAG(member, "key", default)                a bool; any number but 0 reads
//                                               as true, and it is written 0 or 1
//   TEXT(member, "key", "default")
//   STORED(member, "key", default)              a number of the session that
//                                               the file keeps across runs
//
// A new setting is one row here and, to edit it, one row in its page's table.

#include <climits>

#include "core/settings/SettingChoices.h"

#define CORVELLA_APP_SETTINGS(NUMBER, RANGED, CLAMPED, TEXT, STORED, ENUM, ENUM_CLAMPED, FLAG)           \
    /* The order's position in the wallpaper list; -1 before the first change. */                       \
    STORED(orderIndex, "nIndex", -1)                                                                    \
    CLAMPED(intervalMs, "nTimeSpan", 600000, 0, INT_MAX, 600000)                                        \
    ENUM(displayStyle, "nMethod", DisplayStyle, Tile, FitOnce)                                          \
    /* The kind of order, an OrderKind's number. */                                                     \
    STORED(orderKind, "nTurn", 0)                                                                       \
    CLAMPED(sizeThresholdPercent, "nShikii", 30, 0, 100, 30)                                            \
    RANGED(cpuLimitPercent, "nDisableCPUUsage", 80, 1, 100)                                             \
    /* 0 as the file says, 1 running, 2 paused. */                                                      \
    NUMBER(pauseAtStartup, "nStartupPauseMethod", 0)                                                    \
    ENUM(resizeMethod, "nResizeMethod", ResizeMethod, Bilinear, AreaThenBilinear)                       \
    RANGED(slideshowIntervalMs, "nSlideShowInterval", 3000, 0, 100000)                                  \
    ENUM(tileStartPoint, "nTileStartPoint", BasePoint, TopLeft, BottomRight)                            \
    FLAG(mirror, "bGraphFlipLR", false)                                                                 \
    FLAG(flipVertical, "bGraphFlipUD", false)                                                           \
    FLAG(grayscale, "bGraphWhiteAndBlack", false)                                                       \
    FLAG(pauseAfterPanic, "bPanicChangeAndStop", true)                                                  \
    FLAG(blackOutDuringPanic, "bPanicChangeAndBlackOut", true)                                          \
    FLAG(changeAtShutdown, "bChangeWhenEnd", false)                                                     \
    /* The changes at shutdown and start-up: true the next picture of the order, false the named file. */ \
    FLAG(shutdownTakesNext, "bAutoChangeWhenEnd", true)                                                 \
    FLAG(changeAtStartup, "bChangeWhenStart", false)                                                    \
    FLAG(startupTakesNext, "bAutoChangeWhenStart", true)                                                \
    FLAG(sepia, "bGraphSepiaColor", false)                                                              \
    FLAG(negative, "bGraphNegative", false)                                                             \
    FLAG(ditherType1, "bGraphDitherType1", false)                                                       \
    FLAG(ditherType2, "bGraphDitherType2", false)                                                       \
    FLAG(reduceBitDepth, "bGraphModifyBitDepth", false)                                                 \
    FLAG(singleInstance, "bDisableSecondExe", false)                                                    \
    FLAG(blur, "bGraphBlur", false)                                                                     \
    FLAG(runProgramAfterChange, "bChangeAndExecute", false)                                             \
    FLAG(playSoundAfterChange, "bChangeAndPlaySound", false)                                            \
    FLAG(holdWhileExcludedRuns, "bDisableInPaticularRunning", false)                                    \
    FLAG(holdWhileScreenSaver, "bDisableWhenScreenSaver", false)                                        \
    /* 0 running; any other value paused, written back as read. */                                      \
    STORED(paused, "bPaused", 0)                                                                        \
    FLAG(keepAspectRatio, "bPreserveAspect", false)                                                     \
    FLAG(holdWhileCpuBusy, "bDisableCPUUsage", false)                                                   \
    FLAG(centreTile, "bCenterTile", false)                                                              \
    FLAG(timedChangesOn, "bClockChange", false)                                                         \
    FLAG(transparentIconText, "bTransIcon", false)                                                      \
    FLAG(slideshowFullScreen, "bSlideShowFullScreen", false)                                            \
    FLAG(slideshowFitToPicture, "bSlideShowFitToGraph", false)                                          \
    FLAG(intervalChangeOn, "bEnableAutoChange", true)                                                   \
    ENUM_CLAMPED(monitorMode, "nMonitorMode", MonitorMode, Primary, Span)                               \
    /* A picture for each monitor: a monitor taller than wide takes the next picture taller than        \
       wide, a wide one the next wide picture. */                                                       \
    FLAG(matchOrientation, "bMatchOrientation", false)                                                  \
    ENUM_CLAMPED(background, "nBackground", Background, Black, Blurred)                                 \
    /* The background colour as red * 65536 + green * 256 + blue. */                                    \
    CLAMPED(backgroundColour, "nBackgroundColor", 0, 0, 0xFFFFFF, 0)                                    \
    /* The interface's language: 0 the user's Windows interface language (Japanese for Japanese,        \
       English for any other), 1 Japanese, 2 English. */                                                \
    CLAMPED(language, "nLanguage", 0, 0, 2, 0)                                                          \
    TEXT(panicFile, "szPanicWallPaperFile", "")                                                         \
    TEXT(shutdownFile, "szFileWhenEnd", "")                                                             \
    TEXT(startupFile, "szFileWhenStart", "")                                                            \
    TEXT(programAfterChange, "szChangeAndExecutePath", "")                                              \
    TEXT(soundAfterChange, "szChangeAndPlaySound", "")                                                  \
    TEXT(programArguments, "szChangeAndExecuteCommandLine", "")                                         \
    /* The folder the wallpaper bitmap is written to; "Empty" stands for the system's temporary         \
       folder, looked up when the file is read. */                                                      \
    TEXT(wallpaperFolder, "szTempPath", "Empty")
