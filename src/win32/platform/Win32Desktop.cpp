#include "win32/platform/Win32Desktop.h"

#include <windows.h>

#include "win32/platform/Handles.h"
#include "win32/services/IconTransparency.h"
#include "win32/settings/RegistryProfileStore.h"

namespace {

const char kDesktopKey[] = "Control Panel\\desktop";

}  // namespace

std::string Win32Desktop::tempFolder() {
    char buf[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buf, buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

Desktop::Size Win32Desktop::screenSize() { return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void Win32Desktop::setTileWallpaper(const std::string& value) {
    RegistryProfileStore store(HKEY_CURRENT_USER, kDesktopKey);
    store.WriteString("TileWallpaper", value);
}

void Win32Desktop::setWallpaperStyle(const std::string& value) {
    RegistryProfileStore store(HKEY_CURRENT_USER, kDesktopKey);
    store.WriteString("WallpaperStyle", value);
}

int Win32Desktop::systemMajorVersion() {
    // The kernel's own answer: GetVersionEx reports 6.2 to programs without
    // a manifest that names Windows 10, whatever the system is.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))) : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (rtlGetVersion && rtlGetVersion(&info) == 0) return static_cast<int>(info.dwMajorVersion);
    return 6;
}

void Win32Desktop::setWallPaperValue(const std::string& path) {
    RegistryProfileStore store(HKEY_CURRENT_USER, kDesktopKey);
    store.WriteString("WallPaper", path);
}

void Win32Desktop::installWallpaper(const std::string& path) {
    // The call takes a writable buffer in its declaration but only reads it.
    // Its result is not needed: the registry value written next is what the
    // system keeps, and a refused call leaves the old wallpaper on screen.
    std::string buffer = path;
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, &buffer[0], SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
}

void Win32Desktop::blackOut(Size area) {
    ScreenDC dc;
    if (!dc.get()) return;
    RECT r{0, 0, area.width, area.height};
    FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void Win32Desktop::repaintAll(Size area) {
    RECT r{0, 0, area.width, area.height};
    InvalidateRect(nullptr, &r, TRUE);
}

void Win32Desktop::makeIconTextTransparent() { MakeIconTextTransparent(); }
