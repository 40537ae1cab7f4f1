#include "win32/services/FileDialog.h"
#include "win32/shell/TrayWindow.h"

#include <commdlg.h>

#include <vector>

#include "core/services/ShowMessage.h"
#include "core/settings/Session.h"
#include "core/shell/ResidentShell.h"
#include "resource.h"
#include "win32/platform/DpiScale.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/UiTexts.h"
#include "win32/platform/Win32MainWindow.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Ports.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/SettingsSheet.h"
#include "win32/shell/ShellCommandMap.h"
#include "win32/viewer/WallpaperViewer.h"

const wchar_t TrayWindow::kClassName[] = L"CorvellaMainFrame";

TrayWindow::TrayWindow(AppSettings& settings, Session& session, const Ports& ports, WallpaperChange& change)
    : context_{settings, session, ports},
      timer_(settings, session, ports, change),
      timedChanges_(settings, session, ports, change),
      shell_(std::make_unique<ResidentShell>(settings, session, ports, change, timer_, timedChanges_, *this)) {
    // The shell decides what each command does and when it is enabled.
    for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
        const ShellCommand command = kMenuCommands[i].command;
        commands_.add(
            kMenuCommands[i].id, [this, command] { shell_->OnCommand(command); },
            [this, command] {
                const ResidentShell::CommandState s = shell_->UpdateCommand(command);
                return CommandRouter::State{s.enabled, s.checked};
            });
        // The items of its submenu when each monitor has its own picture.
        if (!ActsOnPicture(command)) continue;
        for (std::size_t picture = 0; picture < kPictureChoices; ++picture)
            commands_.add(
                PictureChoiceId(command, picture), [this, command, picture] { shell_->OnCommand(command, CommandSource::Menu, picture); },
                [this, command, picture] {
                    const ResidentShell::CommandState s = shell_->UpdatePictureChoice(command, picture);
                    return CommandRouter::State{s.enabled, s.checked};
                });
    }
}

TrayWindow::~TrayWindow() { detachPorts(); }

bool TrayWindow::Create() {
    if (!RegisterClassOnce(kClassName, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))))
        return false;
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // No style bit but the ones a plain top-level window needs: no caption,
    // border or menu, and never shown.
    return Window::Create(kClassName, UiTextW(UiText::ProgramName).c_str(), 0, WS_EX_TOOLWINDOW, nullptr);
}

bool TrayWindow::OpenNamedFile(const std::string& path) { return shell_->OpenNamedFile(path); }

void TrayWindow::Destroy() {
    if (hwnd()) DestroyWindow(hwnd());
}

bool TrayWindow::onCreate() {
    loadIconsForDpi(DpiOfWindow(hwnd()));
    // The sound of the start-up change is closed when it has finished too.
    SystemLauncher().setNotifyWindow(hwnd());
    if (!shell_->OnCreate()) return false;
    // From here on changes update the tooltip and post the next timer
    // message; the start-up change above did neither.
    SystemMainWindow().attach(hwnd(), &icon_, icons_.normal(), icons_.paused());
    attached_ = true;
    return true;
}

void TrayWindow::loadIconsForDpi(UINT dpi) {
    if (dpi == icons_.dpi()) return;
    TrayIcons::Pair previous;
    // Without new icons the old ones stay, a size off but still there.
    if (!icons_.load(dpi, previous)) return;
    if (attached_) SystemMainWindow().attach(hwnd(), &icon_, icons_.normal(), icons_.paused());
    if (icon_.added()) icon_.SetIcon(context_.session.paused ? icons_.paused() : icons_.normal(), true);
    // Only now does nothing show the old icons.
    TrayIcons::destroy(previous);
}

void TrayWindow::detachPorts() {
    SystemMainWindow().detach();
    attached_ = false;
    SystemLauncher().setNotifyWindow(nullptr);
}

void TrayWindow::onDestroy() {
    detachPorts();
    if (icon_.added()) icon_.Delete();
    PostQuitMessage(0);
}

LRESULT TrayWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return onCreate() ? 0 : -1;
        case WM_TIMER: shell_->OnTimer(); return 0;
        // A monitor plugged in or out, or a resolution changed.
        case WM_DISPLAYCHANGE: shell_->OnDisplayChange(); return 0;
        // The DPI of the window's monitor, and with it the size of small
        // icons, changed; the new DPI comes with the message.
        case kDpiChangedMessage: loadIconsForDpi(LOWORD(wParam)); return 0;
        // A change of the scaling reaches a window that is never shown as a
        // change of settings too.
        case WM_SETTINGCHANGE: loadIconsForDpi(DpiOfWindow(hwnd())); break;
        case kTrayMessage: {
            TrayClick click;
            if (TrayClickFromMessage(static_cast<UINT>(lParam), click)) shell_->OnTrayNotify(click);
            return 0;
        }
        case WM_HOTKEY: shell_->OnHotKey(static_cast<int>(wParam)); return 0;
        case MM_MCINOTIFY: SystemLauncher().soundFinished(static_cast<MCIDEVICEID>(lParam)); return 0;
        case WM_COMMAND:
            if (commands_.route(LOWORD(wParam))) return 0;
            break;
        case WM_INITMENUPOPUP: commands_.updatePopup(reinterpret_cast<HMENU>(wParam)); return 0;
        case WM_CLOSE:
            shell_->OnClose();
            DestroyWindow(hwnd());
            return 0;
        case WM_DESTROY: onDestroy(); return 0;
        case WM_QUERYENDSESSION: shell_->OnQueryEndSession(); return TRUE;
        case WM_ENDSESSION: shell_->OnEndSession(); return 0;
        default:
            if (message == taskbarCreated_ && taskbarCreated_ != 0) {
                // A restarted shell may come with another scaling.
                loadIconsForDpi(DpiOfWindow(hwnd()));
                shell_->OnTaskbarCreated();
                return 0;
            }
            break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

bool TrayWindow::registerHotKey(int slot, unsigned modifiers, unsigned key) {
    return RegisterHotKey(hwnd(), slot, modifiers, key) != FALSE;
}

void TrayWindow::unregisterHotKey(int slot) { UnregisterHotKey(hwnd(), slot); }

bool TrayWindow::addTrayIcon(bool paused, const std::string& tooltip) {
    icon_.Set(hwnd(), Win32MainWindow::kTrayIconId, kTrayMessage, paused ? icons_.paused() : icons_.normal(),
              WideFromUtf8(tooltip));
    return icon_.Add();
}

bool TrayWindow::restoreTrayIcon() {
    // The image follows the pause state, which may have changed meanwhile.
    icon_.SetIcon(context_.session.paused ? icons_.paused() : icons_.normal(), false);
    return icon_.Restore();
}

bool TrayWindow::startTimer() { return SetTimer(hwnd(), Win32MainWindow::kTimerId, 1000, nullptr) != 0; }

void TrayWindow::stopTimer() { KillTimer(hwnd(), Win32MainWindow::kTimerId); }

void TrayWindow::showTrayMenu() {
    POINT at;
    GetCursorPos(&at);
    HMENU menu = LoadMenuIn(IDR_TRAY_MENU);
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        AddPictureChoices(popup, shell_->PictureChoices());
        // Without the foreground the menu would not close when the user
        // clicks elsewhere.
        SetForegroundWindow(hwnd());
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
        PostMessageW(hwnd(), WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
}

void TrayWindow::viewWallpaper(bool giveForegroundBack) {
    WallpaperViewer viewer;
    if (giveForegroundBack) viewer.returnWindow = GetForegroundWindow();
    viewer.DoModal(hwnd());
}

bool TrayWindow::chooseFileToOpen(std::string& path) { return chooseSettingsFile(false, path); }
bool TrayWindow::chooseFileToSave(std::string& path) { return chooseSettingsFile(true, path); }

bool TrayWindow::chooseSettingsFile(bool save, std::string& path) {
    const std::wstring folder = WideFromUtf8(context_.session.programFolder);
    FileDialogOptions options;
    options.owner = hwnd();
    const std::wstring filter = save ? FileFilter({{UiText::SettingsFilesKind, L"*.ini"}})
                                     : FileFilter({{UiText::SettingsFilesKind, L"*.ini"}, {UiText::AllFilesKind, L"*.*"}});
    options.filter = filter.c_str();
    options.defaultExtension = L"ini";
    options.initialFolder = folder.c_str();
    options.flags = OFN_HIDEREADONLY | (save ? 0 : OFN_READONLY);
    options.save = save;
    return ChooseFile(options, path);
}

void TrayWindow::postClose() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

// The settings sheet: its three openers (the tray command, the about command
// and the hotkey) all come here.
int TrayWindow::openSheetCount() { return SettingsSheet::OpenCount(); }

void TrayWindow::bringSheetToFront() {
    if (SettingsSheet* sheet = SettingsSheet::OpenSheet())
        if (HWND window = sheet->hwnd()) SetForegroundWindow(window);
}

void TrayWindow::closeOpenSheet() {
    // Handled before this returns: the sheet ends as by Cancel.
    if (SettingsSheet* sheet = SettingsSheet::OpenSheet())
        if (HWND window = sheet->hwnd()) SendMessageW(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

bool TrayWindow::showSettingsSheet(SheetPage firstPage) {
    SettingsSheet sheet(
        context_, static_cast<int>(firstPage), hwnd(), [this] { shell_->ReregisterHotKeys(); },
        [this](int index) { shell_->ChangeToIndex(index); });
    return sheet.DoModal();
}
