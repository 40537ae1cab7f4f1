#pragma once
// A settings page whose controls are bound to settings by a table: it loads
// them when the page is first shown, checks them when the user leaves it and
// stores them on OK or Apply.

#include "core/settings_window/PageBinding.h"
#include "win32/framework/PropertyPage.h"

class CPictoraApp;

class BoundPage : public PropertyPage, private ControlSurface {
public:
    // The owner is the window the page's browse dialogs belong to.
    BoundPage(int templateId, CPictoraApp& app, PageTable table, HWND dialogOwner);

protected:
    BOOL OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void OnCommand(int id, int code) override;

private:
    // ControlSurface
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
    bool browseImageFile(std::string& path) override;

    CPictoraApp& app_;
    PageTable table_;
    HWND dialogOwner_;
    // Filling the controls sends change notifications of their own, which
    // must not mark a page modified that the user has not touched.
    bool loading_ = false;
};
