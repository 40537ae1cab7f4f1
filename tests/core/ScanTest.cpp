#include <gtest/gtest.h>

#include "Fakes.h"
#include "core/catalogue/ImageFormat.h"
#include "core/catalogue/WallpaperScan.h"

namespace {

std::vector<std::string> scan(FakeApp& f, std::vector<WallpaperSource> sources) {
    f.settings.wallpaperSources = std::move(sources);
    f.session.rebuildWallpaperList(f.settings.wallpaperSources, f.fs);
    return f.session.wallpapers;
}

std::vector<std::string> scan(FakeApp& f, std::initializer_list<std::string> folders) {
    return scan(f, Plain(folders));
}

std::vector<std::string> scanTree(FakeApp& f, const std::string& folder) {
    return scan(f, std::vector<WallpaperSource>{WallpaperSource{folder, true}});
}

TEST(Scan, GroupsBySourceThenExtensionThenEnumeration) {
    FakeApp f;
    const std::string a = P({"pics", "a", ""}), b = P({"pics", "b", ""});
    f.fs.addFolder(a, {".", "..", "x.png", "b.jpeg", "c.txt", "y.bmp", "a.JPG", "old.jpg", "z.bmp", "font.ttf",
                       "w.WBMP", "noext", ".jpg", "t.tiff", "t.tif", "m.targa", "e.emf"});
    f.fs.addFolder(b, {"q.tga", "p.ico"});
    // Extension groups follow a fixed order and ignore case: a.JPG, old.jpg and the bare .jpg stay
    // in enumeration order, then comes b.jpeg. In the second folder p.ico precedes q.tga although
    // it was added after it. The dot entries, c.txt and noext are dropped.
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
    f.session.rebuildWallpaperList(f.settings.wallpaperSources, f.fs);
    EXPECT_EQ(9, f.session.order->index);
    EXPECT_EQ(OrderKind::Shuffled, f.session.order->order().kind());
    EXPECT_EQ(1u, static_cast<ShuffleOrder&>(f.session.order->order()).permutation().size());
}

// P holds Q (with Q1) and R, each enumerated in the order given: P's own
// pictures come first, by extension, then Q's tree whole, then R's. A
// subfolder whose name ends in a picture's extension is listed as a file,
// as in a plain folder, and entered as a folder too.
TEST(ScanTree, OwnPicturesFirstThenEachSubfolderDepthFirst) {
    FakeApp f;
    const std::string p = P({"D", "P", ""});
    f.fs.addFolder(p, {"z.png", "Q", "a.bmp", "R", "old.jpg"});
    f.fs.addFolder(p + P({"Q", ""}), {"Q1", "q.jpg"});
    f.fs.addFolder(p + P({"Q", "Q1", ""}), {"q1.png", "q1.bmp"});
    f.fs.addFolder(p + P({"R", ""}), {"r.tif"});
    f.fs.addFolder(p + P({"old.jpg", ""}), {"inside.bmp"});
    const std::vector<std::string> tree{p + "a.bmp", p + "old.jpg", p + "z.png", p + P({"Q", "q.jpg"}),
                                        p + P({"Q", "Q1", "q1.bmp"}), p + P({"Q", "Q1", "q1.png"}),
                                        p + P({"R", "r.tif"}), p + P({"old.jpg", "inside.bmp"})};
    EXPECT_EQ(tree, scanTree(f, P({"D", "P"})));
    // The same folder as a plain source: its own pictures only, exactly as
    // before; with a trailing separator the tree is the same.
    EXPECT_EQ((std::vector<std::string>{p + "a.bmp", p + "old.jpg", p + "z.png"}), scan(f, {P({"D", "P"})}));
    EXPECT_EQ(tree, scanTree(f, p));

    // A folder made after a scan is in the next one.
    f.fs.folders[p].push_back("later");
    f.fs.addFolder(p + P({"later", ""}), {"new.jpg"});
    std::vector<std::string> grown = tree;
    grown.push_back(p + P({"later", "new.jpg"}));
    EXPECT_EQ(grown, scanTree(f, P({"D", "P"})));
}

// Links and junctions (back to the top, to the folder itself) and hidden
// folders are passed over, so a tree with loops in it ends; a hidden
// picture in a folder that is scanned is still listed. Unreadable and
// missing subfolders are passed over.
TEST(ScanTree, LinksHiddenAndUnreadableFoldersAreNotEntered) {
    FakeApp f;
    const std::string p = P({"D", "P", ""});
    const std::vector<std::string> top{"up", "A", ".cache", "self", "locked", "gone", ".h.jpg"};
    f.fs.addFolder(p, top);
    f.fs.addFolder(p + P({"A", ""}), {"a.jpg", "up"});
    f.fs.addFolder(p + P({"A", "up", ""}), top);
    f.fs.links.push_back(p + P({"A", "up"}));
    f.fs.addFolder(p + P({"self", ""}), top);
    f.fs.links.push_back(p + "self");
    f.fs.addFolder(p + P({"up", ""}), top);
    f.fs.links.push_back(p + "up");
    f.fs.addFolder(p + P({".cache", ""}), {"thumb.png"});
    f.fs.hidden.push_back(p + ".cache");
    f.fs.hidden.push_back(p + ".h.jpg");
    f.fs.addFolder(p + P({"locked", ""}), {"l.jpg"});
    f.fs.unreadableFolders.push_back(p + P({"locked", ""}));
    EXPECT_EQ((std::vector<std::string>{p + ".h.jpg", p + P({"A", "a.jpg"})}), scanTree(f, P({"D", "P"})));
}

// Sixty-four levels below the source are scanned, the sixty-fifth is not;
// the source itself is level 0.
TEST(ScanTree, EntersSixtyFourLevelsBelowTheSource) {
    FakeApp f;
    std::string folder = P({"deep", ""});
    std::vector<std::string> expected;
    for (int level = 0; level <= kSubfolderDepthLimit + 2; ++level) {
        f.fs.addFolder(folder, {"d", std::to_string(level) + ".jpg"});
        if (level <= kSubfolderDepthLimit) expected.push_back(folder + std::to_string(level) + ".jpg");
        folder += P({"d", ""});
    }
    ASSERT_EQ(65u, expected.size());
    EXPECT_EQ(expected, scanTree(f, P({"deep"})));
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
