/*
 * Checks how PathParts cuts a path into drive, directory, file name and extension, and the folder
 * it joins from the first two. The platform picks the table of cases at compile time, while the
 * loop over them is shared.
 */
#include <gtest/gtest.h>

#include "core/catalogue/PathParts.h"

namespace {

TEST(PathParts, SplitsLikeTheRuntime) {
    // On Windows dir keeps slashes as written but folder turns them into backslashes; elsewhere a
    // backslash and a drive letter are plain characters. The last dot starts the extension, so
    // a.b.jpg gives a.b and .jpg, and a dot in a directory does not count.
    struct {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
        const char* folder;
    } cases[] = {
#ifdef _WIN32
        {"C:\\pics\\sea\\a.jpg", "C:", "\\pics\\sea\\", "a", ".jpg", "C:\\pics\\sea\\"},
        {"C:/pics/sea/a.jpg", "C:", "/pics/sea/", "a", ".jpg", "C:\\pics\\sea\\"},
        {"C:a.b.jpg", "C:", "", "a.b", ".jpg", "C:"},
        {"\\\\server\\share\\x", "", "\\\\server\\share\\", "x", "", "\\\\server\\share\\"},
        {"C:\\d.ir\\name", "C:", "\\d.ir\\", "name", "", "C:\\d.ir\\"},
        // Names beyond ASCII: 表 (three bytes), 😀 (four), split at the
        // separators and the dot like any other.
        {"C:\\表\\a.jpg", "C:", "\\表\\", "a", ".jpg", "C:\\表\\"},
        {"C:\\x表😀.jpg", "C:", "\\", "x表😀", ".jpg", "C:\\"},
        {"C:/写真/旅行.写真", "C:", "/写真/", "旅行", ".写真", "C:\\写真\\"},
#else
        {"/pics/sea/a.jpg", "", "/pics/sea/", "a", ".jpg", "/pics/sea/"},
        {"C:/pics/a.jpg", "", "C:/pics/", "a", ".jpg", "C:/pics/"},
        {"a\\b.jpg", "", "", "a\\b", ".jpg", ""},
        {"/d.ir/name", "", "/d.ir/", "name", "", "/d.ir/"},
        {"/写真/旅行.jpg", "", "/写真/", "旅行", ".jpg", "/写真/"},
        {"/x表😀.写真", "", "/", "x表😀", ".写真", "/"},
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

TEST(PathParts, HandlesPathsOfAnyLength) {
    const char sep = '/';
    std::string dir;
    // Each round adds seven characters, so dir ends at 1401 with the last separator, far beyond
    // the 259 checked below.
    for (int i = 0; i < 200; ++i) dir += std::string(1, sep) + "folder";
    dir += sep;
    PathParts p(dir + "file.jpg");
    EXPECT_EQ(dir, PathParts(dir + "file.jpg").dir());
    EXPECT_EQ("file", p.fname());
    EXPECT_GT(p.folder().size(), 259u);
}

}  // namespace
