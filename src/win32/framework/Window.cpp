#include "win32/framework/Window.h"

Window::~Window() {
    // The window goes with its object; it is let go of first, so that its
    // last messages do not reach an object that is half gone.
    if (HWND window = hwnd()) {
        Detach();
        DestroyWindow(window);
    }
}

bool Window::RegisterClassOnce(const wchar_t* className, HICON icon) {
    WNDCLASSEXW wc = {};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

bool Window::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, HWND parent) {
    HWND h = CreateWindowExW(exStyle, className, title, style, 0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                             this);
    return h != nullptr && hwnd() == h;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd(), message, wParam, lParam);
}

void Window::OnUncaught(UINT message, const char* what) { ReportUncaught("window", message, what); }

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) { return HandleMessage(message, wParam, lParam); }

LRESULT Window::OnException(UINT message, const char* what) {
    OnUncaught(message, what);
    return 0;
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // CreateWindowExW was given the object as its creation parameter.
    Window* arriving =
        message == WM_NCCREATE ? static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams) : nullptr;
    LRESULT result = 0;
    if (Deliver(hwnd, message, wParam, lParam, GWLP_USERDATA, arriving, result)) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
