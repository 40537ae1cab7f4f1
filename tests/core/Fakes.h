#pragma once
// In-memory stand-ins for the system services.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/ports/Clock.h"
#include "core/ports/CpuUsage.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/ports/Launcher.h"
#include "core/ports/MainWindow.h"
#include "core/ports/Monitors.h"
#include "core/ports/PerMonitorWallpaper.h"
#include "core/ports/Messages.h"
#include "core/ports/Processes.h"
#include "core/ports/ScreenSaver.h"
#include "core/ports/Ports.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"
#include "core/util/PathSep.h"

// Joins path pieces with the build's separator: P({"pics", "a.jpg"}).
inline std::string P(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += path_sep::kSep;
        out += p;
    }
    return out;
}

// Sources without their subfolders, and the folders of sources.
inline std::vector<WallpaperSource> Plain(std::initializer_list<std::string> folders) {
    std::vector<WallpaperSource> sources;
    for (const std::string& f : folders) sources.push_back(WallpaperSource{f, false});
    return sources;
}
inline std::vector<std::string> FoldersOf(const std::vector<WallpaperSource>& sources) {
    std::vector<std::string> folders;
    for (const WallpaperSource& s : sources) folders.push_back(s.folder);
    return folders;
}

class FakeFileSystem : public FileSystem {
public:
    // Folders are keyed with their trailing separator; entries stay in the
    // order given, standing for the platform's enumeration order.
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, std::string> files;
    std::vector<std::string> unreadableFolders;
    // Entries (full paths, no final separator) that are links or junctions,
    // and those that are hidden.
    std::vector<std::string> links;
    std::vector<std::string> hidden;
    // Folder identities by path without a final separator; a folder without
    // one has none, as on a platform that cannot tell.
    std::map<std::string, std::string> identities;
    bool failWrites = false;

    void addFolder(const std::string& folder, std::vector<std::string> names) {
        folders[folder] = std::move(names);
    }

    bool isFolder(const std::string& path) override { return folders.count(path) > 0; }
    // Files that are there but cannot be read.
    std::vector<std::string> lockedFiles;
    bool exists(const std::string& path) override {
        for (const std::string& l : lockedFiles)
            if (l == path) return true;
        return files.count(path) > 0 || folders.count(path) > 0 || folders.count(path + path_sep::kSep) > 0;
    }
    ListResult listFolder(const std::string& folder, std::vector<std::string>& names) override {
        for (const std::string& u : unreadableFolders)
            if (u == folder) return ListResult::Unreadable;
        auto it = folders.find(folder);
        if (it == folders.end()) return ListResult::NotFound;
        names.insert(names.end(), it->second.begin(), it->second.end());
        return ListResult::Listed;
    }
    ListResult listEntries(const std::string& folder, std::vector<Entry>& entries) override {
        std::vector<std::string> names;
        ListResult r = listFolder(folder, names);
        for (const std::string& n : names) {
            if (n == "." || n == "..") continue;
            Entry e;
            e.name = n;
            e.folder = folders.count(folder + n + path_sep::kSep) > 0;
            for (const std::string& l : links) e.link = e.link || l == folder + n;
            for (const std::string& h : hidden) e.hidden = e.hidden || h == folder + n;
            entries.push_back(e);
        }
        return r;
    }
    std::string folderIdentity(const std::string& path) override {
        auto it = identities.find(path);
        return it == identities.end() ? std::string() : it->second;
    }
    bool readFile(const std::string& path, std::string& bytes) override {
        auto it = files.find(path);
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    }
    bool replaceFile(const std::string& path, const std::vector<Piece>& pieces) override {
        if (failWrites) return false;
        std::string bytes;
        for (const Piece& p : pieces) bytes.append(static_cast<const char*>(p.data), p.size);
        files[path] = bytes;
        return true;
    }
    bool removeFile(const std::string& path) override {
        files.erase(path);
        return true;
    }
    using FileSystem::replaceFile;
};

// What the fakes of the desktop, the main window and the launcher were asked
// to do, in order, in one list a test can compare whole.
using EventLog = std::vector<std::string>;

// A fake that notes each call in the shared log, when it has one.
struct LoggingFake {
    EventLog* log = nullptr;
    void note(const std::string& e) {
        if (log) log->push_back(e);
    }
};

class FakeDesktop : public Desktop, public LoggingFake {
public:
    std::string temp = P({"tmp", ""});
    std::string tempFolder() override { return temp; }
    std::string pictures, systemWallpapers;
    std::string userPicturesFolder() override { return pictures; }
    std::string systemWallpapersFolder() override { return systemWallpapers; }
    Size screen{1024, 768};
    Size screenSize() override { return screen; }
    std::vector<std::string> tileWallpaper;  // every value written
    void setTileWallpaper(const std::string& value) override { tileWallpaper.push_back(value); }
    std::vector<std::string> wallpaperStyle;  // every value written
    void setWallpaperStyle(const std::string& value) override { wallpaperStyle.push_back(value); }
    int majorVersion = 10;
    int systemMajorVersion() override { return majorVersion; }
    std::string wallPaperValue = "unset";
    void setWallPaperValue(const std::string& path) override {
        wallPaperValue = path;
        note("WallPaper=" + path);
    }
    void installWallpaper(const std::string& path) override { note("install " + path); }
    std::size_t wallpaperPathLimit = 0;
    std::size_t longestWallpaperPath() override { return wallpaperPathLimit; }
    void blackOut(Size area) override { note("black out " + sizeText(area)); }
    void repaintAll(Size area) override { note("repaint " + sizeText(area)); }
    void makeIconTextTransparent() override { note("icon text transparent"); }

private:
    static std::string sizeText(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
};

class FakeMainWindow : public MainWindow, public LoggingFake {
public:
    bool windowExists = true;
    std::string tooltip;
    bool exists() override { return windowExists; }
    void setTooltip(const std::string& label, const std::string& data) override {
        tooltip = label + data;
        note("tooltip " + tooltip);
    }
    void showPausedIcon(bool paused) override { note(paused ? "paused icon" : "running icon"); }
    void postTimerMessage() override { note("timer message"); }
};

class FakeLauncher : public Launcher, public LoggingFake {
public:
    bool launchSucceeds = true;
    std::string soundFailure;  // empty: the sound plays
    bool launch(const std::string& program, const std::string& arguments,
                const std::string& workingFolder) override {
        note("launch " + program + " | " + arguments + " | " + workingFolder);
        return launchSucceeds;
    }
    std::string playSound(const std::string& file) override {
        note("sound " + file);
        return soundFailure;
    }
};

// A clock the test moves by hand.
class FakeClock : public Clock {
public:
    std::uint32_t now = 0;
    LocalTime local{};
    std::uint32_t tickMs() override { return now; }
    LocalTime localTime() override { return local; }
};

class FakeScreenSaver : public ScreenSaver {
public:
    bool isRunning = false;
    bool running() override { return isRunning; }
};

// Records the entries asked about, so a test can see where the walk stopped.
class FakeProcesses : public Processes {
public:
    std::vector<std::string> runningEntries;
    std::vector<std::string> asked;
    bool isRunning(const std::string& entry) override {
        asked.push_back(entry);
        for (const std::string& r : runningEntries)
            if (r == entry) return true;
        return false;
    }
};

class FakeCpuUsage : public CpuUsage {
public:
    int usage = 0;
    int calls = 0;
    int percent() override {
        ++calls;
        return usage;
    }
};

class FakeMessages : public Messages {
public:
    std::vector<std::string> shown;
    std::string lastError = "The system cannot find the path specified.";
    void show(const std::string& text) override { shown.push_back(text); }
    std::string lastErrorText() override { return lastError; }
    // Words a test gives; any other text reads as its name and values
    // ("CannotOpenPath: C:\\a.bmp"), so tests see what was said and with what.
    // The tooltip's texts keep the Japanese interface's words, which the
    // tooltip tests read.
    std::map<UiText, std::string> words = {{UiText::ProgramName, "Corvella"},
                                           {UiText::TooltipLabel, "Corvella:"},
                                           {UiText::TooltipNoWallpaper, "Corvella:壁紙なし"}};
    std::string text(UiText id) override {
        const auto found = words.find(id);
        return found == words.end() ? std::string() : found->second;
    }
};

// Settings and a session wired to the fakes.
struct FakeApp {
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMessages messages;
    AppSettings settings;
    Session session;
    Ports ports = withMessages(Ports{&fs, &desktop}, &messages);

    static Ports withMessages(Ports ports, Messages* m) {
        ports.messages = m;
        return ports;
    }

    bool readFile(const std::string& path) { return ReadSettingsFile(path, settings, session, ports); }
    bool writeFile(const std::string& path) { return WriteSettingsFile(path, settings, session, fs); }
    // Reads settings given as INI text.
    void read(const std::string& ini) {
        fs.files["settings.ini"] = ini;
        readFile("settings.ini");
    }
    std::string written() {
        writeFile("out.ini");
        return fs.files["out.ini"];
    }
};

class FakeMonitors : public Monitors {
public:
    std::vector<ScreenRect> monitors;
    std::vector<ScreenRect> list() override { return monitors; }
};

class FakePerMonitorWallpaper : public PerMonitorWallpaper, public LoggingFake {
public:
    bool available = true;
    std::vector<Monitor> attached;
    bool open() override {
        note(available ? "open" : "open refused");
        return available;
    }
    void close() override { note("close"); }
    std::vector<Monitor> monitors() override { return attached; }
    bool setPosition(Position position) override {
        note(position == Position::Span ? "position span" : "position centre");
        return true;
    }
    bool setWallpaper(const std::string& monitorId, const std::string& path) override {
        note("wallpaper " + (monitorId.empty() ? std::string("*") : monitorId) + " " + path);
        return true;
    }
};
