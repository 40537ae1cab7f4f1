#include "win32/settings_window/InformationPage.h"

#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"
#include "win32/services/ShellLink.h"

namespace {

const wchar_t kWebAddress[] = L"https://tessaly.example/corvella/";
const wchar_t kMailAddress[] = L"mailto:corvella@tessaly.example";

bool fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

InformationPage::InformationPage(const PageContext& context) : PropertyPage(IDD_PAGE_INFORMATION), context_(context) {}

BOOL InformationPage::OnInitDialog() {
    std::string shortcut;
    const bool on = StartupShortcutPath(shortcut) && fileExists(shortcut);
    CheckDlgButton(hwnd(), IDC_INFORMATION_START_WITH_WINDOWS, on ? BST_CHECKED : BST_UNCHECKED);
    web_.Attach(GetDlgItem(hwnd(), IDC_INFORMATION_WEB), kWebAddress);
    mail_.Attach(GetDlgItem(hwnd(), IDC_INFORMATION_MAIL), kMailAddress);
    return TRUE;
}

void InformationPage::OnCommand(int id, int code) {
    if (id == IDC_INFORMATION_START_WITH_WINDOWS && code == BN_CLICKED) SetModified(true);
}

bool InformationPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    HBRUSH brush = nullptr;
    HWND control = reinterpret_cast<HWND>(lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (!web_.ColourRequest(control, dc, brush) && !mail_.ColourRequest(control, dc, brush)) return false;
    result = reinterpret_cast<INT_PTR>(brush);
    return true;
}

bool InformationPage::OnApply() {
    const Ports& ports = context_.ports;
    std::string folder, shortcut;
    // Without the start-up folder the shortcut would be made in, or deleted
    // from, some other folder.
    if (!StartupFolder(folder) || !StartupShortcutPath(shortcut)) {
        ShowMessage(ports, "スタートアップフォルダが見つからないため、corvel.lnkを作成・削除できませんでした。");
        return true;
    }
    if (IsDlgButtonChecked(hwnd(), IDC_INFORMATION_START_WITH_WINDOWS) == BST_CHECKED) {
        ShellLink link;
        if (!link.SetProperties(StartupShortcutProperties(context_.session.programFolder)) || !link.SaveLink(shortcut))
            ShowMessage(ports, "%s\\corvel.lnkの作成に失敗しました", DisplayText(ports, folder).c_str());
    } else if (!DeleteFileA(shortcut.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        // Reported, so that the box never says off while the shortcut stays.
        const std::string win = GetLastErrorText(ports);
        ShowMessage(ports, "%sを削除できませんでした。\n%s", DisplayText(ports, shortcut).c_str(), win.c_str());
    }
    return true;
}
