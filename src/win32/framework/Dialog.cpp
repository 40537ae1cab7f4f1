/*
 * Runs a modal dialog and turns its window messages into calls on a Dialog object. DoModal passes
 * the object along with the template, Procedure picks it up at WM_INITDIALOG and hands it to
 * Deliver, and Dispatch sorts messages into the On methods.
 */
#include "win32/framework/Dialog.h"

#include "win32/platform/ResourceLanguage.h"

INT_PTR Dialog::DoModal(HWND parent) {
    const DLGTEMPLATE* found = DialogTemplate(static_cast<UINT>(templateId_));
    // DialogBoxIndirectParamW also returns -1 when it fails, so callers see one value for both
    // failures.
    if (!found) return -1;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), found, parent, Procedure, reinterpret_cast<LPARAM>(this));
}

void Dialog::EndDialog(INT_PTR result) {
    if (hwnd()) ::EndDialog(hwnd(), result);
}

LRESULT Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_DESTROY: OnDestroy(); return FALSE;
        default: return OnMessage(message, wParam, lParam) ? TRUE : FALSE;
    }
}

LRESULT Dialog::OnException(UINT message, const char* what) {
    ReportUncaught("dialog", message, what);
    // A dialog that cannot go on is closed rather than left half-working.
    EndDialog(-1);
    return TRUE;
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // DialogBoxParamW hands the object to WM_INITDIALOG.
    Dialog* arriving = message == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lParam) : nullptr;
    LRESULT result = FALSE;
    // When Deliver returns false the answer is FALSE, which leaves the message to the system's own
    // dialog handling.
    return Deliver(hwnd, message, wParam, lParam, DWLP_USER, arriving, result) ? result : FALSE;
}
