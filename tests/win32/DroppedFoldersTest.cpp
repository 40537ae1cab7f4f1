// Folders dropped onto the folder list page, from a drop block built here as
// the shell builds one: folders are added at the top in the order of the
// drop, files and missing paths are not, and a path of any length or script
// is taken whole, never cut to a folder that exists.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/catalogue/PathListModel.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Text.h"
#include "win32/settings_window/FolderListPage.h"

namespace {

// A DROPFILES block with UTF-16 paths, as the shell makes one, each ended by
// a NUL, the list by another.
HDROP dropOf(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& p : paths) names += WideFromUtf8(p) + L'\0';
    names += L'\0';
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

struct DropRig : testing::Test {
    // Two folders and a file in a folder of the test's own, removed with it.
    TempFolder scratch{"corvella-drop"};
    std::string root = scratch.path().substr(0, scratch.path().size() - 1);
    // Names no ANSI code page spells whole: Cyrillic, Korean and an emoji.
    const std::string kFar = u8"\\Москва 한 😀";
    std::string deepFolder;
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(root + "\\X").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(root + "\\Y").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(root + kFar).c_str(), nullptr));
        // A folder deeper than MAX_PATH, made step by step in the long form.
        std::string deep = root;
        for (int i = 0; i < 6; ++i) {
            deep += "\\" + std::string(50, static_cast<char>('a' + i));
            ASSERT_TRUE(CreateDirectoryW(SystemPath(deep).c_str(), nullptr)) << deep.size();
        }
        deepFolder = deep;
        HANDLE file = CreateFileW(WideFromUtf8(root + "\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                                  nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
};

TEST_F(DropRig, FoldersGoOnTopInDropOrderAndNothingElseDoes) {
    // A folder reached through "\." steps past the plain limit.
    std::string tooLong = root + "\\X";
    while (tooLong.size() < 300) tooLong += "\\.";

    struct Case {
        const char* what;
        std::vector<std::string> dropped;
        std::size_t added;
        std::vector<std::string> items;
    } cases[] = {
        {"two folders, the later one on top", {root + "\\X", root + "\\Y"}, 2, {root + "\\Y", root + "\\X", "old"}},
        {"a file and a missing path", {root + "\\file.txt", root + "\\missing"}, 0, {"old"}},
        {"a folder named in other scripts", {root + kFar}, 1, {root + kFar, "old"}},
        {"a folder whose path is over 300 characters", {deepFolder}, 1, {deepFolder, "old"}},
        // The long form resolves the "." steps as the system would.
        {"a path over 259 characters", {tooLong, root + "\\Y"}, 2, {root + "\\Y", tooLong, "old"}},
    };
    for (const Case& c : cases) {
        PathListModel model({"old"});
        HDROP drop = dropOf(c.dropped);
        EXPECT_EQ(c.added, AddDroppedFolders(drop, model)) << c.what;
        GlobalFree(drop);
        EXPECT_EQ(c.items, model.paths()) << c.what;
    }
}

}  // namespace
