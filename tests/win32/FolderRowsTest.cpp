// The folder list page's rows and its hand-over of the sources, with the
// program's own resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/PathListModel.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/settings_window/FolderListPage.h"

namespace {

// A source with its subfolders shows its mark after the path, in the
// interface's language; the page hands the sources back as it got them.
TEST(FolderRows, MarkFollowsThePathInEitherLanguageAndSourcesGoBackWhole) {
    const std::vector<WallpaperSource> sources{{"C:\\Pics", true}, {u8"D:\\写真", false}, {"C:\\Pics", false}};
    const PathListModel model = PathListModel::FromItems(FolderListItems(sources));
    EXPECT_EQ(sources, WallpaperSourcesOf(model));
    struct {
        int language;
        const wchar_t* marked;
    } cases[] = {{1, L"C:\\Pics（下位フォルダを含む）"}, {2, L"C:\\Pics (and its subfolders)"}};
    for (const auto& c : cases) {
        int setting = c.language;
        FollowLanguageSetting(&setting);
        EXPECT_EQ(c.marked, FolderRowText(model.items()[0])) << c.language;
        EXPECT_EQ(L"D:\\写真", FolderRowText(model.items()[1])) << c.language;
        EXPECT_EQ(L"C:\\Pics", FolderRowText(model.items()[2])) << c.language;
    }
    FollowLanguageSetting(nullptr);
}

}  // namespace
