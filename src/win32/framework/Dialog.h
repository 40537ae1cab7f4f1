#pragma once
// A modal dialog on a template of the program's resources. The object is
// attached when the dialog is made, and no exception leaves the dialog
// procedure into the system: a dialog whose handling throws is reported and
// ended with -1.

#include <windows.h>

#include "win32/framework/MessageTarget.h"

class Dialog : public MessageTarget {
public:
    explicit Dialog(int templateId) : templateId_(templateId) {}

    // Shows the dialog and returns the value it was ended with, or -1 when
    // it could not be made.
    INT_PTR DoModal(HWND parent);

protected:
    void EndDialog(INT_PTR result);
    // WM_INITDIALOG; true lets the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // WM_COMMAND: a button click, a control's notification, or Enter and
    // Escape as IDOK and IDCANCEL.
    virtual void OnCommand(int id, int code) { (void)id, (void)code; }
    // Any other message; return true when it was handled (with the result
    // stored in the dialog's DWLP_MSGRESULT where the message has one).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        (void)message, (void)wParam, (void)lParam;
        return false;
    }
    // WM_DESTROY, after which the handle goes.
    virtual void OnDestroy() {}

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnException(UINT message, const char* what) override;

    int templateId_;
};
