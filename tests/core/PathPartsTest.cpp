/*
 * Checks how a path is cut into drive, directory, name, extension and folder, and how the
 * multibyte helpers treat double-byte characters. The table of paths differs by platform: the
 * Windows rows have drives and backslash separators, while in the others only the slash separates
 * and a drive letter stays in the directory. Each test builds its own objects, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "core/catalogue/PathParts.h"
#include "core/text/Mbcs.h"

namespace {

TEST(PathParts, SplitsLikeTheRuntime) {
    struct {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
        // Drive and directory joined. On Windows its slashes become backslashes, while dir keeps
        // them as given.
        const char* folder;
    } cases[] = {
#ifdef _WIN32
        {"C:\\pics\\sea\\a.jpg", "C:", "\\pics\\sea\\", "a", ".jpg", "C:\\pics\\sea\\"},
        {"C:/pics/sea/a.jpg", "C:", "/pics/sea/", "a", ".jpg", "C:\\pics\\sea\\"},
        {"C:a.b.jpg", "C:", "", "a.b", ".jpg", "C:"},
        {"\\\\server\\share\\x", "", "\\\\server\\share\\", "x", "", "\\\\server\\share\\"},
        {"C:\\d.ir\\name", "C:", "\\d.ir\\", "name", "", "C:\\d.ir\\"},
        // The second byte of 0x95 0x5C is not a separator.
        {"C:\\\x95\x5C\\a.jpg", "C:", "\\\x95\x5C\\", "a", ".jpg", "C:\\\x95\x5C\\"},
        {"C:\\x\x95\x5C" "a.jpg", "C:", "\\", "x\x95\x5C" "a", ".jpg", "C:\\"},
#else
        {"/pics/sea/a.jpg", "", "/pics/sea/", "a", ".jpg", "/pics/sea/"},
        {"C:/pics/a.jpg", "", "C:/pics/", "a", ".jpg", "C:/pics/"},
        {"a\\b.jpg", "", "", "a\\b", ".jpg", ""},
        {"/d.ir/name", "", "/d.ir/", "name", "", "/d.ir/"},
#endif
        {"", "", "", "", "", ""},
        {"name", "", "", "name", "", ""},
    };
    for (const auto& c : cases) {
        PathParts p(c.path);
        EXPECT_EQ(c.drive, p.drive()) << c.path;
        EXPECT_EQ(c.dir, p.dir()) << c.path;
        EXPECT_EQ(c.fname, p.fname()) << c.path;
        EXPECT_EQ(c.ext, p.ext()) << c.path;
        EXPECT_EQ(c.folder, p.folder()) << c.path;
    }
}

// The folder is 200 * 7 + 1 = 1401 characters long. Only its size is checked, because its
// separators differ by platform.
TEST(PathParts, HandlesPathsOfAnyLength) {
    const char sep = '/';
    std::string dir;
    for (int i = 0; i < 200; ++i) dir += std::string(1, sep) + "folder";
    dir += sep;
    PathParts p(dir + "file.jpg");
    EXPECT_EQ(dir, PathParts(dir + "file.jpg").dir());
    EXPECT_EQ("file", p.fname());
    EXPECT_GT(p.folder().size(), 259u);
}

// A byte counts as a backslash or a letter only when it is not the second half of a pair. Cutting
// "ab" plus one pair at 3 bytes would split the pair, so the whole pair goes and 2 bytes remain.
TEST(Mbcs, LastCharacterAndCaseFolding) {
    EXPECT_TRUE(mbcs::lastCharIs("C:\\a\\", '\\'));
    EXPECT_FALSE(mbcs::lastCharIs("C:\\\x95\x5C", '\\'));
    EXPECT_TRUE(mbcs::lastCharIs("C:\\\x95\x5C\\", '\\'));
    EXPECT_FALSE(mbcs::lastCharIs("", '\\'));
    EXPECT_TRUE(mbcs::lastCharIs("\x95", '\x95'));  // a lone lead byte at the end is a character
    EXPECT_EQ("abc.jpg\x82\x60", mbcs::toLower("ABC.JPG\x82\x60"));
    EXPECT_EQ("\x83\x41", mbcs::toLower("\x83\x41"));  // 'A' as a second byte stays
    EXPECT_EQ("ab", mbcs::cutOnCharBoundary("ab\x95\x5C", 3));
}

}  // namespace
