#pragma once
// The timed changes, tried after every tick of the one-second timer: once for
// each new minute number, every entry in list order.

#include "core/ports/Ports.h"
#include "core/scheduler/MinuteWatch.h"

struct AppSettings;
class Session;
class WallpaperChange;

class TimedChanges {
public:
    TimedChanges(const AppSettings& settings, const Session& session, const Ports& ports, WallpaperChange& change)
        : settings_(settings), session_(session), ports_(ports), change_(change) {}
    TimedChanges(const AppSettings& settings, const Session& session, Ports&& ports, WallpaperChange& change) = delete;

    void check();

private:
    const AppSettings& settings_;
    const Session& session_;
    const Ports& ports_;
    WallpaperChange& change_;
    MinuteWatch minute_;
};
