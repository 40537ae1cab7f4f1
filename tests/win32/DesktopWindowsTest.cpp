// Windows of our own on a real desktop: the main window's timer message, the
// desktop icon labels, the message box, and the end of a sound told to a
// window. These need a display, so they run inside
// tests/e2e/with_desktop.sh.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "win32/platform/Win32Launcher.h"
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
// thread that then presses OK, as the user would; and whether a window owns
// the box.
struct SeenBox {
    std::wstring caption, text;
    bool visible = false;
    HWND owner = nullptr;
};

void pressOkOnBox(SeenBox& seen) {
    for (int tries = 0; tries < 500; ++tries) {
        HWND box = FindWindowW(L"#32770", L"Corvella");
        // The box is looked at once it shows.
        if (box && IsWindowVisible(box)) {
            seen.visible = true;
            seen.owner = GetWindow(box, GW_OWNER);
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
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(L"Corvella", seen.caption);
    EXPECT_EQ(L"関数DoChangeで例外が発生しました\npath=C:\\a.jpg", seen.text);
    // Unowned, the box has a button on the taskbar.
    EXPECT_EQ(nullptr, seen.owner);
}

// Whether the multimedia service has the device open.
bool deviceOpen(MCIDEVICEID device) {
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_MODE;
    return mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) == 0;
}

// A tenth of a second of silence: 8-bit mono PCM at 8000 samples a second.
std::string silentWave() {
    const std::uint32_t samples = 800;
    std::string wave = "RIFF";
    auto put32 = [&wave](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wave += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&wave](std::uint16_t v) {
        wave += static_cast<char>(v & 0xFF);
        wave += static_cast<char>(v >> 8);
    };
    put32(36 + samples);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(8000);
    put32(8000);  // bytes a second
    put16(1);     // bytes a sample frame
    put16(8);     // bits a sample
    wave += "data";
    put32(samples);
    wave.append(samples, static_cast<char>(0x80));
    return wave;
}

// The launcher leaves a sound's device open while it plays and closes it
// when the window it names hears that the sound has finished; a notice of
// another device leaves it alone. Without a sound device the service still
// sends the notice, as a failure, so the device is closed either way.
TEST(LauncherPort, ClosesTheDeviceWhenItsSoundHasFinished) {
    registerClass("CorvellaTestSound");
    HWND window = CreateWindowA("CorvellaTestSound", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
    ASSERT_NE(nullptr, window);
    // The folder is made before the launcher, which closes a device it left
    // open when it goes, so that the sound file is free to be removed.
    const TempFolder folder("corvella-launcher");
    const std::string file = folder.file("sound.wav");
    std::ofstream(file, std::ios::binary) << silentWave();

    Win32Launcher launcher;
    launcher.setNotifyWindow(window);
    ASSERT_EQ("", launcher.playSound(file));
    MSG notice = {};
    bool heard = false;
    for (int tries = 0; tries < 500 && !heard; ++tries) {
        heard = PeekMessageA(&notice, window, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE) != FALSE;
        if (!heard) Sleep(20);
    }
    ASSERT_TRUE(heard) << "no MM_MCINOTIFY within ten seconds";
    EXPECT_TRUE(notice.wParam == MCI_NOTIFY_SUCCESSFUL || notice.wParam == MCI_NOTIFY_FAILURE) << notice.wParam;
    const MCIDEVICEID device = static_cast<MCIDEVICEID>(notice.lParam);
    ASSERT_NE(0u, device);
    EXPECT_TRUE(deviceOpen(device));

    launcher.soundFinished(device + 1);
    EXPECT_TRUE(deviceOpen(device));
    launcher.soundFinished(device);
    EXPECT_FALSE(deviceOpen(device));

    DestroyWindow(window);
}

}  // namespace
