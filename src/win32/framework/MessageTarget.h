#pragma once
// The object behind a window of ours, and what every window procedure of ours
// does around it: the object is attached to its window at the first message
// the procedure can tell it from, every message is delivered to it with no
// exception leaving for the system, and at the last message it lets go of the
// handle. Windows, dialogs and property pages differ only in where the object
// comes from, where the window keeps it, and what a failure answers.

#include <windows.h>

class MessageTarget {
public:
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // The window while the object is attached to it, else none.
    HWND hwnd() const { return hwnd_; }

protected:
    MessageTarget() = default;
    // Lets go of a window that outlives the object, so that the window
    // cannot call into freed memory.
    virtual ~MessageTarget();

    // The body of a window procedure. `arriving` is the object that the
    // message attaching it names (WM_NCCREATE, WM_INITDIALOG), null for any
    // other message; `slot` is where the window keeps it (GWLP_USERDATA for
    // a window of our class, DWLP_USER for a dialog). False, with `result`
    // untouched, when no object is attached (messages before the first one),
    // so the caller gives the system's own answer.
    static bool Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int slot, MessageTarget* arriving,
                        LRESULT& result);

    // Clears the window's pointer to the object and forgets the handle,
    // without a final message: for an object that goes before its window.
    void Detach();

    // The last message the window gets; the handle is no longer valid after.
    virtual void OnFinalMessage() {}

private:
    // The handling of one message, and its answer to the system.
    virtual LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The handling of the message threw; `what` is the exception's text, or
    // null when it was not a standard exception. Returns the answer to the
    // system. An exception from here is swallowed with an answer of 0.
    virtual LRESULT OnException(UINT message, const char* what) = 0;

    LRESULT Failed(UINT message, const char* what);

    HWND hwnd_ = nullptr;
    int slot_ = 0;
};

// The report of an exception that the handling of a message let escape, in a
// message box: "error in KIND message N", with the exception's text on a
// second line when it has one. Never throws: a report that fails is dropped.
void ReportUncaught(const char* kind, UINT message, const char* what);
