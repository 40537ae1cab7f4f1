#pragma once
// The system services the core reaches. A front end that lacks a service
// leaves its pointer null, and the code that would use it does without: no
// message is shown, no condition holds a change back.

class Clock;
class CpuUsage;
class Desktop;
class FileSystem;
class Launcher;
class MainWindow;
class Messages;
class Monitors;
class PerMonitorWallpaper;
class Processes;
class ScreenSaver;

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
    // Without monitors the primary screen is the only one; without the
    // per-monitor object the whole desktop takes one tiled bitmap.
    Monitors* monitors = nullptr;
    PerMonitorWallpaper* perMonitorWallpaper = nullptr;
};
