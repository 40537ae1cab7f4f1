#include "win32/framework/Dialog.h"

#include <exception>

#include "core/ports/SystemPorts.h"
#include "core/services/ShowMessage.h"

INT_PTR Dialog::DoModal(HWND parent) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent, Procedure,
                           reinterpret_cast<LPARAM>(this));
}

void Dialog::EndDialog(INT_PTR result) {
    if (hwnd_) ::EndDialog(hwnd_, result);
}

INT_PTR CALLBACK Dialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    }
    if (!self) return FALSE;

    INT_PTR handled = FALSE;
    try {
        if (message == WM_INITDIALOG) {
            handled = self->OnInitDialog();
        } else if (message == WM_COMMAND) {
            self->OnCommand(LOWORD(wParam), HIWORD(wParam));
            handled = TRUE;
        } else if (message == WM_DESTROY) {
            self->OnDestroy();
        } else {
            handled = self->OnMessage(message, wParam, lParam) ? TRUE : FALSE;
        }
    } catch (const std::exception& e) {
        // A dialog that cannot go on is closed rather than left half-working.
        ShowMessage(SystemPorts(), "error in dialog message %u\n%s", message, e.what());
        ::EndDialog(hwnd, -1);
        handled = TRUE;
    } catch (...) {
        ShowMessage(SystemPorts(), "error in dialog message %u", message);
        ::EndDialog(hwnd, -1);
        handled = TRUE;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
    }
    return handled;
}
