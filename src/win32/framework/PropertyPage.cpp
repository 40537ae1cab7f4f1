/*
 * Builds a property sheet page from a dialog template and turns the sheet's messages into virtual
 * calls. Create puts the object's address in the page description; Procedure reads it back at
 * WM_INITDIALOG and passes each message to Deliver, which calls Dispatch. Applies and resets are
 * also noted in the SheetBase given to Create, which must therefore outlive the page's window.
 */
#include "win32/framework/PropertyPage.h"

#include "win32/framework/PropertySheet.h"
#include "win32/platform/ResourceLanguage.h"

HPROPSHEETPAGE PropertyPage::Create(SheetBase& sheet) {
    sheet_ = &sheet;
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof page;
    page.hInstance = GetModuleHandleW(nullptr);
    // The page's template in the interface's language; a page that has none
    // cannot be made.
    page.pResource = DialogTemplate(static_cast<UINT>(templateId_));
    if (!page.pResource) return nullptr;
    // Makes the system take the template from memory through pResource instead of looking up a
    // resource by name.
    page.dwFlags = PSP_DLGINDIRECT;
    page.pfnDlgProc = Procedure;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return CreatePropertySheetPageW(&page);
}

void PropertyPage::SetModified(bool modified) {
    // Before WM_INITDIALOG has attached the object there is no handle, and the call does nothing.
    HWND sheet = hwnd() ? GetParent(hwnd()) : nullptr;
    if (!sheet) return;
    SendMessageW(sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd()), 0);
}

INT_PTR CALLBACK PropertyPage::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system passes its copy of the page's description, whose lParam
    // names the object.
    PropertyPage* arriving =
        message == WM_INITDIALOG ? reinterpret_cast<PropertyPage*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam)
                                 : nullptr;
    // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no object and keep this
    // FALSE, which leaves them to the system.
    LRESULT result = FALSE;
    return Deliver(hwnd, message, wParam, lParam, DWLP_USER, arriving, result) ? result : FALSE;
}

LRESULT PropertyPage::OnException(UINT message, const char* what) {
    ReportUncaught("settings page", message, what);
    return FALSE;
}

LRESULT PropertyPage::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog();
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return FALSE;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            LONG_PTR answer;
            switch (header->code) {
                // The sense is inverted: TRUE tells the sheet to keep the page active.
                case PSN_KILLACTIVE: answer = OnKillActive() ? FALSE : TRUE; break;
                case PSN_APPLY: {
                    const bool stored = OnApply();
                    if (sheet_) sheet_->NoteApply(stored);
                    answer = stored ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
                    break;
                }
                case PSN_RESET:
                    // Noted first, so the cancel is recorded even if OnReset throws.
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
                    // OnMessage gets the notification next, and its result is the procedure's
                    // return value, not DWLP_MSGRESULT.
                    INT_PTR handled = FALSE;
                    return OnMessage(message, wParam, lParam, handled) ? handled : FALSE;
                }
            }
            // The sheet reads its answer from here; the TRUE returned below only says that there
            // is one.
            SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, answer);
            return TRUE;
        }
        default: {
            INT_PTR result = FALSE;
            return OnMessage(message, wParam, lParam, result) ? result : FALSE;
        }
    }
}
