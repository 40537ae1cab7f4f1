#pragma once
// The controls of a dialog or settings page as the binding tables reach them:
// texts are UTF-8, messages and browse dialogs belong to the dialog.

#include <windows.h>

#include "core/settings_window/PageBinding.h"

class DialogControls : public ControlSurface {
public:
    // folderOwner owns the folder browser; the file dialogs belong to the
    // dialog itself.
    explicit DialogControls(HWND folderOwner = nullptr) : folderOwner_(folderOwner) {}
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

private:
    HWND dialog_ = nullptr;
    HWND folderOwner_;
};
