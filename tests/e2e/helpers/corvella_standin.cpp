// A stand-in for the resident program, so that the driver can be tested
// before and apart from it: a hidden top-level window of the program's main
// class that writes every message the driver sends to a log file, one UTF-8
// line each, and on request shows what the program shows (a Yes/No message
// box, an open dialog, a full-screen window with and without a return
// window).
// The test copies it to corvel.exe, the name the driver looks for.
//
//   corvel.exe LOG_FILE

#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <string>

#include "resource.h"

namespace {

// Commands of the stand-in's own, beside the program's exit command.
const UINT kShowMessageBox = 1001;
const UINT kShowOpenDialog = 1002;
const UINT kShowFullScreen = 1003;
const UINT kShowFullScreenWithoutReturn = 1004;
const UINT kExit = ID_EXIT;

FILE* gLog = nullptr;
UINT gTaskbarCreated = 0;
HWND gReturnTo = nullptr;

std::string utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring wide(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
    out.resize(static_cast<std::size_t>(n > 0 ? n - 1 : 0));
    return out;
}

void log(const std::string& line) {
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

// Stands for the viewer: covers the screen, takes the foreground, and on a
// key or click closes and gives the foreground back, if asked to, to the
// window that had it.
LRESULT CALLBACK fullScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (gReturnTo) SetForegroundWindow(gReturnTo);
        log("fullscreen closed");
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void showFullScreen(bool handBack) {
    gReturnTo = handBack ? GetForegroundWindow() : nullptr;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"CorvellaStandinViewer", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    log(window ? "fullscreen shown" : "fullscreen failed");
}

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == gTaskbarCreated && gTaskbarCreated) {
        log("taskbarcreated");
        return 0;
    }
    switch (message) {
    case WM_USER + 37:
        log("tray " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    case WM_HOTKEY:
        log("hotkey " + std::to_string(wParam));
        return 0;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        log("command " + std::to_string(id));
        if (id == kShowMessageBox) {
            const int answer = MessageBoxW(window, wide(u8"ファイルリストを更新しますか？\n二行目").c_str(),
                                           L"Corvella", MB_YESNO | MB_ICONQUESTION);
            log("messagebox " + std::to_string(answer));
        } else if (id == kShowOpenDialog) {
            wchar_t file[MAX_PATH] = {};
            OPENFILENAMEW ofn = {};
            ofn.lStructSize = sizeof ofn;
            ofn.hwndOwner = window;
            ofn.lpstrFilter = L"All files (*.*)\0*.*\0";
            ofn.lpstrFile = file;
            ofn.nMaxFile = MAX_PATH;
            ofn.Flags = OFN_HIDEREADONLY;
            if (GetOpenFileNameW(&ofn))
                log("open " + utf8(file));
            else
                log("open cancelled");
        } else if (id == kShowFullScreen || id == kShowFullScreenWithoutReturn) {
            showFullScreen(id == kShowFullScreen);
        } else if (id == kExit) {
            DestroyWindow(window);
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    gLog = _wfopen(argv[1], L"ab");
    if (!gLog) return 1;
    gTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpfnWndProc = mainProc;
    wc.lpszClassName = L"CorvellaMainFrame";
    RegisterClassW(&wc);
    wc.lpfnWndProc = fullScreenProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"CorvellaStandinViewer";
    RegisterClassW(&wc);

    // A real top-level window that is never shown, as the program's is.
    HWND main = CreateWindowExW(0, L"CorvellaMainFrame", L"Corvella", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
    if (!main) return 1;
    log("started");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    log("exited");
    std::fclose(gLog);
    return 0;
}
