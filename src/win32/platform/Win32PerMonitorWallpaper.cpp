// The object's interface is declared for Windows 8 and later. It is only
// reached through CoCreateInstance at run time, so the program still starts
// on the older systems the rest of the build is for.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06020000

#include "win32/platform/Win32PerMonitorWallpaper.h"

#include <windows.h>
#include <shobjidl.h>

#include "win32/platform/Win32Desktop.h"
#include "win32/platform/Win32Text.h"

namespace {

// The class and its interface, spelt out here so that no import library of
// GUIDs is needed.
const CLSID kDesktopWallpaperClass = {0xc2cf3110, 0x460e, 0x4fc1, {0xb9, 0xd0, 0x8a, 0x1c, 0x0c, 0x9c, 0xc4, 0xbd}};
const IID kDesktopWallpaperInterface = {0xb92b56a9, 0x8b55, 0x4e14, {0x9a, 0x89, 0x01, 0x99, 0xbb, 0xb6, 0xf9, 0x3b}};

}  // namespace

Win32PerMonitorWallpaper::Win32PerMonitorWallpaper() = default;

Win32PerMonitorWallpaper::~Win32PerMonitorWallpaper() { close(); }

void Win32PerMonitorWallpaper::close() {
    if (object_) object_->Release();
    object_ = nullptr;
}

bool Win32PerMonitorWallpaper::open() {
    if (object_) return true;
    if (missing_) return false;
    void* made = nullptr;
    // Windows 7 and Wine have no such class (REGDB_E_CLASSNOTREG), nor have
    // some builds of Windows 11; the change then tiles one bitmap instead.
    const HRESULT hr =
        CoCreateInstance(kDesktopWallpaperClass, nullptr, CLSCTX_ALL, kDesktopWallpaperInterface, &made);
    if (FAILED(hr) || !made) {
        missing_ = hr == REGDB_E_CLASSNOTREG || hr == CLASS_E_CLASSNOTAVAILABLE;
        return false;
    }
    object_ = static_cast<IDesktopWallpaper*>(made);
    return true;
}

std::vector<PerMonitorWallpaper::Monitor> Win32PerMonitorWallpaper::monitors() {
    std::vector<Monitor> found;
    UINT count = 0;
    if (!object_ || FAILED(object_->GetMonitorDevicePathCount(&count))) return found;
    for (UINT i = 0; i < count; ++i) {
        LPWSTR id = nullptr;
        if (FAILED(object_->GetMonitorDevicePathAt(i, &id)) || !id) continue;
        RECT r{};
        // A monitor that is known but not attached has no rectangle.
        const HRESULT hr = object_->GetMonitorRECT(id, &r);
        if (SUCCEEDED(hr) && r.right > r.left && r.bottom > r.top)
            found.push_back(Monitor{Utf8FromWide(id), ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top}});
        CoTaskMemFree(id);
    }
    return found;
}

bool Win32PerMonitorWallpaper::setPosition(Position position) {
    return object_ && SUCCEEDED(object_->SetPosition(position == Position::Span ? DWPOS_SPAN : DWPOS_CENTER));
}

bool Win32PerMonitorWallpaper::setWallpaper(const std::string& monitorId, const std::string& path) {
    if (!object_) return false;
    RefuseWallpaperPathTooLong(path);
    const std::wstring id = WideFromUtf8(monitorId);
    const std::wstring file = WideFromUtf8(path);
    return SUCCEEDED(object_->SetWallpaper(id.empty() ? nullptr : id.c_str(), file.c_str()));
}
