#include <gtest/gtest.h>

#include "Fakes.h"
#include "core/catalogue/ImageFormat.h"

namespace {

std::vector<std::string> scan(FakeApp& f, std::vector<std::string> sources) {
    f.settings.sourceFolders = std::move(sources);
    f.session.rebuildWallpaperList(f.settings.sourceFolders, f.fs);
    return f.session.wallpapers;
}

TEST(Scan, GroupsBySourceThenExtensionThenEnumeration) {
    FakeApp f;
    const std::string a = P({"pics", "a", ""}), b = P({"pics", "b", ""});
    f.fs.addFolder(a, {".", "..", "x.png", "b.jpeg", "c.txt", "y.bmp", "a.JPG", "old.jpg", "z.bmp", "font.ttf",
                       "w.WBMP", "noext", ".jpg", "t.tiff", "t.tif", "m.targa", "e.emf"});
    f.fs.addFolder(b, {"q.tga", "p.ico"});
    EXPECT_EQ((std::vector<std::string>{a + "y.bmp", a + "z.bmp", a + "a.JPG", a + "old.jpg", a + ".jpg",
                                        a + "b.jpeg", a + "x.png", a + "m.targa", a + "w.WBMP", a + "e.emf",
                                        a + "t.tif", a + "t.tiff", a + "font.ttf", b + "p.ico", b + "q.tga"}),
              scan(f, {P({"pics", "a"}), P({"pics", "b"})}));
}

TEST(Scan, SameFolderTwiceIsListedTwice) {
    FakeApp f;
    const std::string a = P({"pics", ""});
    f.fs.addFolder(a, {"1.bmp"});
    EXPECT_EQ((std::vector<std::string>{a + "1.bmp", a + "1.bmp"}), scan(f, {P({"pics"}), a}));
}

TEST(Scan, SkipsMissingUnreadableAndFileSources) {
    FakeApp f;
    const std::string a = P({"pics", ""}), locked = P({"locked", ""});
    f.fs.addFolder(a, {"1.bmp"});
    f.fs.addFolder(locked, {"2.bmp"});
    f.fs.unreadableFolders.push_back(locked);
    f.fs.files[P({"file.bmp"})] = "";
    EXPECT_EQ((std::vector<std::string>{a + "1.bmp"}),
              scan(f, {P({"missing"}), P({"locked"}), P({"file.bmp"}), P({"pics"})}));
}

TEST(Scan, EmptySourceIsTheRootFolder) {
    FakeApp f;
    const std::string root(1, path_sep::kSep);
    f.fs.addFolder(root, {"r.png"});
    EXPECT_EQ((std::vector<std::string>{root + "r.png"}), scan(f, {""}));
}

// 表 (0x95 0x5C in Shift-JIS, whose second byte is the value of '\') and 😀
// end a folder's name: each gets a separator, and the names within read whole.
TEST(Scan, FolderEndingInACharacterBeyondAsciiGetsASeparator) {
    for (const std::string last : {"表", "😀"}) {
        FakeApp f;
        const std::string source = P({"pics", "写真" + last});
        const std::string folder = source + path_sep::kSep;
        f.fs.addFolder(folder, {last + ".jpg"});
        EXPECT_EQ((std::vector<std::string>{folder + last + ".jpg"}), scan(f, {source})) << last;
    }
}

TEST(Scan, RebuildKeepsTheIndexAndRenewsTheOrder) {
    FakeApp f;
    f.fs.addFolder(P({"p", ""}), {"1.bmp", "2.bmp", "3.bmp"});
    f.fs.files["s.ini"] = "[FilePath]\r\n0=" + P({"p"}) + "\r\n[app]\r\nnTurn=3\r\nnIndex=9\r\n";
    f.readFile("s.ini");
    ASSERT_EQ(3u, f.session.wallpapers.size());
    auto& order = static_cast<ShuffleOrder&>(f.session.order->order());
    EXPECT_EQ(3u, order.permutation().size());
    f.fs.folders[P({"p", ""})] = {"1.bmp"};
    f.session.rebuildWallpaperList(f.settings.sourceFolders, f.fs);
    EXPECT_EQ(9, f.session.order->index);
    EXPECT_EQ(OrderKind::Shuffled, f.session.order->order().kind());
    EXPECT_EQ(1u, static_cast<ShuffleOrder&>(f.session.order->order()).permutation().size());
}

TEST(ImageFormat, MapsEveryExtensionCaseIgnored) {
    struct {
        const char* ext;
        int kind;
    } cases[] = {{".bmp", 1}, {".JPG", 2}, {".jpeg", 2}, {".Png", 3}, {".ico", 4}, {".pcx", 7}, {".tga", 6},
                 {".targa", 6}, {".wbmp", 8}, {".wmf", 9}, {".EMF", 9}, {".tif", 5}, {".tiff", 5}, {".ttf", 5},
                 {".gif", -1}, {"bmp", -1}, {"", -1}, {".bmp ", -1}, {".ＢＭＰ", -1}, {".Ｊpg", -1}};
    for (const auto& c : cases) EXPECT_EQ(c.kind, GetImageFormat(c.ext)) << c.ext;
}

}  // namespace
