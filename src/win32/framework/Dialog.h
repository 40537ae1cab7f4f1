#pragma once
// A modal dialog on a template of the program's resources. The object is
// attached when the dialog is made, and no exception leaves the dialog
// procedure into the system.

#include <windows.h>

class Dialog {
public:
    explicit Dialog(int templateId) : templateId_(templateId) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Shows the dialog and returns the value it was ended with, or -1 when
    // it could not be made.
    INT_PTR DoModal(HWND parent);
    HWND hwnd() const { return hwnd_; }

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
    int templateId_;
    HWND hwnd_ = nullptr;
};
