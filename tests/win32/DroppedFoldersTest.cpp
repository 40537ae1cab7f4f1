// Folders dropped onto the folder list page, from a drop block built here as
// the shell builds one: folders are added at the top in the order of the
// drop, files and missing paths are not, and a path too long for the page's
// buffer is passed over instead of being cut to a folder that exists.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/catalogue/PathListModel.h"
#include "win32/settings_window/FolderListPage.h"

namespace {

// A DROPFILES block with ANSI paths, each ended by a NUL, the list by another.
HDROP dropOf(const std::vector<std::string>& paths) {
    std::string names;
    for (const std::string& p : paths) names += p + '\0';
    names += '\0';
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

struct DropRig : testing::Test {
    // Two folders and a file in a folder of the test's own, removed with it.
    TempFolder scratch{"corvella-drop"};
    std::string root = scratch.path().substr(0, scratch.path().size() - 1);
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryA((root + "\\X").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((root + "\\Y").c_str(), nullptr));
        HANDLE file = CreateFileA((root + "\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
};

TEST_F(DropRig, FoldersGoOnTopInDropOrderAndNothingElseDoes) {
    // Cut to the buffer's 259 bytes, this path would still name the folder X,
    // for every step after it is "\." and leaves it where it is.
    std::string tooLong = root + "\\X";
    while (tooLong.size() < 300) tooLong += "\\.";
    const DWORD cut = GetFileAttributesA(tooLong.substr(0, MAX_PATH - 1).c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, cut) << "the cut path should name X, or the case proves nothing";
    ASSERT_TRUE(cut & FILE_ATTRIBUTE_DIRECTORY);

    struct Case {
        const char* what;
        std::vector<std::string> dropped;
        std::size_t added;
        std::vector<std::string> items;
    } cases[] = {
        {"two folders, the later one on top", {root + "\\X", root + "\\Y"}, 2, {root + "\\Y", root + "\\X", "old"}},
        {"a file and a missing path", {root + "\\file.txt", root + "\\missing"}, 0, {"old"}},
        {"a path over 259 bytes", {tooLong, root + "\\Y"}, 1, {root + "\\Y", "old"}},
    };
    for (const Case& c : cases) {
        PathListModel model({"old"});
        HDROP drop = dropOf(c.dropped);
        EXPECT_EQ(c.added, AddDroppedFolders(drop, model)) << c.what;
        GlobalFree(drop);
        EXPECT_EQ(c.items, model.items()) << c.what;
    }
}

}  // namespace
