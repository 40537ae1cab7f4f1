#include "win32/framework/PropertyPage.h"

#include <exception>

#include "core/ports/SystemPorts.h"
#include "core/services/ShowMessage.h"
#include "win32/framework/PropertySheet.h"

HPROPSHEETPAGE PropertyPage::Create(SheetBase& sheet) {
    sheet_ = &sheet;
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(templateId_);
    page.pfnDlgProc = Procedure;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return CreatePropertySheetPageW(&page);
}

void PropertyPage::SetModified(bool modified) {
    HWND sheet = hwnd_ ? GetParent(hwnd_) : nullptr;
    if (!sheet) return;
    SendMessageW(sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd_), 0);
}

INT_PTR CALLBACK PropertyPage::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PropertyPage* self = reinterpret_cast<PropertyPage*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // The system passes its copy of the page's description.
        self = reinterpret_cast<PropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return FALSE;
    INT_PTR result = FALSE;
    try {
        result = self->dispatch(message, wParam, lParam);
    } catch (const std::exception& e) {
        ShowMessage(SystemPorts(), "error in settings page message %u\n%s", message, e.what());
        result = FALSE;
    } catch (...) {
        ShowMessage(SystemPorts(), "error in settings page message %u", message);
        result = FALSE;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

INT_PTR PropertyPage::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return FALSE;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            LONG_PTR answer;
            switch (header->code) {
                case PSN_KILLACTIVE: answer = OnKillActive() ? FALSE : TRUE; break;
                case PSN_APPLY: {
                    const bool stored = OnApply();
                    if (sheet_) sheet_->NoteApply(stored);
                    answer = stored ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
                    break;
                }
                case PSN_RESET:
                    if (sheet_) sheet_->NoteReset();
                    OnReset();
                    answer = 0;
                    break;
                default: {
                    LRESULT result = 0;
                    if (OnNotify(*header, result)) {
                        answer = result;
                        break;
                    }
                    INT_PTR handled = FALSE;
                    return OnMessage(message, wParam, lParam, handled) ? handled : FALSE;
                }
            }
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
            return TRUE;
        }
        default: {
            INT_PTR result = FALSE;
            return OnMessage(message, wParam, lParam, result) ? result : FALSE;
        }
    }
}
