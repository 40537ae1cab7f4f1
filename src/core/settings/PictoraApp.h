#pragma once
// The application object: every setting as a plain member named by its key in
// the settings file, the lists, and the run-time state the subsystems share.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/OrderState.h"
#include "core/scheduler/TimedChange.h"

class Clock;
class CpuUsage;
class Desktop;
class FileSystem;
class Launcher;
class MainWindow;
class Messages;
class Processes;
class ScreenSaver;
class ProfileStore;

struct HotKeyBinding {
    std::uint16_t key = 0;        // virtual-key code; 0 means no hotkey
    std::uint16_t modifiers = 0;  // modifier set; 0 means no hotkey
};

// The system services the application object reaches. A front end that lacks
// a service leaves its pointer null, and the code that would use it does
// without: no message is shown, no condition suppresses a change.
struct Ports {
    FileSystem* fileSystem = nullptr;
    Desktop* desktop = nullptr;
    MainWindow* mainWindow = nullptr;
    Messages* messages = nullptr;
    Launcher* launcher = nullptr;
    Processes* processes = nullptr;
    CpuUsage* cpuUsage = nullptr;
    ScreenSaver* screenSaver = nullptr;
    Clock* clock = nullptr;
};

class CPictoraApp {
public:
    explicit CPictoraApp(const Ports& ports);

    std::array<HotKeyBinding, 7> HotKeys{};
    std::vector<std::string> SourceList;        // group FilePath
    std::vector<std::string> InvalidSoftList;   // group "Invalid soft"
    std::vector<TimedChange> TimedChangeList;   // groups TimeChange and Clock%d

    int nTimeSpan = 0;
    int nMethod = 0;
    int nShikii = 0;
    int nDisableCPUUsage = 0;
    int nStartupPauseMethod = 0;
    int nResizeMethod = 0;
    int nSlideShowInterval = 0;
    int nTileStartPoint = 0;
    int bGraphFlipLR = 0;
    int bGraphFlipUD = 0;
    int bGraphWhiteAndBlack = 0;
    int bPanicChangeAndStop = 0;
    int bPanicChangeAndBlackOut = 0;
    int bChangeWhenEnd = 0;
    int bAutoChangeWhenEnd = 0;
    int bChangeWhenStart = 0;
    int bAutoChangeWhenStart = 0;
    int bGraphSepiaColor = 0;
    int bGraphNegative = 0;
    int bGraphDitherType1 = 0;
    int bGraphDitherType2 = 0;
    int bGraphBlur = 0;
    int bGraphModifyBitDepth = 0;
    int bPaused = 0;
    int bDisableSecondExe = 0;
    int bDisableWhenScreenSaver = 0;
    int bChangeAndExecute = 0;
    int bChangeAndPlaySound = 0;
    int bDisableInPaticularRunning = 0;
    int bPreserveAspect = 0;
    int bDisableCPUUsage = 0;
    int bCenterTile = 0;
    int bClockChange = 0;
    int bTransIcon = 0;
    int bSlideShowFullScreen = 0;
    int bSlideShowFitToGraph = 0;
    int bEnableAutoChange = 0;
    std::string szPanicWallPaperFile;
    std::string szFileWhenEnd;
    std::string szFileWhenStart;
    std::string szChangeAndExecutePath;
    std::string szChangeAndExecuteCommandLine;
    std::string szChangeAndPlaySound;
    std::string szTempPath;

    std::string szIniFilePath;
    std::vector<std::string> WallpaperList;
    std::shared_ptr<OrderState> orderState;
    bool bSlideShowRunning = false;

    // The folder of the executable, ending in a separator: it holds the
    // settings-file pointer and the default settings file.
    std::string exeFolder;

    void ReadSettings(ProfileStore& store);
    void WriteSettings(ProfileStore& store) const;
    void LoadIniFilePath();
    // False when the pointer file could not be written.
    bool SaveIniFilePath();

    // Whether a file the user chose may be read as settings and later be
    // rewritten by the program: one that is missing, empty, or holds at least
    // one of the settings file's groups. Anything else is some other document,
    // which the program would destroy at its next write.
    bool MayAdoptSettingsFile(const std::string& path) const;

    // Reads a settings file; a missing one gives the defaults. False when the
    // file could not be read.
    bool ReadSettingsFile(const std::string& path);
    // Writes the settings to path in full, as if the file had been deleted
    // first. The new file replaces the old one in one step, so a failed write
    // leaves the old settings whole.
    bool WriteSettingsFile(const std::string& path) const;

    // Empties WallpaperList, fills it from the sources and renews the order.
    // Sources that are missing, unreadable or not folders are passed over.
    void RebuildWallpaperList();

    const Ports& ports() const { return ports_; }
    void setPorts(const Ports& ports) { ports_ = ports; }

private:
    Ports ports_;
};
