#pragma once
// The system's desktop-wallpaper object (Windows 8 and later), made for each
// change that asks for it on the thread that made COM ready.

#include <memory>

#include "core/ports/PerMonitorWallpaper.h"

struct IDesktopWallpaper;

class Win32PerMonitorWallpaper : public PerMonitorWallpaper {
public:
    Win32PerMonitorWallpaper();
    ~Win32PerMonitorWallpaper() override;
    bool open() override;
    void close() override;
    std::vector<Monitor> monitors() override;
    bool setPosition(Position position) override;
    bool setWallpaper(const std::string& monitorId, const std::string& path) override;

private:
    IDesktopWallpaper* object_ = nullptr;
    // Where the class is missing it stays missing: it is asked for once.
    bool missing_ = false;
};
