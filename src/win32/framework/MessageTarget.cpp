/*
 * Routes window messages to the object whose address the window keeps in one of its long slots,
 * and turns exceptions into an answer. Deliver attaches or looks up the object and runs its
 * Dispatch; whatever that throws goes through Failed to OnException. WM_NCDESTROY is dispatched
 * like the rest, then the link is cut, and OnFinalMessage runs last.
 */
#include "win32/framework/MessageTarget.h"

#include <exception>

#include "core/services/ShowMessage.h"
#include "win32/platform/Win32Messages.h"

MessageTarget::~MessageTarget() {
    if (hwnd_) Detach();
}

void MessageTarget::Detach() {
    // With the slot at zero, later messages find no object and Deliver returns false.
    if (hwnd_) SetWindowLongPtrW(hwnd_, slot_, 0);
    hwnd_ = nullptr;
}

bool MessageTarget::Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int slot,
                            MessageTarget* arriving, LRESULT& result) {
    MessageTarget* self = arriving;
    if (self) {
        // Set before Dispatch, so that the handler of the attaching message can already use
        // hwnd().
        self->hwnd_ = hwnd;
        self->slot_ = slot;
        SetWindowLongPtrW(hwnd, slot, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(hwnd, slot));
    }
    if (!self) return false;

    try {
        result = self->Dispatch(message, wParam, lParam);
    } catch (const std::exception& e) {
        result = self->Failed(message, e.what());
    } catch (...) {
        result = self->Failed(message, nullptr);
    }
    if (message == WM_NCDESTROY) {
        self->Detach();
        // The object may end itself here, so it is not touched after.
        try {
            self->OnFinalMessage();
        } catch (const std::exception& e) {
            self->Failed(message, e.what());
        } catch (...) {
            self->Failed(message, nullptr);
        }
    }
    return true;
}

LRESULT MessageTarget::Failed(UINT message, const char* what) {
    try {
        return OnException(message, what);
    } catch (...) {
        return 0;
    }
}

void ReportUncaught(const char* kind, UINT message, const char* what) {
    try {
        // Building these strings can itself throw, so it happens inside the try.
        if (what)
            ShowMessage(MessageBoxPorts(), UiText::UnexpectedError, {kind, std::to_string(message), what});
        else
            ShowMessage(MessageBoxPorts(), UiText::UnexpectedErrorBare, {kind, std::to_string(message)});
    } catch (...) {
    }
}
