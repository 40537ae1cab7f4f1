#include <windows.h>
#include <mmsystem.h>

#include "core/imaging/Decoders.h"
#include "core/imaging/SystemMemory.h"
#include "core/ports/Clock.h"
#include "core/ports/ScreenSaver.h"
#include "core/ports/SystemPorts.h"
#include "core/text/StoredText.h"
#include "core/text/Utf8Text.h"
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
#include "win32/platform/Win32Text.h"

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

// Files of earlier versions are in the ANSI code page of the system's locale;
// the system converts them, a byte it cannot map becoming its default
// character rather than being dropped. Program names are compared as the
// file system compares names: every letter folded by the system's ordinal
// comparison (Vista and later, so looked up by name; where it is missing,
// ASCII letters only).
void UseSystemCodePage() {
    stored_text::SetLegacyDecoder(
        [](const std::string& bytes) { return Utf8FromWide(WideFromCodePage(bytes, CP_ACP)); });

    using CompareOrdinal = int(WINAPI*)(LPCWSTR, int, LPCWSTR, int, BOOL);
    static CompareOrdinal compareOrdinal = nullptr;
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll"))
        compareOrdinal = reinterpret_cast<CompareOrdinal>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "CompareStringOrdinal")));
    if (!compareOrdinal) {
        utf8_text::SetCaseBlindEqual(nullptr);
        return;
    }
    utf8_text::SetCaseBlindEqual([](const std::string& a, const std::string& b) {
        // A text the conversion refuses is compared by its bytes.
        const std::wstring wa = WideFromUtf8(a), wb = WideFromUtf8(b);
        if ((wa.empty() && !a.empty()) || (wb.empty() && !b.empty())) return utf8_text::equalIgnoringAsciiCase(a, b);
        return compareOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
               CSTR_EQUAL;
    });
}

void UsePlatformImaging() {
    static Win32SystemMemory memory;
    imaging::SetSystemMemory(&memory);
    imaging::SetMetafileDecoder(DecodeWindowsMetafile);
    UseDibSectionCanvas();
}
