#include <windows.h>
#include <mmsystem.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/SystemMemory.h"
#include "core/ports/Clock.h"
#include "core/ports/ScreenSaver.h"
#include "core/ports/SystemPorts.h"
#include "core/text/Mbcs.h"
#include "win32/platform/MetafileDecoder.h"
#include "win32/platform/DibCanvas.h"
#include "win32/platform/Win32Desktop.h"
#include "win32/platform/Win32Monitors.h"
#include "win32/platform/Win32PerMonitorWallpaper.h"
#include "win32/platform/Win32FileSystem.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Ports.h"
#include "win32/platform/Win32CpuUsage.h"
#include "win32/platform/Win32Processes.h"
#include "win32/platform/Win32ScreenSaver.h"
#include "win32/platform/Win32SystemMemory.h"

namespace {

class Win32Clock : public Clock {
public:
    // The multimedia clock wraps after 49.7 days; the interval count takes
    // differences modulo 2^32, so the wrap does no harm.
    std::uint32_t tickMs() override { return timeGetTime(); }
    LocalTime localTime() override {
        SYSTEMTIME t;
        GetLocalTime(&t);
        return LocalTime{t.wHour, t.wMinute};
    }
};

}  // namespace

Win32MainWindow& SystemMainWindow() {
    static Win32MainWindow window;
    return window;
}

Win32Launcher& SystemLauncher() {
    static Win32Launcher launcher;
    return launcher;
}

Ports SystemPorts() {
    static Win32FileSystem fileSystem;
    static Win32Desktop desktop;
    static Win32Clock clock;
    static Win32ScreenSaver screenSaver;
    static Win32Processes processes;
    static Win32Messages messages;
    // The processor probe measures from its previous reading: one for the
    // life of the program.
    static Win32CpuUsage cpuUsage;
    static Win32Monitors monitors;
    static Win32PerMonitorWallpaper perMonitorWallpaper;
    Ports ports;
    ports.fileSystem = &fileSystem;
    ports.desktop = &desktop;
    ports.mainWindow = &SystemMainWindow();
    ports.messages = &messages;
    ports.launcher = &SystemLauncher();
    ports.clock = &clock;
    ports.screenSaver = &screenSaver;
    ports.processes = &processes;
    ports.cpuUsage = &cpuUsage;
    ports.monitors = &monitors;
    ports.perMonitorWallpaper = &perMonitorWallpaper;
    return ports;
}

void UseSystemCodePage() {
    CPINFO info;
    if (!GetCPInfo(CP_ACP, &info)) return;
    unsigned char ranges[MAX_LEADBYTES];
    std::size_t pairs = 0;
    while (pairs * 2 + 1 < MAX_LEADBYTES && info.LeadByte[pairs * 2] != 0) {
        ranges[pairs * 2] = info.LeadByte[pairs * 2];
        ranges[pairs * 2 + 1] = info.LeadByte[pairs * 2 + 1];
        ++pairs;
    }
    mbcs::setLeadByteRanges(ranges, pairs);
}

void UsePlatformImaging() {
    static Win32SystemMemory memory;
    imaging::SetSystemMemory(&memory);
    imaging::SetMetafileDecoder(DecodeWindowsMetafile);
    UseDibSectionCanvas();
}
