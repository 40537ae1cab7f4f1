// The settings pages' list columns at the DPI the test runs at: their widths
// are given in pixels at 96 DPI and grow with the DPI as the lists around
// them do, or the columns would fill less of their list the higher the DPI.
// tests/CMakeLists.txt runs this at 96 and at 144 DPI.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "win32/settings_window/ListRows.h"

namespace {

TEST(ListColumns, GrowWithTheDpi) {
    const char* expected = std::getenv("CORVELLA_EXPECTED_DPI");
    ASSERT_NE(nullptr, expected) << "CORVELLA_EXPECTED_DPI is not set";
    const int dpi = std::atoi(expected);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 600, 300, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, view);
    const int widths[] = {160, 64};
    for (int column = 0; column < 2; ++column) AddListColumn(view, column, L"column", widths[column]);
    for (int column = 0; column < 2; ++column)
        EXPECT_EQ(widths[column] * dpi / 96, SendMessageW(view, LVM_GETCOLUMNWIDTH, column, 0)) << column;
    DestroyWindow(view);
}

}  // namespace
