// The folder pickers' two pieces that stand between the shell's answer and a
// source path: the item's path in UTF-8, and the browser's
// callback, which may only read an item where the dialog passes one.

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "win32/platform/Win32Text.h"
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

TEST(FolderPathOfItem, GivesFileSystemFoldersInAnyScript) {
    const TempFolder scratch("corvella-picker");
    const std::wstring base = withoutSeparator(scratch);
    // Plain ASCII; a Thai letter, which neither the Western nor the Japanese
    // code page spells; and a character outside the BMP.
    for (const std::wstring name : {L"plain", L"ก", L"emoji😀"}) {
        const std::wstring folder = base + L"\\" + name;
        SCOPED_TRACE(Utf8FromWide(folder));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        std::string path = "unchanged";
        ItemOf item(folder);
        ASSERT_NE(nullptr, item.p);
        ASSERT_TRUE(FolderPathOfItem(item.p, path));
        EXPECT_EQ(0, lstrcmpiW(folder.c_str(), WideFromUtf8(path).c_str())) << path;
    }

    std::string path = "unchanged";
    EXPECT_FALSE(FolderPathOfItem(nullptr, path));
    EXPECT_EQ("unchanged", path);

    // The computer itself has no path of the file system.
    LPITEMIDLIST drives = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)));
    EXPECT_FALSE(FolderPathOfItem(drives, path));
    EXPECT_EQ("unchanged", path);
    CoTaskMemFree(drives);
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
