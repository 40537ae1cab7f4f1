#pragma once
// The system's own object for wallpapers on several monitors (Windows 8 and
// later): a picture for each monitor, or one picture spanning all of them.
// Where the system has no such object the change composes one bitmap for the
// whole desktop instead and installs it tiled.

#include <string>
#include <vector>

#include "core/ports/Monitors.h"

class PerMonitorWallpaper {
public:
    enum class Position { Centre, Span };
    struct Monitor {
        // The system's name for the monitor, as the object hands it out.
        std::string id;
        ScreenRect rect;
    };

    virtual ~PerMonitorWallpaper() = default;
    // Makes the object; false where the system has none. close lets it go,
    // so that none is held between changes.
    virtual bool open() = 0;
    virtual void close() = 0;
    // The monitors the object can give a wallpaper, detached ones left out.
    virtual std::vector<Monitor> monitors() = 0;
    virtual bool setPosition(Position position) = 0;
    // Shows the bitmap on the monitor; an empty id stands for every monitor
    // (the picture spans them with Position::Span).
    virtual bool setWallpaper(const std::string& monitorId, const std::string& path) = 0;
};
