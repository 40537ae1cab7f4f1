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

namespace {

// A setting's colour is red * 65536 + green * 256 + blue; a COLORREF keeps
// red in its low byte.
COLORREF ColourRef(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
unsigned StoredColour(COLORREF colour) {
    return (static_cast<unsigned>(GetRValue(colour)) << 16) | (static_cast<unsigned>(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

// The colour dialog's sixteen colours of the user's own, kept while the
// program runs, as the system's own programs keep them.
COLORREF g_customColours[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

}  // namespace

DialogControls::~DialogControls() {
    for (auto& entry : swatches_)
        if (entry.second.brush) DeleteObject(entry.second.brush);
}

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
    // The low byte is the virtual key and the next one the modifier flags: Ctrl+A arrives as
    // 0x0241.
    return static_cast<unsigned>(SendDlgItemMessageW(dialog_, id, HKM_GETHOTKEY, 0, 0)) & 0xFFFFu;
}

void DialogControls::setHotKey(int id, unsigned word) { SendDlgItemMessageW(dialog_, id, HKM_SETHOTKEY, word, 0); }

void DialogControls::rangeMessage(int id, int min, int max) {
    ShowMessage(MessageBoxPorts(), UiText::WholeNumberRange, {std::to_string(min), std::to_string(max)});
    if (HWND control = GetDlgItem(dialog_, id)) {
        SetFocus(control);
        // From 0 to -1 selects the whole text, so the next typing replaces the rejected value.
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool DialogControls::browseFolder(std::string& path) {
    FolderBrowser browser(UiTextW(UiText::SelectFolder), "", folderOwner_);
    // A cancelled browse leaves the caller's path as it was.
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
            // Characters are widened one by one without a code page, which is right only while the
            // pattern is plain ASCII.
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
    // The filter text is a named local so that the pointer stays good until ChooseFile has
    // returned.
    options.filter = filter.c_str();
    return ChooseFile(options, path);
}

unsigned DialogControls::colour(int id) {
    const auto found = swatches_.find(id);
    return found == swatches_.end() ? 0 : found->second.rgb;
}

void DialogControls::setColour(int id, unsigned rgb) {
    Swatch& swatch = swatches_[id];
    HBRUSH brush = CreateSolidBrush(ColourRef(rgb));
    // Without a new brush the swatch keeps showing the old colour, but the
    // colour itself is kept and stored all the same.
    if (brush) {
        if (swatch.brush) DeleteObject(swatch.brush);
        swatch.brush = brush;
    }
    swatch.rgb = rgb;
    if (HWND control = GetDlgItem(dialog_, id)) InvalidateRect(control, nullptr, TRUE);
}

bool DialogControls::chooseColour(unsigned& rgb) {
    CHOOSECOLORW choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog_;
    choice.rgbResult = ColourRef(rgb);
    choice.lpCustColors = g_customColours;
    // Opened whole, with the numbers of red, green and blue to type in.
    choice.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&choice)) return false;
    rgb = StoredColour(choice.rgbResult);
    return true;
}

HBRUSH DialogControls::swatchBrush(HWND control) const {
    const auto found = swatches_.find(GetDlgCtrlID(control));
    if (found == swatches_.end() || GetDlgItem(dialog_, found->first) != control) return nullptr;
    return found->second.brush;
}
