// The Windows file system and the imaging kit's file bytes on names in many
// scripts and on paths longer than MAX_PATH: what is listed comes back as the
// names' own UTF-8, and what is listed can be read, written, replaced and
// loaded as a picture by that name.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/imaging/FileBytes.h"
#include "core/imaging/Image.h"
#include "core/ports/SystemPorts.h"
#include "core/catalogue/WallpaperScan.h"
#include "core/render/ChangeError.h"
#include "core/render/WallpaperRenderer.h"
#include "core/settings/AppSettings.h"
#include "win32/platform/Win32Desktop.h"
#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32FileSystem.h"
#include "win32/platform/Win32Ports.h"
#include "win32/platform/Win32Text.h"

namespace {

// Names no single ANSI code page spells all of; the last is outside the BMP.
const char* const kNames[] = {u8"Café", u8"Łódź", u8"Москва", u8"日本語", u8"한국어", u8"emoji😀"};

// A 2 x 1 BMP of 24 bits: a red and a blue pixel, the row padded to 8 bytes.
std::string tinyBmp() {
    std::string b = "BM";
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    u32(14 + 40 + 8), u32(0), u32(14 + 40);
    u32(40), u32(2), u32(1), u16(1), u16(24), u32(0), u32(8), u32(2835), u32(2835), u32(0), u32(0);
    b += std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8);
    return b;
}

// Writes bytes to a new file through the system's wide call, in the long
// form where the path needs it.
bool writeNew(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(h) && ok;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class UnicodeFileSystem : public testing::Test {
protected:
    void SetUp() override {
        UsePlatformImaging();
        // Under the test's folder, one folder deep enough that every path in
        // it is longer than 300 characters.
        deep_ = scratch_.path();
        while (deep_.size() <= 300) deep_ += std::string(60, static_cast<char>('k' + deep_.size() % 7)) + "\\";
        std::string made = scratch_.path();
        for (std::size_t at = made.size(); at < deep_.size(); at = made.size()) {
            made = deep_.substr(0, deep_.find('\\', at) + 1);
            ASSERT_TRUE(CreateDirectoryW(SystemPath(made).c_str(), nullptr)) << made.size();
        }
    }

    // Folder first: the bytes that map a file let go of it before it goes.
    TempFolder scratch_{"corvella-unicode"};
    std::string deep_;
    Win32FileSystem fs_;
};

TEST_F(UnicodeFileSystem, NamesInEveryScriptAreListedReadAndLoadedShortAndLong) {
    const std::string picture = tinyBmp();
    for (const std::string& base : {scratch_.path(), deep_}) {
        SCOPED_TRACE(base.size());
        // A folder and a picture of each name, and a picture in each folder.
        std::vector<std::string> expected;
        for (const char* name : kNames) {
            const std::string folder = base + name, file = base + name + ".bmp";
            ASSERT_TRUE(CreateDirectoryW(SystemPath(folder).c_str(), nullptr)) << folder;
            ASSERT_TRUE(writeNew(file, picture)) << file;
            ASSERT_TRUE(writeNew(folder + "\\" + name + ".bmp", picture)) << folder;
            expected.push_back(name);
            expected.push_back(std::string(name) + ".bmp");
        }

        std::vector<FileSystem::Entry> entries;
        ASSERT_EQ(FileSystem::ListResult::Listed, fs_.listEntries(base, entries));
        std::vector<std::string> listed;
        for (const FileSystem::Entry& e : entries) {
            listed.push_back(e.name);
            EXPECT_EQ(e.name.find(".bmp") == std::string::npos, e.folder) << e.name;
        }
        if (base == scratch_.path()) {
            // The first step of the deep folder lies here too.
            const std::string first = deep_.substr(base.size(), deep_.find('\\', base.size()) - base.size());
            expected.push_back(first);
        }
        EXPECT_EQ(sorted(expected), sorted(listed));

        for (const char* name : kNames) {
            SCOPED_TRACE(name);
            const std::string folder = base + name + "\\";
            EXPECT_TRUE(fs_.isFolder(folder));
            EXPECT_FALSE(fs_.folderIdentity(folder).empty());
            std::vector<std::string> inside;
            ASSERT_EQ(FileSystem::ListResult::Listed, fs_.listFolder(folder, inside));
            EXPECT_NE(inside.end(), std::find(inside.begin(), inside.end(), std::string(name) + ".bmp"));

            const std::string file = folder + name + ".bmp";
            std::string bytes;
            ASSERT_TRUE(fs_.readFile(file, bytes));
            EXPECT_EQ(picture, bytes);

            imaging::FileBytes mapped;
            ASSERT_TRUE(mapped.read(file));
            EXPECT_EQ(picture, std::string(reinterpret_cast<const char*>(mapped.data()), mapped.size()));
            mapped.release();
            imaging::FileStamp stamp;
            ASSERT_TRUE(imaging::ReadFileStamp(file, stamp));
            EXPECT_EQ(picture.size(), stamp.size);

            imaging::Image image;
            ASSERT_TRUE(image.Load(file, 1));
            EXPECT_EQ(2u, image.GetWidth());
            EXPECT_EQ(1u, image.GetHeight());
        }
    }
}

TEST_F(UnicodeFileSystem, FilesAreReplacedAndRemovedByNamesInEveryScriptShortAndLong) {
    for (const std::string& base : {scratch_.path(), deep_}) {
        SCOPED_TRACE(base.size());
        for (const char* name : kNames) {
            const std::string file = base + name + ".ini";
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs_.replaceFile(file, std::string("first ") + name));
            ASSERT_TRUE(fs_.replaceFile(file, std::string("second ") + name));
            std::string bytes;
            ASSERT_TRUE(fs_.readFile(file, bytes));
            EXPECT_EQ(std::string("second ") + name, bytes);
        }
        // Nothing but the files themselves is left: no temporary file of a
        // replacement stays beside them.
        std::vector<FileSystem::Entry> entries;
        ASSERT_EQ(FileSystem::ListResult::Listed, fs_.listEntries(base, entries));
        std::size_t files = 0;
        for (const FileSystem::Entry& e : entries) {
            if (e.folder) continue;
            ++files;
            EXPECT_NE(std::string::npos, e.name.find(".ini")) << e.name;
        }
        EXPECT_EQ(sizeof kNames / sizeof kNames[0], files);
        for (const char* name : kNames) {
            const std::string file = base + name + ".ini";
            EXPECT_TRUE(fs_.removeFile(file)) << name;
            std::string bytes;
            EXPECT_FALSE(fs_.readFile(file, bytes)) << name;
            EXPECT_TRUE(fs_.removeFile(file)) << "a file that is gone is removed";
        }
    }
}

TEST_F(UnicodeFileSystem, APictureDeeperThanMaxPathIsScannedAndShown) {
    const std::string picture = deep_ + "deep.bmp";
    ASSERT_TRUE(writeNew(picture, tinyBmp()));
    ASSERT_GT(WideFromUtf8(picture).size(), 300u);

    std::vector<std::string> found;
    ScanWallpapers({WallpaperSource{deep_, false}}, fs_, found);
    EXPECT_EQ(std::vector<std::string>{picture}, found);
    // Reached from the short folder through every level of the tree.
    ScanWallpapers({WallpaperSource{scratch_.path(), true}}, fs_, found);
    EXPECT_EQ(std::vector<std::string>{picture}, found);

    // The bitmap goes to the short folder, the picture comes from the deep.
    const Ports ports = SystemPorts();
    AppSettings settings;
    settings.wallpaperFolder = scratch_.path();
    settings.displayStyle = DisplayStyle::Centre;
    WallpaperRenderer renderer(settings, ports);
    ASSERT_TRUE(renderer.render(picture));
    imaging::Image shown;
    ASSERT_TRUE(shown.Load(renderer.bitmapPath(), 1)) << renderer.bitmapPath();
    EXPECT_GE(shown.GetWidth(), 2u);
}

TEST(WallpaperPath, OneTheSystemCannotTakeFailsTheChangeNamingTheFolder) {
    const std::string folder = "C:\\" + std::string(250, 'w') + "\\";
    const struct {
        std::string path;
        bool refused;
    } cases[] = {
        {"C:\\" + std::string(255, 'w'), false},  // 259 units
        {folder + "corvella.bmp", true},
        {"C:\\" + std::string(254, 'w') + u8"\U0001F600", false},  // 259 units
        {"C:\\" + std::string(255, 'w') + u8"\U0001F600", true},   // 260 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.size());
        try {
            RefuseWallpaperPathTooLong(c.path);
            EXPECT_FALSE(c.refused);
        } catch (const ChangeError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(e.id() == UiText::CannotOpenPath);
            ASSERT_EQ(1u, e.values().size());
            if (c.path.rfind(folder, 0) == 0) {
                EXPECT_EQ(folder, e.values()[0]);
            }
        }
    }
}

}  // namespace
