// The image list page in a sheet of its own, over the fake file system: the
// banned pictures are listed with their mark, the lift button is enabled
// only while a banned picture is selected, and a click lifts the ban, writes
// the ban file and clears the mark.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Fakes.h"
#include "resource.h"
#include "win32/framework/PropertySheet.h"
#include "win32/settings_window/ImageListPage.h"

namespace {

const wchar_t kCaption[] = L"image list page test";

std::wstring cellText(HWND list, int row, int column) {
    wchar_t buffer[512] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void select(HWND list, int row) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

TEST(ImageListPage, BannedPicturesAreMarkedAndTheButtonLiftsTheSelectedOnesBan) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    FakeApp f;
    f.messages.words[UiText::BannedMark] = "banned";
    f.session.settingsPath = "C:\\cfg\\corvella.ini";
    f.session.wallpapers = {"C:\\p\\a.jpg", "C:\\p\\b.jpg", "C:\\p\\c.jpg"};
    f.session.startOrder(OrderKind::Ascending, -1);
    // Written by hand in another case than the list's: the system's
    // comparison is not installed here, ASCII letters fold all the same.
    f.fs.files["C:\\cfg\\banned.txt"] = "c:\\P\\A.JPG\r\nC:\\p\\c.jpg\r\n";
    ASSERT_TRUE(f.session.readBans(f.session.settingsPath, f.fs));

    SheetBase sheet(kCaption, 0);
    std::vector<int> changedTo;
    sheet.AddPage(std::make_unique<ImageListPage>(PageContext{f.settings, f.session, f.ports},
                                                  [&](int index) { changedTo.push_back(index); }));

    // What the page showed, read by a second thread while the sheet runs.
    struct Seen {
        int rows = -1;
        std::vector<std::wstring> marks;
        bool enabledOnBanned = false, enabledOnPlain = true, enabledAfterLift = true;
        std::wstring markAfterLift = L"unread";
        bool found = false;
    } seen;
    std::thread driver([&] {
        HWND window = nullptr, page = nullptr;
        for (int k = 0; k < 600 && !page; ++k) {
            window = FindWindowW(nullptr, kCaption);
            if (window) page = reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
            if (!page) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!page) return;
        seen.found = true;
        HWND list = GetDlgItem(page, IDC_IMAGE_LIST_FILES);
        HWND lift = GetDlgItem(page, IDC_IMAGE_LIST_LIFT_BAN);
        seen.rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < seen.rows; ++r) seen.marks.push_back(cellText(list, r, 1));
        select(list, 0);
        seen.enabledOnBanned = IsWindowEnabled(lift) != FALSE;
        select(list, 1);
        seen.enabledOnPlain = IsWindowEnabled(lift) != FALSE;
        select(list, 0);
        SendMessageW(lift, BM_CLICK, 0, 0);
        seen.markAfterLift = cellText(list, 0, 1);
        seen.enabledAfterLift = IsWindowEnabled(lift) != FALSE;
        PostMessageW(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    sheet.Run(nullptr);
    driver.join();

    ASSERT_TRUE(seen.found) << "the sheet's page never showed";
    EXPECT_EQ(3, seen.rows) << "banned pictures are listed too";
    EXPECT_EQ((std::vector<std::wstring>{L"banned", L"", L"banned"}), seen.marks);
    EXPECT_TRUE(seen.enabledOnBanned);
    EXPECT_FALSE(seen.enabledOnPlain);
    EXPECT_EQ(L"", seen.markAfterLift);
    EXPECT_FALSE(seen.enabledAfterLift);
    EXPECT_EQ("C:\\p\\c.jpg\r\n", f.fs.files["C:\\cfg\\banned.txt"]);
    EXPECT_FALSE(f.session.bans.contains("C:\\p\\a.jpg"));
    EXPECT_TRUE(changedTo.empty());
    EXPECT_TRUE(f.messages.shown.empty());
}

}  // namespace
