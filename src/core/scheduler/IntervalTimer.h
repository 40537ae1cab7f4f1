#pragma once
// The interval change: counts the time of the one-second timer and changes
// to the next picture when the interval (or the slideshow's) is reached and
// the change conditions hold.

#include <cstdint>

#include "core/ports/Ports.h"

struct AppSettings;
class Session;
class WallpaperChange;

class IntervalTimer {
public:
    IntervalTimer(const AppSettings& settings, const Session& session, const Ports& ports, WallpaperChange& change)
        : settings_(settings), session_(session), ports_(ports), change_(change) {}
    IntervalTimer(const AppSettings& settings, const Session& session, Ports&& ports, WallpaperChange& change) = delete;

    // Run once a timer message: when the interval change is due, changes to
    // the next file.
    void tick();

    // The counting half of the tick: adds the time since the previous tick
    // and tells whether the interval change is due now and the conditions
    // allow it. Time spent paused or with the interval change off is not
    // counted. Reaching the interval resets the count whether or not the
    // conditions then hold, so a refused change is tried again a full
    // interval later rather than at the next tick.
    bool due();

    // Starts the count again, as after a change the user asked for.
    void restart() { elapsedMs_ = 0; }
    // Milliseconds counted towards the next interval change.
    int elapsedMs() const { return elapsedMs_; }

private:
    const AppSettings& settings_;
    const Session& session_;
    const Ports& ports_;
    WallpaperChange& change_;
    int elapsedMs_ = 0;
    // The clock value seen at the previous tick; none before the first.
    bool havePreviousTick_ = false;
    std::uint32_t previousTick_ = 0;
};
