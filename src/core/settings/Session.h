#pragma once
// The run-time state of one run of the program: the wallpaper list and the
// order's position in it, paused and slideshow, and where the settings live.
// The settings file keeps the order and the paused flag across runs.

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/BanList.h"
#include "core/catalogue/OrderState.h"
#include "core/catalogue/PictureSets.h"
#include "core/catalogue/WallpaperSource.h"

class FileSystem;

class Session {
public:
    Session() = default;
    // The order holds a reference to the list, so the session stays put.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Every picture of the source folders, in the order they are changed to.
    std::vector<std::string> wallpapers;
    // The position and kind of the order over the list; made when the
    // settings are read.
    std::shared_ptr<OrderState> order;
    // 0 running; any other value paused. Kept as a number, as the settings
    // file holds it, so that the file is written back as it was read.
    int paused = 0;
    bool slideshowRunning = false;

    // The pictures the monitors show since the last change, in the order
    // the monitors took them (one entry unless every monitor has its own),
    // and, with a picture for each monitor, the sets of list entries shown.
    std::vector<std::string> shownPictures;
    ShownSets shownSets;

    // No settings file existed at start-up: the settings are the first
    // start's own, and want writing as soon as the program runs.
    bool firstStart = false;

    // The settings file in use.
    std::string settingsPath;
    // The folder of the program, ending in a separator: it holds the
    // settings-file pointer and the default settings file.
    std::string programFolder;

    // The pictures never to be shown again, as the ban file beside the
    // settings file holds them; every order passes over them.
    BanList bans;

    // Makes a new order of the kind over the list, at the index.
    void startOrder(OrderKind kind, int index);

    // The ban file the bans were read from, which their changes are written
    // to; before any was read, the one that goes with the settings file in
    // use.
    std::string banFilePath() const { return banFile_.empty() ? BanFilePath(settingsPath) : banFile_; }
    // Reads the bans from the file that goes with the settings file at
    // settingsFile, which is then the ban file; a file that cannot be read
    // leaves no bans. False then.
    bool readBans(const std::string& settingsFile, FileSystem& fs);
    // Bans the picture, or lifts its ban, and writes the ban file. When the
    // file cannot be written the bans stay as they were and the answer is
    // false; a ban already made (or a ban not there to lift) is true and
    // writes nothing. A ban file that was there but could not be read is
    // never written over, as it may hold a person's bans in a form the
    // program does not read (UTF-16, say): false until it is read again.
    bool ban(const std::string& path, FileSystem& fs);
    bool liftBan(const std::string& path, FileSystem& fs);

    // Empties the list, fills it from the folders and renews the order.
    // Folders that are missing, unreadable or not folders are passed over.
    void rebuildWallpaperList(const std::vector<WallpaperSource>& sources, FileSystem& fs);

    // The settings file named by the pointer file beside the program, or the
    // default file there.
    void loadSettingsPath(FileSystem& fs);
    // False when the pointer file could not be written.
    bool saveSettingsPath(FileSystem& fs) const;

private:
    std::string banFile_;
    bool banFileRead_ = true;
};
