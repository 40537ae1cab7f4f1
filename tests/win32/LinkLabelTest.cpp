// The link label: the command it falls back to for a web address, and the
// size it takes from its text, at the DPI it starts at and after a change.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "win32/services/LinkLabel.h"

namespace {

TEST(LinkLabel, WebHandlerCommandLineCutsAtTheFirstArgument) {
    const struct {
        const wchar_t* command;
        const wchar_t* expected;
    } cases[] = {
        {L"\"C:\\Web\\browse.exe\" -url \"%1\"", L"\"C:\\Web\\browse.exe\" -url  https://t.example/"},
        {L"C:\\Web\\browse.exe %1 -new", L"C:\\Web\\browse.exe  https://t.example/"},
        {L"C:\\Web\\browse.exe", L"C:\\Web\\browse.exe https://t.example/"},
        {L"x.exe \"%1\" %1", L"x.exe  https://t.example/"},
    };
    for (const auto& k : cases) EXPECT_EQ(k.expected, WebHandlerCommandLine(k.command, L"https://t.example/"));
}

// The label keeps its alignment: a centred one shrinks evenly from both
// sides, a right-aligned one keeps its right edge, a plain one its left.
TEST(LinkLabel, TakesTheSizeOfItsText) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, parent);
    const struct {
        DWORD align;
        const char* name;
    } cases[] = {{SS_LEFT, "left"}, {SS_CENTER, "centre"}, {SS_RIGHT, "right"}};
    for (const auto& k : cases) {
        HWND label = CreateWindowExW(0, L"STATIC", L"https://t.example/", WS_CHILD | WS_VISIBLE | k.align, 40, 30, 300,
                                     40, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, label);
        LinkLabel link;
        ASSERT_TRUE(link.Attach(label, L""));
        RECT r;
        GetWindowRect(label, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        const LONG width = r.right - r.left;
        EXPECT_GT(width, 20) << k.name;
        EXPECT_LT(width, 300) << k.name;
        EXPECT_EQ(30, r.top) << k.name;
        EXPECT_LT(r.bottom - r.top, 40) << k.name;
        if (k.align == SS_LEFT) {
            EXPECT_EQ(40, r.left) << k.name;
        } else if (k.align == SS_RIGHT) {
            EXPECT_EQ(340, r.right) << k.name;
        } else if (k.align == SS_CENTER) {
            EXPECT_LE(std::abs((r.left + r.right) - 380), 1) << k.name;
        }
        DestroyWindow(label);
    }
    DestroyWindow(parent);
}

// When a per-monitor aware dialog moves to another DPI, the system gives it
// a font of the new size and tells its children; the label takes the new
// size too, still underlined, and the room its text needs at that size.
TEST(LinkLabel, TakesTheParentsFontOfTheNewDpi) {
    const auto font = [](int height) {
        return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    };
    HFONT small = font(11);
    HFONT large = font(17);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, parent);
    HWND label = CreateWindowExW(0, L"STATIC", L"https://t.example/", WS_CHILD | WS_VISIBLE | SS_LEFT, 40, 30, 300, 40,
                                 parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, label);
    SendMessageW(parent, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
    {
        LinkLabel link;
        ASSERT_TRUE(link.Attach(label, L""));
        RECT before;
        GetWindowRect(label, &before);

        SendMessageW(parent, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
        SendMessageW(label, LinkLabel::kDpiChangedAfterParent, 0, 0);
        LOGFONTW face = {};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof face, &face));
        EXPECT_EQ(-17, face.lfHeight);
        EXPECT_TRUE(face.lfUnderline);
        RECT after;
        GetWindowRect(label, &after);
        EXPECT_GT(after.right - after.left, before.right - before.left);
        EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
    }
    DestroyWindow(label);
    DestroyWindow(parent);
    DeleteObject(small);
    DeleteObject(large);
}

}  // namespace
