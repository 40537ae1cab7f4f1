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
    return CodePageFromWide(buf.data(), CP_ACP);
}

void DialogControls::setText(int id, const std::string& text) {
    SetDlgItemTextW(dialog_, id, WideFromAnsi(text).c_str());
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
    // Every extension the scan takes, from its table.
    std::wstring imagePattern;
    for (char c : ImageFilePattern()) imagePattern += static_cast<wchar_t>(c);
    const std::wstring imageFilter = FileFilter({{UiText::PictureFilesKind, imagePattern}, {UiText::AllFilesKind, L"*.*"}});
    const std::wstring programFilter =
        FileFilter({{UiText::ProgramFilesKind, L"*.exe;*.com;*.bat;*.pif"}, {UiText::AllFilesKind, L"*.*"}});
    const std::wstring soundFilter = FileFilter({{UiText::WaveFilesKind, L"*.wav"}, {UiText::AllFilesKind, L"*.*"}});
    switch (kind) {
        case FileKind::Image:
            options.filter = imageFilter.c_str();
            break;
        case FileKind::Program:
            options.filter = programFilter.c_str();
            options.defaultExtension = L"exe";
            options.flags |= OFN_FILEMUSTEXIST;
            break;
        case FileKind::Sound:
            options.filter = soundFilter.c_str();
            options.defaultExtension = L"wav";
            options.flags |= OFN_FILEMUSTEXIST;
            break;
    }
    return ChooseFile(options, path);
}
