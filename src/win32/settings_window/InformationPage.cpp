#include "win32/settings_window/InformationPage.h"

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "corvella_version.h"
#include "resource.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/UiTexts.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "win32/services/ShellLink.h"

namespace {

const wchar_t kWebAddress[] = L"https://tessaly.example/corvella/";
const wchar_t kMailAddress[] = L"mailto:corvella@tessaly.example";

bool fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

InformationPage::InformationPage(const PageContext& context, HWND dialogOwner)
    : BoundPage(context, InformationPageTable(), dialogOwner) {}

BOOL InformationPage::OnInitDialog() {
    BoundPage::OnInitDialog();
    const std::string version = std::to_string(CORVELLA_VERSION_MAJOR) + "." + std::to_string(CORVELLA_VERSION_MINOR);
    SetDlgItemTextW(hwnd(), IDC_INFORMATION_VERSION, UiTextW(UiText::VersionLine, {version}).c_str());
    std::string shortcut;
    // If the shortcut's path cannot be found out, the box shows off.
    const bool on = StartupShortcutPath(shortcut) && fileExists(shortcut);
    CheckDlgButton(hwnd(), IDC_INFORMATION_START_WITH_WINDOWS, on ? BST_CHECKED : BST_UNCHECKED);
    web_.Attach(GetDlgItem(hwnd(), IDC_INFORMATION_WEB), kWebAddress);
    mail_.Attach(GetDlgItem(hwnd(), IDC_INFORMATION_MAIL), kMailAddress);
    return TRUE;
}

void InformationPage::OnCommand(int id, int code) {
    if (id == IDC_INFORMATION_START_WITH_WINDOWS && code == BN_CLICKED) SetModified(true);
    BoundPage::OnCommand(id, code);
}

bool InformationPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    HBRUSH brush = nullptr;
    HWND control = reinterpret_cast<HWND>(lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (!web_.ColourRequest(control, dc, brush) && !mail_.ColourRequest(control, dc, brush))
        return BoundPage::OnMessage(message, wParam, lParam, result);
    result = reinterpret_cast<INT_PTR>(brush);
    return true;
}

bool InformationPage::OnApply() {
    if (!BoundPage::OnApply()) return false;
    const Ports& ports = context_.ports;
    std::string folder, shortcut;
    // Without the start-up folder the shortcut would be made in, or deleted
    // from, some other folder.
    if (!StartupFolder(folder) || !StartupShortcutPath(shortcut)) {
        ShowMessage(ports, UiText::StartupFolderMissing);
        return true;
    }
    if (IsDlgButtonChecked(hwnd(), IDC_INFORMATION_START_WITH_WINDOWS) == BST_CHECKED) {
        ShellLink link;
        if (!link.SetProperties(StartupShortcutProperties(context_.session.programFolder)) || !link.SaveLink(shortcut))
            ShowMessage(ports, UiText::ShortcutNotCreated, {folder});
    } else if (!DeleteFileW(SystemPath(shortcut).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        // Reported, so that the box never says off while the shortcut stays.
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, UiText::FileNotDeleted, {shortcut, win});
    }
    return true;
}
