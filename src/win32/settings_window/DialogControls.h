#pragma once
// The controls of a dialog or settings page as the binding tables reach them:
// texts are UTF-8, messages and browse dialogs belong to the dialog.

#include <windows.h>

#include <map>

#include "core/settings_window/PageBinding.h"

class DialogControls : public ControlSurface {
public:
    // folderOwner owns the folder browser; the file dialogs belong to the
    // dialog itself.
    explicit DialogControls(HWND folderOwner = nullptr) : folderOwner_(folderOwner) {}
    ~DialogControls() override;
    DialogControls(const DialogControls&) = delete;
    DialogControls& operator=(const DialogControls&) = delete;
    // The dialog, once its window exists.
    void attach(HWND dialog) { dialog_ = dialog; }

    bool checked(int id) override;
    void setChecked(int id, bool on) override;
    std::string text(int id) override;
    void setText(int id, const std::string& text) override;
    void enable(int id, bool on) override;
    void setSpinRange(int id, int min, int max) override;
    unsigned hotKey(int id) override;
    void setHotKey(int id, unsigned word) override;
    void rangeMessage(int id, int min, int max) override;
    bool browseFolder(std::string& path) override;
    bool browseFile(FileKind kind, std::string& path) override;
    unsigned colour(int id) override;
    void setColour(int id, unsigned rgb) override;
    bool chooseColour(unsigned& rgb) override;

    // The dialog's answer to WM_CTLCOLORSTATIC: a swatch's brush, or null
    // for a control that is no swatch.
    HBRUSH swatchBrush(HWND control) const;

private:
    struct Swatch {
        unsigned rgb = 0;
        HBRUSH brush = nullptr;
    };
    HWND dialog_ = nullptr;
    HWND folderOwner_;
    std::map<int, Swatch> swatches_;
};
