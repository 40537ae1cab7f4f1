#pragma once
// A page of a property sheet on a template of the program's resources. The
// sheet's notifications become virtual functions, and no exception leaves
// the page's dialog procedure into the system: a page whose handling throws
// is reported and stays open.

#include <windows.h>
#include <commctrl.h>

#include "win32/framework/MessageTarget.h"

class SheetBase;

class PropertyPage : public MessageTarget {
public:
    explicit PropertyPage(int templateId) : templateId_(templateId) {}

    // The page's description for the sheet; the system makes its window the
    // first time its tab is selected.
    HPROPSHEETPAGE Create(SheetBase& sheet);

protected:
    // Enables the sheet's Apply button (or disables it again).
    void SetModified(bool modified);

    virtual BOOL OnInitDialog() { return TRUE; }
    // The user leaves the page (another tab, OK, Apply): false keeps them on
    // it, as for a value the page refuses.
    virtual bool OnKillActive() { return true; }
    // OK or Apply: false when the page could not store its values; the sheet
    // then stays open on this page.
    virtual bool OnApply() { return true; }
    // Cancel: the sheet ends without applying.
    virtual void OnReset() {}
    // A button click or an edit change of one of the page's controls.
    virtual void OnCommand(int id, int code) { (void)id, (void)code; }
    // A notification that is not the sheet's own; true when handled, with
    // the answer in result.
    virtual bool OnNotify(const NMHDR& header, LRESULT& result) {
        (void)header, (void)result;
        return false;
    }
    // Any other message; true when handled, with the dialog procedure's
    // answer in result.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnException(UINT message, const char* what) override;

    int templateId_;
    SheetBase* sheet_ = nullptr;
};
