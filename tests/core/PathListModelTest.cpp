// The list model of the settings pages and the list files it reads and writes.

#include <gtest/gtest.h>

#include "Fakes.h"
#include "LegacyText.h"
#include "core/catalogue/ListFile.h"
#include "core/catalogue/PathListModel.h"

namespace {

using Items = std::vector<std::string>;

// Characters whose Shift-JIS second byte is a backslash, and a half-width
// katakana, a single byte in Shift-JIS; here, as the program holds them, in
// UTF-8.
const std::string kHyo = "表";   // U+8868
const std::string kSo = "ソ";    // U+30BD
const std::string kHalfA = "ｱ";  // U+FF71

struct ParseCase {
    const char* name;
    std::string bytes;
    Items items;
};

TEST(ListFile, ParsesEveryLineEndAndKeepsTheBytes) {
    const ParseCase cases[] = {
        {"CR LF", "D:\\a\r\nD:\\b\r\n", {"D:\\a", "D:\\b"}},
        {"bare LF", "D:\\a\nD:\\b\n", {"D:\\a", "D:\\b"}},
        {"lone CR splits", "D:\\a\rD:\\b\r\n", {"D:\\a", "D:\\b"}},
        {"lone CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"no final line end", "D:\\a\r\nD:\\b", {"D:\\a", "D:\\b"}},
        {"empty line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"empty file", "", {}},
        {"blanks kept", " a \t\r\n", {" a \t"}},
        {"UTF-8", "C:\\" + kHyo + "\r\nC:\\" + kSo + "\\\r\n", {"C:\\" + kHyo, "C:\\" + kSo + "\\"}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + legacy_text::kPhotosUtf8 + "\r\nD:\\a\r\n",
         {legacy_text::kPhotosUtf8, "D:\\a"}},
        // A file of earlier versions, in code page 932; the second bytes
        // 0x5C stay inside their characters.
        {"Shift-JIS", legacy_text::kPhotosSjis + "\r\n" + legacy_text::kTableSjis + "\\\r\n",
         {legacy_text::kPhotosUtf8, legacy_text::kTableUtf8 + "\\"}},
        {"Shift-JIS with a UTF-8 line", "C:\\\xC3\xA9\r\nC:\\\x95\x5C\r\n", {"C:\\ﾃｩ", "C:\\" + kHyo}},
    };
    legacy_text::Cp932Reading cp932;
    for (const ParseCase& c : cases) {
        Items items{"before"};
        EXPECT_TRUE(list_file::parse(c.bytes, items)) << c.name;
        EXPECT_EQ(c.items, items) << c.name;
    }
}

TEST(ListFile, RefusesAFileWithANul) {
    for (const std::string& bytes : {std::string("a\r\nb\0c\r\n", 8), std::string("a\0\r\0\n\0", 6)}) {
        Items items{"kept"};
        EXPECT_FALSE(list_file::parse(bytes, items));
        EXPECT_EQ(Items{"kept"}, items);
    }
}

TEST(ListFile, SerialisesWithCrLfAfterEveryLine) {
    EXPECT_EQ("D:\\a\r\nD:\\b\r\n", list_file::serialise({"D:\\a", "D:\\b"}));
    EXPECT_EQ("", list_file::serialise({}));
    const Items tricky{"", "C:\\" + kHyo, " x ", kHalfA + kSo};
    Items back;
    ASSERT_TRUE(list_file::parse(list_file::serialise(tricky), back));
    EXPECT_EQ(tricky, back);
}

TEST(ListFile, WritesUtf8AndAsciiAsBefore) {
    // ASCII is written byte for byte as ever; other names as UTF-8, without
    // a byte-order mark, whatever code page the file they came from had.
    legacy_text::Cp932Reading cp932;
    Items items;
    ASSERT_TRUE(list_file::parse(legacy_text::kPhotosSjis + "\r\nD:\\a\r\n", items));
    EXPECT_EQ(legacy_text::kPhotosUtf8 + "\r\nD:\\a\r\n", list_file::serialise(items));
    ASSERT_TRUE(list_file::parse("\xEF\xBB\xBF" "D:\\a\r\n", items));
    EXPECT_EQ("D:\\a\r\n", list_file::serialise(items));
}

TEST(PathListModel, ImportsAddAndReplaceOnlyAfterTheFileWasRead) {
    legacy_text::Cp932Reading cp932;
    FakeFileSystem fs;
    fs.files["good.lst"] = "E:\\x\r\n" + kHyo + "\r\n";
    fs.files["old.lst"] = legacy_text::kTableSjis + "\r\n";
    fs.files["nul.lst"] = std::string("E:\\x\0\r\n", 7);

    for (const char* bad : {"missing.lst", "nul.lst"}) {
        PathListModel m({"A", "B"});
        EXPECT_FALSE(m.replaceFromListFile(fs, bad)) << bad;
        EXPECT_FALSE(m.addFromListFile(fs, bad)) << bad;
        EXPECT_EQ((Items{"A", "B"}), m.paths()) << bad;
        EXPECT_FALSE(m.changed()) << bad;
    }

    PathListModel added({"E:\\x"});
    ASSERT_TRUE(added.addFromListFile(fs, "good.lst"));
    EXPECT_EQ((Items{"E:\\x", "E:\\x", kHyo}), added.paths());
    EXPECT_TRUE(added.changed());

    PathListModel replaced({"A", "B"});
    ASSERT_TRUE(replaced.replaceFromListFile(fs, "good.lst"));
    EXPECT_EQ((Items{"E:\\x", kHyo}), replaced.paths());
    EXPECT_TRUE(replaced.changed());

    PathListModel old({"A"});
    ASSERT_TRUE(old.addFromListFile(fs, "old.lst"));
    EXPECT_EQ((Items{"A", legacy_text::kTableUtf8}), old.paths());
    ASSERT_TRUE(old.replaceFromListFile(fs, "old.lst"));
    EXPECT_EQ((Items{legacy_text::kTableUtf8}), old.paths());
}

TEST(PathListModel, ExportReplacesTheFileWholeOrNotAtAll) {
    FakeFileSystem fs;
    PathListModel m({"D:\\a", "D:\\b" + kSo});
    ASSERT_TRUE(m.exportListFile(fs, "out.lst"));
    EXPECT_EQ("D:\\a\r\nD:\\b" + kSo + "\r\n", fs.files["out.lst"]);
    EXPECT_FALSE(m.changed());

    ASSERT_TRUE(PathListModel().exportListFile(fs, "empty.lst"));
    EXPECT_EQ("", fs.files["empty.lst"]);

    fs.failWrites = true;
    EXPECT_FALSE(PathListModel({"new"}).exportListFile(fs, "out.lst"));
    EXPECT_EQ("D:\\a\r\nD:\\b" + kSo + "\r\n", fs.files["out.lst"]);

    // An item that would not read back as itself is not written at all.
    fs.failWrites = false;
    for (const std::string& item : {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(PathListModel({"ok", item}).exportListFile(fs, "out.lst"));
        EXPECT_EQ("D:\\a\r\nD:\\b" + kSo + "\r\n", fs.files["out.lst"]);
    }
}

TEST(PathListModel, SortsByCodePointOrderBothWays) {
    // Upper case before lower case, a prefix before the longer text, and
    // every other character by its code point: é (U+00E9), ァ (U+30A1), ソ
    // (U+30BD), 亜 (U+4E9C), 表 (U+8868), ｱ (U+FF71), then 😀 (U+1F600),
    // which an order of UTF-16 units would put before ｱ.
    const Items ascending{"C:",     "C:\\",      "C:\\B", "C:\\B",     "C:\\a", "C:\\a" + kSo,
                          "C:\\é", "ァ",       kSo,      "亜",        kHyo,    kHyo + "\\",
                          kHalfA,   "😀"};
    const Items shuffled{kHyo,    "C:\\a", kHalfA,  "C:\\B", kSo + "", "亜", "C:", "C:\\a" + kSo, "😀",
                         "C:\\é", kHyo + "\\", "C:\\", "C:\\B", "ァ"};
    ASSERT_EQ(ascending.size(), shuffled.size());

    PathListModel up(shuffled);
    up.sort(PathListModel::SortDirection::Ascending);
    EXPECT_EQ(ascending, up.paths());
    EXPECT_TRUE(up.changed());

    PathListModel down(shuffled);
    down.sort(PathListModel::SortDirection::Descending);
    EXPECT_EQ(Items(ascending.rbegin(), ascending.rend()), down.paths());

}

TEST(PathListModel, RemovesLaterDuplicatesOnlyWhenByteEqual) {
    PathListModel m({"C:\\Pics", "c:\\pics", "C:\\Pics\\", "C:\\Pics", kHyo, "C:/Pics", kHyo, "C:\\Pics"});
    EXPECT_EQ(3u, m.removeDuplicates());
    EXPECT_EQ((Items{"C:\\Pics", "c:\\pics", "C:\\Pics\\", kHyo, "C:/Pics"}), m.paths());
    EXPECT_TRUE(m.changed());
}

TEST(PathListModel, MovesStopAtTheEdges) {
    struct MoveCase {
        bool down;
        std::size_t index;
        bool moved;
        Items after;
    };
    const MoveCase cases[] = {
        {false, 0, false, {"a", "b", "c"}}, {true, 2, false, {"a", "b", "c"}},
        {true, 7, false, {"a", "b", "c"}},  {false, 7, false, {"a", "b", "c"}},
        {true, 0, true, {"b", "a", "c"}},   {false, 2, true, {"a", "c", "b"}},
    };
    for (const MoveCase& c : cases) {
        PathListModel m({"a", "b", "c"});
        EXPECT_EQ(c.moved, c.down ? m.moveDown(c.index) : m.moveUp(c.index)) << c.down << c.index;
        EXPECT_EQ(c.after, m.paths()) << c.down << c.index;
        EXPECT_EQ(c.moved, m.changed()) << c.down << c.index;
    }
    PathListModel empty;
    EXPECT_FALSE(empty.moveUp(0));
    EXPECT_FALSE(empty.moveDown(0));
}

TEST(PathListModel, AddsToTopAndDeletesSelections) {
    PathListModel m({"old"});
    m.addToTop("X");
    m.addToTop("Y");
    EXPECT_EQ((Items{"Y", "X", "old"}), m.paths());

    PathListModel five({"a", "b", "c", "d", "e"});
    EXPECT_EQ(0u, five.removeAt({9}));
    EXPECT_FALSE(five.changed());
    EXPECT_EQ(3u, five.removeAt({3, 0, 3, 9, 1}));
    EXPECT_EQ((Items{"c", "e"}), five.paths());
    EXPECT_TRUE(five.changed());
    five.removeAll();
    EXPECT_TRUE(five.empty());
}

TEST(PathListModel, AddSortedKeepsASortedListSortedAndAddsTwins) {
    PathListModel m;
    // C, A, B, then A again, a half-width katakana name and an emoji's, which
    // sort after あ (U+3042) by their code points.
    for (const char* p : {"C:\\c.exe", "C:\\a.exe", "C:\\😀.exe", "C:\\b.exe", "C:\\a.exe", "C:\\ｱ.exe", "C:\\あ.exe"})
        m.addSorted(p);
    EXPECT_EQ((Items{"C:\\a.exe", "C:\\a.exe", "C:\\b.exe", "C:\\c.exe", "C:\\あ.exe", "C:\\ｱ.exe", "C:\\😀.exe"}),
              m.paths());
    EXPECT_TRUE(m.changed());
}

// The mark of a source that takes its subfolders goes wherever its path
// goes, and tells two sources of the same folder apart.
TEST(PathListModel, SubfolderMarksTravelWithTheirPaths) {
    using Item = PathListModel::Item;
    auto marks = [](const PathListModel& m) {
        std::string out;
        for (const Item& i : m.items()) out += i.path + (i.withSubfolders ? "+ " : " ");
        return out;
    };
    PathListModel m = PathListModel::FromItems({{"B", true}, {"A", false}, {"C", false}});
    EXPECT_FALSE(m.changed());
    m.addToTop("T", true);
    EXPECT_EQ("T+ B+ A C ", marks(m));
    EXPECT_TRUE(m.changed());

    PathListModel s = PathListModel::FromItems({{"B", true}, {"A", false}, {"C", false}});
    EXPECT_EQ(0u, s.setWithSubfolders({7}, true));
    EXPECT_FALSE(s.changed()) << "no item was named";
    EXPECT_EQ(1u, s.setWithSubfolders({1, 1, 0, 9}, true));
    EXPECT_EQ("B+ A+ C ", marks(s));
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(2u, s.setWithSubfolders({0, 1}, false));
    EXPECT_EQ("B A C ", marks(s));

    PathListModel moved = PathListModel::FromItems({{"B", true}, {"A", false}});
    ASSERT_TRUE(moved.moveDown(0));
    EXPECT_EQ("A B+ ", marks(moved));
    moved.sort(PathListModel::SortDirection::Descending);
    EXPECT_EQ("B+ A ", marks(moved));

    // The same folder with and without its subfolders lists different
    // pictures: both stay, while a true twin goes.
    PathListModel twins = PathListModel::FromItems({{"P", true}, {"P", false}, {"P", true}, {"Q", false}});
    EXPECT_EQ(1u, twins.removeDuplicates());
    EXPECT_EQ("P+ P Q ", marks(twins));
    EXPECT_EQ(1u, twins.removeAt({0}));
    EXPECT_EQ("P Q ", marks(twins));

    // A list file holds paths only: it is written without the marks and
    // read back as plain folders.
    FakeFileSystem fs;
    PathListModel out = PathListModel::FromItems({{"D:\\x", true}, {"D:\\y", false}});
    ASSERT_TRUE(out.exportListFile(fs, "out.lst"));
    EXPECT_EQ("D:\\x\r\nD:\\y\r\n", fs.files["out.lst"]);
    ASSERT_TRUE(out.addFromListFile(fs, "out.lst"));
    EXPECT_EQ("D:\\x+ D:\\y D:\\x D:\\y ", marks(out));
    ASSERT_TRUE(out.replaceFromListFile(fs, "out.lst"));
    EXPECT_EQ("D:\\x D:\\y ", marks(out));
}

}  // namespace
