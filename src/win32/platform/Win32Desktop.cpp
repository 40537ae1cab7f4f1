#include "win32/platform/Win32Desktop.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/render/ChangeError.h"
#include "win32/platform/Handles.h"
#include "win32/platform/Win32Text.h"
#include "win32/services/IconTransparency.h"
#include "win32/settings/RegistryProfileStore.h"

namespace {

const char kDesktopKey[] = "Control Panel\\desktop";

}  // namespace

std::string Win32Desktop::tempFolder() {
    // The length asked for first, with its terminating zero, then the path:
    // a temporary folder may be longer than MAX_PATH.
    const DWORD size = GetTempPathW(0, nullptr);
    if (size == 0) return std::string();
    std::wstring buf(size, L'\0');
    const DWORD n = GetTempPathW(size, &buf[0]);
    return n > 0 && n < size ? Utf8FromWide(buf.substr(0, n)) : std::string();
}

std::string Win32Desktop::userPicturesFolder() {
    // The known folder follows the user wherever the Pictures folder was
    // moved to, another drive or a redirected one included. The call is
    // looked up, as the headers of the oldest systems the program is built
    // for do not declare it; the older call answers where it is missing.
    using GetKnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    const auto known = reinterpret_cast<GetKnownFolderPath>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHGetKnownFolderPath")));
    if (known) {
        PWSTR path = nullptr;
        std::string folder;
        if (SUCCEEDED(known(FOLDERID_Pictures, 0, nullptr, &path)) && path) folder = Utf8FromWide(path);
        // The call hands out memory even when it fails.
        CoTaskMemFree(path);
        return folder;
    }
    wchar_t path[MAX_PATH] = L"";
    if (SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return std::string();
    return Utf8FromWide(path);
}

std::string Win32Desktop::systemWallpapersFolder() {
    const UINT size = GetWindowsDirectoryW(nullptr, 0);
    if (size == 0) return std::string();
    std::wstring buf(size, L'\0');
    const UINT n = GetWindowsDirectoryW(&buf[0], size);
    if (n == 0 || n >= size) return std::string();
    buf.resize(n);
    if (buf.back() != L'\\') buf += L'\\';
    return Utf8FromWide(buf + L"Web\\Wallpaper");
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

void RefuseWallpaperPathTooLong(const std::string& path) {
    if (WideFromUtf8(path).size() < MAX_PATH) return;
    // The folder is named: it is what the user can change.
    const std::wstring wide = WideFromUtf8(path);
    const std::string folder = Utf8FromWide(wide.substr(0, wide.find_last_of(L"\\/") + 1));
    throw ChangeError(UiText::CannotOpenPath, {folder});
}

void Win32Desktop::installWallpaper(const std::string& path) {
    RefuseWallpaperPathTooLong(path);
    // The call takes a writable buffer in its declaration but only reads it.
    // Its result is not needed: the registry value written next is what the
    // system keeps, and a refused call leaves the old wallpaper on screen.
    std::wstring buffer = WideFromUtf8(path);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, &buffer[0], SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE);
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
