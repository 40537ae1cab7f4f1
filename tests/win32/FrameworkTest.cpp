// The window framework's own promises: no exception leaves a window
// procedure, the object lets go of its handle with the last message, and a
// popup's items are greyed and checked by their rules before it opens.

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "win32/framework/CommandRouter.h"
#include "win32/framework/Window.h"

namespace {

class ThrowingWindow : public Window {
public:
    bool Make() {
        return RegisterClassOnce(L"CorvellaFrameworkTest", nullptr) &&
               Create(L"CorvellaFrameworkTest", L"", 0, 0, HWND_MESSAGE);
    }
    std::vector<std::pair<UINT, std::string>> uncaught;
    bool finalMessage = false;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) throw std::runtime_error("boom");
        if (message == WM_APP + 1) throw 42;
        if (message == WM_APP + 2) return 7;
        return Window::HandleMessage(message, wParam, lParam);
    }
    void OnUncaught(UINT message, const char* what) override {
        uncaught.emplace_back(message, what);
        // A report that fails in turn must not escape either.
        if (uncaught.size() == 2) throw std::runtime_error("the report failed");
    }
    void OnFinalMessage() override { finalMessage = true; }
};

TEST(Window, NoExceptionLeavesTheWindowProcedure) {
    ThrowingWindow window;
    ASSERT_TRUE(window.Make());
    HWND handle = window.hwnd();
    ASSERT_NE(nullptr, handle);

    EXPECT_EQ(0, SendMessageW(handle, WM_APP, 0, 0));
    EXPECT_EQ(0, SendMessageW(handle, WM_APP + 1, 0, 0));
    ASSERT_EQ(2u, window.uncaught.size());
    EXPECT_EQ(WM_APP, window.uncaught[0].first);
    EXPECT_EQ("boom", window.uncaught[0].second);
    EXPECT_EQ(WM_APP + 1u, window.uncaught[1].first);
    EXPECT_EQ("unknown exception", window.uncaught[1].second);
    // The window goes on answering.
    EXPECT_EQ(7, SendMessageW(handle, WM_APP + 2, 0, 0));

    DestroyWindow(handle);
    EXPECT_TRUE(window.finalMessage);
    EXPECT_EQ(nullptr, window.hwnd());
    EXPECT_FALSE(IsWindow(handle));
}

UINT stateOf(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }

TEST(CommandRouter, RulesGreyAndCheckThePopupsItemsBeforeItOpens) {
    CommandRouter router;
    int ran = 0;
    bool paused = true;
    router.add(100, [&] { ++ran; }, [&] { return CommandRouter::State{true, paused}; });
    router.add(101, [&] { ++ran; }, [] { return CommandRouter::State{false, false}; });
    router.add(102, [&] { ++ran; });
    router.add(103, nullptr);

    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING | MF_GRAYED, 100, L"inside");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 100, L"pause");
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 101, L"open");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 102, L"next");
    AppendMenuW(popup, MF_STRING, 103, L"no handler");
    AppendMenuW(popup, MF_STRING, 104, L"unknown");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"more");

    router.updatePopup(popup);
    EXPECT_EQ(UINT(MF_CHECKED), stateOf(popup, 100) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 101) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(0u, stateOf(popup, 102) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 103) & MF_GRAYED);
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 104) & MF_GRAYED);
    // A submenu is updated when it opens itself.
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(sub, 100) & MF_GRAYED);

    paused = false;
    router.updatePopup(popup);
    EXPECT_EQ(0u, stateOf(popup, 100) & (MF_GRAYED | MF_CHECKED));

    EXPECT_TRUE(router.route(100));
    EXPECT_TRUE(router.route(102));
    EXPECT_FALSE(router.route(103));
    EXPECT_FALSE(router.route(104));
    EXPECT_EQ(2, ran);
    DestroyMenu(popup);
}

}  // namespace
