#include "win32/services/FileDialog.h"
#include "win32/settings_window/BoundPage.h"

#include <commdlg.h>

#include <vector>

#include "core/ports/SystemPorts.h"
#include "core/services/ShowMessage.h"
#include "win32/platform/Win32Text.h"
#include "win32/services/FolderPicker.h"

BoundPage::BoundPage(int templateId, CPictoraApp& app, PageTable table, HWND dialogOwner)
    : PropertyPage(templateId), app_(app), table_(std::move(table)), dialogOwner_(dialogOwner) {}

BOOL BoundPage::OnInitDialog() {
    loading_ = true;
    LoadPage(table_, app_, *this);
    loading_ = false;
    return TRUE;
}

bool BoundPage::OnKillActive() { return ValidatePage(table_, *this); }

bool BoundPage::OnApply() { return StorePage(table_, app_, *this); }

void BoundPage::OnCommand(int id, int code) {
    if (loading_ || (code != BN_CLICKED && code != EN_CHANGE)) return;
    if (::OnControl(table_, *this, id).modified) SetModified(true);
}

bool BoundPage::checked(int id) { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }

void BoundPage::setChecked(int id, bool on) { CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); }

std::string BoundPage::text(int id) {
    HWND control = GetDlgItem(hwnd(), id);
    const int n = control ? GetWindowTextLengthW(control) : 0;
    if (n <= 0) return std::string();
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    GetWindowTextW(control, buf.data(), n + 1);
    return CodePageFromWide(buf.data(), CP_ACP);
}

void BoundPage::setText(int id, const std::string& text) { SetDlgItemTextW(hwnd(), id, WideFromAnsi(text).c_str()); }

void BoundPage::enable(int id, bool on) {
    if (HWND control = GetDlgItem(hwnd(), id)) EnableWindow(control, on);
}

void BoundPage::setSpinRange(int id, int min, int max) { SendDlgItemMessageW(hwnd(), id, UDM_SETRANGE32, min, max); }

unsigned BoundPage::hotKey(int id) {
    return static_cast<unsigned>(SendDlgItemMessageW(hwnd(), id, HKM_GETHOTKEY, 0, 0)) & 0xFFFFu;
}

void BoundPage::setHotKey(int id, unsigned word) { SendDlgItemMessageW(hwnd(), id, HKM_SETHOTKEY, word, 0); }

void BoundPage::rangeMessage(int id, int min, int max) {
    ShowMessage(SystemPorts(), "%d から %d までの整数を入力してください。", min, max);
    if (HWND control = GetDlgItem(hwnd(), id)) {
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool BoundPage::browseFolder(std::string& path) {
    FolderBrowser browser(L"フォルダを選択してください", "", dialogOwner_);
    if (!browser.Browse()) return false;
    path = browser.result;
    return true;
}

bool BoundPage::browseImageFile(std::string& path) {
    FileDialogOptions options;
    options.owner = hwnd();
    options.filter =
        L"Graphic files\0*.tif;*.tiff;*.ttf;*.bmp;*.jpeg;*.jpg;*.ico;*.emf;*.pcx;*.png;*.wbmp;*.targa;*.tga;*.wmf\0"
        L"All files (*.*)\0*.*\0";
    options.flags = OFN_HIDEREADONLY;
    return ChooseFile(options, path);
}
