#include "win32/services/FileDialog.h"
#include "win32/settings_window/DialogControls.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "core/catalogue/ImageFormat.h"
#include "core/services/ShowMessage.h"
#include "win32/platform/Win32Messages.h"
#include "win32/platform/Win32Text.h"
#include "win32/services/FolderPicker.h"
#include "win32/platform/UiTexts.h"

bool DialogControls::checked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

void DialogControls::setChecked(int id, bool on) { CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED); }

std::string DialogControls::text(int id) {
    HWND control = GetDlgItem(dialog_, id);
    const int n = control ? GetWindowTextLengthW(control) : 0;
    if (n <= 0) return std::string();
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    GetWindowTextW(control, buf.data(), n + 1);
    return Utf8FromWide(buf.data());
}

void DialogControls::setText(int id, const std::string& text) {
    SetDlgItemTextW(dialog_, id, WideFromUtf8(text).c_str());
}

void DialogControls::enable(int id, bool on) {
    if (HWND control = GetDlgItem(dialog_, id)) EnableWindow(control, on);
}

void DialogControls::setSpinRange(int id, int min, int max) {
    SendDlgItemMessageW(dialog_, id, UDM_SETRANGE32, min, max);
}

unsigned DialogControls::hotKey(int id) {
    return static_cast<unsigned>(SendDlgItemMessageW(dialog_, id, HKM_GETHOTKEY, 0, 0)) & 0xFFFFu;
}

void DialogControls::setHotKey(int id, unsigned word) { SendDlgItemMessageW(dialog_, id, HKM_SETHOTKEY, word, 0); }

void DialogControls::rangeMessage(int id, int min, int max) {
    ShowMessage(MessageBoxPorts(), UiText::WholeNumberRange, {std::to_string(min), std::to_string(max)});
    if (HWND control = GetDlgItem(dialog_, id)) {
        SetFocus(control);
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool DialogControls::browseFolder(std::string& path) {
    FolderBrowser browser(UiTextW(UiText::SelectFolder), "", folderOwner_);
    if (!browser.Browse()) return false;
    path = browser.result;
    return true;
}

bool DialogControls::browseFile(FileKind kind, std::string& path) {
    FileDialogOptions options;
    options.owner = dialog_;
    options.flags = OFN_HIDEREADONLY;
    std::pair<UiText, std::wstring> kindOfFile;
    switch (kind) {
        case FileKind::Image:
            // Every extension the scan takes, from its table.
            kindOfFile.first = UiText::PictureFilesKind;
            for (char c : ImageFilePattern()) kindOfFile.second += static_cast<wchar_t>(c);
            break;
        case FileKind::Program:
            kindOfFile = {UiText::ProgramFilesKind, L"*.exe;*.com;*.bat;*.pif"};
            options.defaultExtension = L"exe";
            options.flags |= OFN_FILEMUSTEXIST;
            break;
        case FileKind::Sound:
            kindOfFile = {UiText::WaveFilesKind, L"*.wav"};
            options.defaultExtension = L"wav";
            options.flags |= OFN_FILEMUSTEXIST;
            break;
    }
    const std::wstring filter = FileFilter({kindOfFile, {UiText::AllFilesKind, L"*.*"}});
    options.filter = filter.c_str();
    return ChooseFile(options, path);
}
