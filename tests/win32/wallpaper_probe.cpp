// Runs one change transaction on the real desktop and reports what the system
// holds afterwards, for the desktop test script to check against a
// screenshot. Messages are printed instead of shown, so nothing waits for a
// click.
//
//   wallpaper_probe install|registry-only|clear IMAGE WORKFOLDER

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ports/Messages.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings/RegistryProfileStore.h"

namespace {

class PrintedMessages : public Win32Messages {
public:
    void show(const std::string& text) override { std::printf("message: %s\n", text.c_str()); }
};

}  // namespace

int main() {
    // The arguments in UTF-8, as the program holds paths, whatever the
    // system's code page.
    int argc = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> argv;
    for (int i = 0; wide && i < argc; ++i) argv.push_back(Utf8FromWide(wide[i]));
    if (wide) LocalFree(wide);
    if (argv.size() != 4) {
        std::fprintf(stderr, "usage: wallpaper_probe install|registry-only|clear IMAGE WORKFOLDER\n");
        return 2;
    }
    const std::string command = argv[1];
    UseSystemCodePage();
    UsePlatformImaging();
    PrintedMessages messages;
    Ports ports = SystemPorts();
    ports.messages = &messages;
    AppSettings settings;
    Session session;
    // Fit to the screen, nearest neighbour: each pixel of the picture becomes
    // a solid block of the desktop.
    settings.displayStyle = DisplayStyle::Fit;
    settings.resizeMethod = ResizeMethod::Nearest;
    settings.wallpaperFolder = argv[3];
    WallpaperChange change(settings, session, ports);

    bool ok = false;
    if (command == "install") ok = change.changeTo(argv[2], false);
    else if (command == "registry-only") ok = change.changeTo(argv[2], true);
    else if (command == "clear") ok = change.changeTo("", false);
    else {
        std::fprintf(stderr, "wallpaper_probe: unknown command %s\n", command.c_str());
        return 2;
    }
    RegistryProfileStore desktop(HKEY_CURRENT_USER, "Control Panel\\desktop");
    std::printf("result=%d\nWallPaper=%s\nbitmap=%s\n", ok ? 1 : 0, desktop.GetString("WallPaper", "(none)").c_str(),
                GetFileAttributesW(SystemPath(settings.wallpaperFolder + "corvella.bmp").c_str()) ==
                        INVALID_FILE_ATTRIBUTES
                    ? "absent"
                    : "present");
    return ok ? 0 : 1;
}
