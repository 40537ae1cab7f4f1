// The folder pickers' two pieces that stand between the shell's answer and a
// source path: the item's path in the ANSI code page, and the browser's
// callback, which may only read an item where the dialog passes one.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "win32/services/FolderPicker.h"

namespace {

struct ItemOf {
    explicit ItemOf(const std::wstring& path) : p(ILCreateFromPathW(path.c_str())) {}
    ~ItemOf() {
        if (p) ILFree(p);
    }
    LPITEMIDLIST p;
};

// The folder, without the separator it ends in: the shell spells it so.
std::wstring withoutSeparator(const TempFolder& folder) {
    return folder.widePath().substr(0, folder.widePath().size() - 1);
}

bool ansiCanSpell(const std::wstring& text) {
    BOOL usedDefault = FALSE;
    char buf[64];
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, buf, sizeof buf, nullptr,
                                      &usedDefault);
    return n > 0 && !usedDefault;
}

TEST(FolderPathOfItem, GivesFileSystemFoldersAndRefusesWhatItCannotSpell) {
    const TempFolder scratch("corvella-picker");
    const std::wstring base = withoutSeparator(scratch);
    const std::wstring plain = base + L"\\plain";
    CreateDirectoryW(plain.c_str(), nullptr);

    std::string path = "unchanged";
    ItemOf plainItem(plain);
    ASSERT_NE(nullptr, plainItem.p);
    ASSERT_TRUE(FolderPathOfItem(plainItem.p, path));
    std::wstring back(path.begin(), path.end());
    EXPECT_EQ(0, lstrcmpiW(plain.c_str(), back.c_str())) << path;

    path = "unchanged";
    EXPECT_FALSE(FolderPathOfItem(nullptr, path));
    EXPECT_EQ("unchanged", path);

    // The computer itself has no path of the file system.
    LPITEMIDLIST drives = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)));
    EXPECT_FALSE(FolderPathOfItem(drives, path));
    EXPECT_EQ("unchanged", path);
    CoTaskMemFree(drives);

    // A Thai letter is in neither the Western nor the Japanese code page.
    const std::wstring foreign = base + L"\\\u0e01";
    if (ansiCanSpell(L"\u0e01")) GTEST_SKIP() << "this code page spells the test's foreign letter";
    ASSERT_TRUE(CreateDirectoryW(foreign.c_str(), nullptr));
    ItemOf foreignItem(foreign);
    ASSERT_NE(nullptr, foreignItem.p);
    EXPECT_FALSE(FolderPathOfItem(foreignItem.p, path));
    EXPECT_EQ("unchanged", path);
}

// A window that keeps the status texts the callback sets on it.
std::vector<std::wstring> gStatus;

LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BFFM_SETSTATUSTEXTW) {
        gStatus.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(FolderBrowser, CallbackReadsAnItemOnlyFromASelectionChange) {
    WNDCLASSW cls = {};
    cls.lpfnWndProc = recordingProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"CorvellaPickerRecorder";
    RegisterClassW(&cls);
    HWND hwnd = CreateWindowW(cls.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance,
                              nullptr);
    ASSERT_NE(nullptr, hwnd);
    gStatus.clear();

    const TempFolder scratch("corvella-picker");
    const std::wstring folder = withoutSeparator(scratch);
    ItemOf item(folder);
    ASSERT_NE(nullptr, item.p);
    EXPECT_EQ(0, FolderBrowser::Callback(hwnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item.p), 0));
    ASSERT_EQ(1u, gStatus.size());
    EXPECT_EQ(0, lstrcmpiW(folder.c_str(), gStatus[0].c_str()));

    // These carry a text and an interface: read as an item list they would
    // be walked as one.
    wchar_t typed[] = L"\xffff\xffff\xffff\xffff not a folder";
    EXPECT_EQ(0, FolderBrowser::Callback(hwnd, BFFM_VALIDATEFAILEDW, reinterpret_cast<LPARAM>(typed), 0));
    EXPECT_EQ(0, FolderBrowser::Callback(hwnd, BFFM_IUNKNOWN, reinterpret_cast<LPARAM>(typed), 0));
    EXPECT_EQ(0, FolderBrowser::Callback(hwnd, BFFM_SELCHANGED, 0, 0));
    EXPECT_EQ(1u, gStatus.size());

    DestroyWindow(hwnd);
}

}  // namespace
