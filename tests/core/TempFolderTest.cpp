// The tests' own temporary folders: every test that writes to the disk
// relies on them to leave nothing behind, and on their removal to stay
// inside the folder it was given.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "core/util/PathSep.h"

#ifdef _WIN32
#include <windows.h>

#include "win32/platform/Win32Text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool exists(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
#endif
}

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool makeFolder(const std::string& path) {
#ifdef _WIN32
    return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != FALSE;
#else
    return mkdir(path.c_str(), 0700) == 0;
#endif
}

using path_sep::kSep;

TEST(TempFolder, HoldersAtTheSameTimeHaveEmptyFoldersOfTheirOwn) {
    TempFolder a, b("corvella-test");
    EXPECT_NE(a.path(), b.path());
    for (const TempFolder* t : {&a, &b}) {
        ASSERT_EQ(kSep, t->path().back()) << t->path();
        EXPECT_TRUE(exists(t->path())) << t->path();
        EXPECT_EQ(t->path() + "x.bmp", t->file("x.bmp"));
    }
    write(a.file("only-in-a.txt"), "a");
    EXPECT_FALSE(exists(b.file("only-in-a.txt")));
}

// Everything below the folder goes, however deep and whatever it is; what a
// link inside it leads to stays, for it may be anything of the user's.
TEST(TempFolder, RemovesEverythingInsideAndNothingALinkLeadsTo) {
    TempFolder outside("corvella-test-outside");
    const std::string kept = outside.file("kept.txt"), keptFolder = outside.file("kept");
    write(kept, "the user's");
    ASSERT_TRUE(makeFolder(keptFolder));
    write(keptFolder + kSep + "inside.txt", "the user's too");

    auto inner = std::make_unique<TempFolder>();
    const std::string removed = inner->path().substr(0, inner->path().size() - 1);
    const std::string deep = inner->file("a") + kSep + "b" + kSep + "c";
    ASSERT_TRUE(makeFolder(inner->file("a")));
    ASSERT_TRUE(makeFolder(inner->file("a") + kSep + "b"));
    ASSERT_TRUE(makeFolder(deep));
    write(deep + kSep + "picture.bmp", "BM");
    write(inner->file("empty.ini"), "");
#ifdef _WIN32
    // Windows deletes no read-only file as it is.
    write(inner->file("locked.txt"), "read only");
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(inner->file("locked.txt")).c_str(), FILE_ATTRIBUTE_READONLY));
#else
    ASSERT_EQ(0, symlink(kept.c_str(), inner->file("to-file").c_str()));
    ASSERT_EQ(0, symlink(keptFolder.c_str(), inner->file("to-folder").c_str()));
    // A folder that may be neither listed nor entered, as a test of
    // unreadable folders leaves it.
    ASSERT_TRUE(makeFolder(inner->file("shut")));
    write(inner->file("shut") + kSep + "inside.txt", "x");
    ASSERT_EQ(0, chmod(inner->file("shut").c_str(), 0));
#endif
    inner.reset();
    EXPECT_FALSE(exists(removed)) << removed;
    EXPECT_TRUE(exists(kept));
    EXPECT_TRUE(exists(keptFolder + kSep + "inside.txt"));
}

// A temporary folder that cannot be made fails the test at once, instead of
// trying one name after another for ever.
TEST(TempFolder, AFolderThatCannotBeMadeIsAnError) {
#ifdef _WIN32
    // GetTempPath takes TMP first and does not look whether it exists.
    wchar_t old[MAX_PATH + 1] = {};
    const DWORD had = GetEnvironmentVariableW(L"TMP", old, MAX_PATH + 1);
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", L"C:\\corvella-no-such-folder\\below\\"));
    EXPECT_THROW(TempFolder(), std::runtime_error);
    SetEnvironmentVariableW(L"TMP", had ? old : nullptr);
#else
    const char* old = std::getenv("TEST_TMPDIR");
    const std::string had = old ? old : "";
    ASSERT_EQ(0, setenv("TEST_TMPDIR", "/corvella-no-such-folder/below/", 1));
    EXPECT_THROW(TempFolder(), std::runtime_error);
    if (old)
        setenv("TEST_TMPDIR", had.c_str(), 1);
    else
        unsetenv("TEST_TMPDIR");
#endif
}

}  // namespace
