// Windows of our own on a real desktop: the main window's timer message and
// the desktop icon labels. These need a display, so they run inside
// tests/e2e/with_desktop.sh.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "win32/platform/Win32MainWindow.h"
#include "win32/platform/Win32Messages.h"
#include "win32/services/IconTransparency.h"

namespace {

LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

ATOM registerClass(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    return RegisterClassA(&wc);
}

TEST(MainWindowPort, PostsTheTimerMessageAndKnowsWhenTheWindowIsGone) {
    registerClass("CorvellaTestMain");
    HWND window = CreateWindowA("CorvellaTestMain", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
    ASSERT_NE(nullptr, window);
    Win32MainWindow port;
    EXPECT_FALSE(port.exists());
    port.attach(window, nullptr, nullptr, nullptr);
    EXPECT_TRUE(port.exists());
    port.postTimerMessage();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    DestroyWindow(window);
    EXPECT_FALSE(port.exists());
}

// The shell's desktop windows do not exist under Wine; the test makes windows
// of the same classes and names to stand for them.
TEST(IconTransparency, ClearsTheLabelBackgroundOfTheDesktopList) {
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    // Without the windows nothing happens.
    ASSERT_EQ(nullptr, FindWindowExA(nullptr, nullptr, "Progman", "Program Manager"));
    MakeIconTextTransparent();

    registerClass("Progman");
    registerClass("SHELLDLL_DefView");
    HWND progman = CreateWindowA("Progman", "Program Manager", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, progman);
    HWND view = CreateWindowA("SHELLDLL_DefView", "", WS_CHILD, 0, 0, 100, 100, progman, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_CHILD, 0, 0, 100, 100, view, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    ASSERT_NE(nullptr, list);
    SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, RGB(255, 255, 255));
    ASSERT_EQ(RGB(255, 255, 255), static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0)));

    MakeIconTextTransparent();
    EXPECT_EQ(CLR_NONE, static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0)));
    // A second call finds it done and only repaints.
    MakeIconTextTransparent();
    EXPECT_EQ(CLR_NONE, static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTBKCOLOR, 0, 0)));
    DestroyWindow(progman);
}

// What a user sees in the box: its caption and its text, read by a second
// thread that then presses OK, as the user would.
struct SeenBox {
    std::wstring caption, text;
};

void pressOkOnBox(SeenBox& seen) {
    for (int tries = 0; tries < 500; ++tries) {
        HWND box = FindWindowW(L"#32770", L"Corvella");
        if (box) {
            wchar_t buf[1024] = {};
            GetWindowTextW(box, buf, 1024);
            seen.caption = buf;
            // The box's text is its static control 0xFFFF.
            GetDlgItemTextW(box, 0xFFFF, buf, 1024);
            seen.text = buf;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return;
        }
        Sleep(20);
    }
}

TEST(MessageBoxPort, ShowsTheUtf8TextUnderTheApplicationTitle) {
    Win32Messages messages;
    SeenBox seen;
    std::thread presser(pressOkOnBox, std::ref(seen));
    messages.show("関数DoChangeで例外が発生しました\npath=C:\\a.jpg");
    presser.join();
    EXPECT_EQ(L"Corvella", seen.caption);
    EXPECT_EQ(L"関数DoChangeで例外が発生しました\npath=C:\\a.jpg", seen.text);
}

}  // namespace
