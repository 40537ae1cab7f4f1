// corvel.exe: the resident program. It reads its settings, makes its hidden
// main window with the tray icon, and runs the message loop until the exit
// command or the end of the session.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <ctime>
#include <exception>

#include "core/ports/Desktop.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChange.h"
#include "core/services/ShowMessage.h"
#include "win32/platform/ResourceLanguage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/FirstStart.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"
#include "core/shell/ResidentShell.h"
#include "core/util/Random.h"
#include "win32/framework/Application.h"
#include "win32/platform/Win32Text.h"
#include "win32/shell/SingleInstance.h"
#include "win32/shell/TrayWindow.h"

namespace {

// The file the command line names, in UTF-8: its first argument unless that
// is a switch. Empty for none.
std::string NamedFile() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string name;
    if (args && count > 1 && args[1][0] != L'\0' && args[1][0] != L'/' && args[1][0] != L'-') {
        name = Utf8FromWide(args[1]);
    }
    if (args) LocalFree(args);
    return name;
}

int runProgram() {
    UseSystemCodePage();
    UsePlatformImaging();
    rng::seed(static_cast<std::uint32_t>(std::time(nullptr)));

    const Ports ports = SystemPorts();
    AppSettings settings;
    // Windows and boxes speak the language the settings name, read again
    // each time one opens; once the settings are gone, the user's own.
    struct LanguageFollowed {
        explicit LanguageFollowed(const int* setting) { FollowLanguageSetting(setting); }
        ~LanguageFollowed() { FollowLanguageSetting(nullptr); }
    } languageFollowed(&settings.language);
    Session session;
    session.programFolder = app_framework::ExeFolder();
    session.loadSettingsPath(*ports.fileSystem);
    ReadStartSettings(settings, session, ports);

    // Every copy makes the mutex, so that the copy started next can tell.
    SingleInstanceMutex mutex;
    // A second copy that must not run leaves before it has a window, and
    // writes nothing.
    if (!MayStartInstance(settings.singleInstance != 0, mutex.owned())) return 0;

    WallpaperChange change(settings, session, ports);
    rng::seed(static_cast<std::uint32_t>(std::time(nullptr)));

    TrayWindow tray(settings, session, ports, change);
    if (!tray.Create()) return 1;
    const std::string named = NamedFile();
    if (!named.empty() && !tray.OpenNamedFile(named)) {
        tray.Destroy();
        return 1;
    }
    if (settings.transparentIconText) ports.desktop->makeIconTextTransparent();
    return app_framework::RunMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The file dialogs and the shell's link and folder objects want the
    // thread in a single-threaded apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The settings sheet's spin and hotkey controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    int code = 1;
    try {
        code = runProgram();
    } catch (const std::exception& e) {
        ShowSystemText(SystemPorts(), e.what());
    } catch (...) {
        ShowMessage(SystemPorts(), UiText::UnknownException);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return code;
}
