#pragma once
// A window of our own: the object is found again from its handle, and no
// exception leaves the window procedure into the system.

#include <windows.h>

#include "win32/framework/MessageTarget.h"

class Window : public MessageTarget {
public:
    Window() = default;
    ~Window() override;

    // Registers the class once per process; the window procedure is ours.
    static bool RegisterClassOnce(const wchar_t* className, HICON icon);

protected:
    // Creates the window; the object is attached before WM_NCCREATE is
    // handled, so every message reaches HandleMessage.
    bool Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, HWND parent);

    // The window's messages; the default is the system's handling.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // An exception escaped the handling of a message; what is its text, or
    // null for an exception that carries none. The default reports it in a
    // message box and goes on.
    virtual void OnUncaught(UINT message, const char* what);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnException(UINT message, const char* what) override;
};
