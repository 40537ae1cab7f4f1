#pragma once
// One timed change: at a minute of every hour, or at an hour and minute of
// every day, change to the next file of the order or to a named file.

#include <string>

#include "core/ports/Clock.h"

class ProfileStore;
class Session;
class WallpaperChange;

struct TimedChange {
    int hour = -1;    // 0 to 23, or -1 for every hour
    int minute = -1;  // 0 to 59; -1 never fires
    int autoChange = 0;  // the settings key "auto": 1 next file of the order, 0 the file `path`
    std::string path;    // for auto 0; empty clears the wallpaper

    TimedChange() = default;
    TimedChange(int h, int m, int a, std::string p) : hour(h), minute(m), autoChange(a), path(std::move(p)) {}

    // Reads the four keys from the store's current group.
    explicit TimedChange(ProfileStore& store);

    // Writes the four keys into the store's current group.
    void Write(ProfileStore& store) const;

    // Whether the entry is due at this hour and minute of the local time. An
    // entry read with minute -1 is never due.
    bool Matches(int hourNow, int minuteNow) const {
        return (hour == -1 || hour == hourNow) && minute == minuteNow;
    }

    // When the entry is due at the time, changes the wallpaper: to the next
    // file of the order (nothing with an empty list) or to the named file.
    // True when a change was made or tried.
    bool Fire(const Clock::LocalTime& time, WallpaperChange& change, const Session& session) const;
};
