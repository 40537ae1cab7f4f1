// The platform's own file system adapter, on real files.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/imaging/FileBytes.h"
#include "core/imaging/PassingRows.h"
#include "core/imaging/SystemMemory.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/ports/SystemPorts.h"
#include "core/util/PathSep.h"
#include "TempFolder.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>

#include "win32/platform/Win32Text.h"
// The Windows call takes no permission bits, so the macro drops the mode and the same mkdir(path,
// 0700) compiles on both platforms.
#define mkdir(p, m) _mkdir(p)
#else
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Binary mode keeps line ends as they are on Windows. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the whole file is written before the
// test goes on to read or replace it.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> entriesOf(const TempFolder& dir) {
    std::vector<std::string> names;
    SystemPorts().fileSystem->listFolder(dir.path(), names);
    std::vector<std::string> files;
    for (auto& n : names)
        if (n != "." && n != "..") files.push_back(n);
    return files;
}

TEST(SystemFileSystem, ReplaceFileSwapsInTheNewBytes) {
    TempFolder dir;
    FileSystem& fs = *SystemPorts().fileSystem;
    const std::string file = dir.path() + "settings.ini";
    writeAll(file, "old settings");
    std::string bytes(100000, 'n');
    ASSERT_TRUE(fs.replaceFile(file, bytes));
    EXPECT_EQ(bytes, readAll(file));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, entriesOf(dir));
    std::string back;
    ASSERT_TRUE(fs.readFile(file, back));
    EXPECT_EQ(bytes, back);
    EXPECT_FALSE(fs.readFile(dir.path() + "missing.ini", back));
    EXPECT_FALSE(fs.readFile(dir.path(), back));
}

TEST(SystemFileSystem, FailedReplaceLeavesTheOldFileWhole) {
    TempFolder dir;
    FileSystem& fs = *SystemPorts().fileSystem;
    EXPECT_FALSE(fs.replaceFile(dir.path() + "no-such-folder" + path_sep::kSep + "x.ini", "data"));
    const std::string file = dir.path() + "settings.ini";
    writeAll(file, "old settings");
#ifdef _WIN32
    // A file that another program holds open without sharing cannot be
    // replaced: the old bytes stay, no temporary file is left behind.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(fs.replaceFile(file, std::string(5000, 'n')));
    CloseHandle(held);
#else
    // The write fails part of the way through when the file-size limit is
    // reached.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    bool replaced = fs.replaceFile(file, std::string(100000, 'n'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
#endif
    EXPECT_EQ("old settings", readAll(file));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, entriesOf(dir));
}

TEST(SystemFileSystem, ListsFoldersAndTellsMissingOnes) {
    TempFolder dir;
    FileSystem& fs = *SystemPorts().fileSystem;
    writeAll(dir.path() + "a.jpg", "");
    ASSERT_EQ(0, mkdir((dir.path() + "old.jpg").c_str(), 0700));
    EXPECT_TRUE(fs.isFolder(dir.path()));
    EXPECT_TRUE(fs.isFolder(dir.path() + "old.jpg"));
    EXPECT_FALSE(fs.isFolder(dir.path() + "a.jpg"));
    std::vector<std::string> names;
    EXPECT_EQ(FileSystem::ListResult::Listed, fs.listFolder(dir.path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{".", "..", "a.jpg", "old.jpg"}), names);
    names.clear();
    EXPECT_EQ(FileSystem::ListResult::NotFound,
              fs.listFolder(dir.path() + "missing" + path_sep::kSep, names));
    EXPECT_EQ(FileSystem::ListResult::NotFound, fs.listFolder(dir.path() + "a.jpg" + path_sep::kSep, names));
    EXPECT_TRUE(names.empty());
}

TEST(SystemFileSystem, ListsEntriesWithFoldersLinksAndIdentities) {
    TempFolder dir;
    FileSystem& fs = *SystemPorts().fileSystem;
    writeAll(dir.path() + "a.jpg", "");
    ASSERT_EQ(0, mkdir((dir.path() + "sub").c_str(), 0700));
#ifndef _WIN32
    // A link back to the folder itself, the smallest loop a walk can meet.
    ASSERT_EQ(0, symlink(dir.path().c_str(), (dir.path() + "back").c_str()));
#endif
    std::vector<FileSystem::Entry> entries;
    ASSERT_EQ(FileSystem::ListResult::Listed, fs.listEntries(dir.path(), entries));
    std::sort(entries.begin(), entries.end(),
              [](const FileSystem::Entry& x, const FileSystem::Entry& y) { return x.name < y.name; });
    std::vector<std::string> seen;
    for (const FileSystem::Entry& e : entries)
        seen.push_back(e.name + (e.folder ? " folder" : " file") + (e.link ? " link" : ""));
#ifdef _WIN32
    EXPECT_EQ((std::vector<std::string>{"a.jpg file", "sub folder"}), seen);
#else
    EXPECT_EQ((std::vector<std::string>{"a.jpg file", "back folder link", "sub folder"}), seen);
    EXPECT_EQ(fs.folderIdentity(dir.path()), fs.folderIdentity(dir.path() + "back"));
#endif
    const std::string self = fs.folderIdentity(dir.path());
    EXPECT_FALSE(self.empty());
    EXPECT_EQ(self, fs.folderIdentity(dir.path() + "sub" + path_sep::kSep + ".."));
    EXPECT_NE(self, fs.folderIdentity(dir.path() + "sub"));
    EXPECT_EQ("", fs.folderIdentity(dir.path() + "a.jpg"));
    EXPECT_EQ("", fs.folderIdentity(dir.path() + "missing"));
    entries.clear();
    EXPECT_EQ(FileSystem::ListResult::NotFound, fs.listEntries(dir.path() + "missing" + path_sep::kSep, entries));
    EXPECT_TRUE(entries.empty());
}

// Installs the platform's memory for the imaging kit, or its own, and names
// which for the messages of a round that runs with it.
std::string useMemory(bool platform) {
    if (platform) {
        UsePlatformImaging();
        return "the platform's";
    }
    imaging::SetSystemMemory(nullptr);
    return "the kit's own";
}

// The bytes a decoder reads: the file's own, also while another program
// holds it open for writing; nothing for a folder or a missing file. The
// same through the platform's own mapping of files and through the kit's
// plain reading, which serves until the platform's is installed; and the
// stamp that tells a changed file, from either.
TEST(FileBytes, ReadsFilesWholeAndRefusesFoldersAndMissingOnes) {
    // The folder comes first, so that the bytes, which may keep the file
    // mapped, let go of it before the folder is removed: Windows deletes no
    // file that is still mapped.
    TempFolder dir;
    std::string bytes(70001, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    const std::string file = dir.path() + "photo.jpg", empty = dir.path() + "empty.jpg";
    writeAll(file, bytes);
    writeAll(empty, "");

    for (const bool platform : {true, false}) {
        const std::string label = useMemory(platform);
        imaging::FileBytes f;
        ASSERT_TRUE(f.read(file)) << label;
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f.data()), f.size())) << label;
        f.forget(0, f.size());
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f.data()), f.size())) << label << ", forgotten";
        ASSERT_TRUE(f.read(empty)) << label;
        EXPECT_EQ(0u, f.size()) << label;
        EXPECT_FALSE(f.read(dir.path())) << label;
        EXPECT_FALSE(f.read(dir.path().substr(0, dir.path().size() - 1))) << label;
        EXPECT_FALSE(f.read(dir.path() + "missing.jpg")) << label;
        EXPECT_EQ(0u, f.size()) << label;

        imaging::FileStamp stamp, again;
        ASSERT_TRUE(imaging::ReadFileStamp(file, stamp)) << label;
        EXPECT_EQ(bytes.size(), stamp.size) << label;
        ASSERT_TRUE(imaging::ReadFileStamp(file, again)) << label;
        EXPECT_TRUE(stamp == again) << label;
        EXPECT_FALSE(imaging::ReadFileStamp(dir.path() + "missing.jpg", again)) << label;
        EXPECT_FALSE(imaging::ReadFileStamp(dir.path().substr(0, dir.path().size() - 1), again)) << label;

#ifdef _WIN32
        HANDLE writer = CreateFileW(WideFromUtf8(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, writer) << label;
        EXPECT_TRUE(f.read(file)) << label;
        EXPECT_EQ(bytes.size(), f.size()) << label;
        CloseHandle(writer);
#endif
    }
    UsePlatformImaging();
}

// Room for rows from the system: zeroed, writable, and still whole past the
// rows given back, through the platform's memory and through the heap.
TEST(PassingRows, RowsStayWholeBeyondThoseHandedOn) {
    for (const bool platform : {true, false}) {
        const std::string label = useMemory(platform);
        const std::size_t stride = 3 * 1000;
        const std::uint32_t height = 2000;
        imaging::PassingRows rows;
        ASSERT_TRUE(rows.allocate(stride, height)) << label;
        EXPECT_EQ(stride * height, rows.size()) << label;
        bool zeroed = true;
        for (std::uint32_t y = 0; y < height; y += 97) zeroed = zeroed && rows.row(y)[stride - 1] == 0;
        EXPECT_TRUE(zeroed) << label;
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* row = rows.row(y);
            row[0] = static_cast<std::uint8_t>(y);
            row[stride - 1] = static_cast<std::uint8_t>(y * 3);
            // Handing rows on gives back the pages before the row before
            // this one, and never this row's own.
            if (y > 0) rows.passed(y - 1);
            EXPECT_EQ(static_cast<std::uint8_t>(y), rows.row(y)[0]) << label << " row " << y;
        }
        EXPECT_EQ(static_cast<std::uint8_t>(height - 1), rows.row(height - 1)[0]) << label;
        EXPECT_EQ(static_cast<std::uint8_t>((height - 1) * 3), rows.row(height - 1)[stride - 1]) << label;
    }
    UsePlatformImaging();
}

#ifdef _WIN32
// The known Pictures folder of the user, and the Web\Wallpaper folder of
// the system's own folder.
TEST(SystemDesktop, PicturesAndWallpapersFoldersComeFromTheSystem) {
    Desktop& desktop = *SystemPorts().desktop;
    const std::string pictures = desktop.userPicturesFolder();
    EXPECT_TRUE(SystemPorts().fileSystem->isFolder(pictures)) << pictures;
    EXPECT_EQ("Pictures", pictures.substr(pictures.find_last_of('\\') + 1)) << pictures;
    wchar_t windows[MAX_PATH] = L"";
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    EXPECT_EQ(Utf8FromWide(windows) + "\\Web\\Wallpaper", desktop.systemWallpapersFolder());
}
#else
// The pictures folder the XDG user-dirs file names, as file managers read
// it, or ~/Pictures; there is no system folder of wallpapers.
TEST(SystemDesktop, PicturesFolderFollowsTheUserDirsFile) {
    TempFolder home("corvella-home");
    const std::string h = home.path().substr(0, home.path().size() - 1);
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"HOME", "", false}, {"XDG_CONFIG_HOME", "", false}};
    for (Saved& v : saved)
        if (const char* old = std::getenv(v.name)) v.value = old, v.set = true;
    setenv("HOME", h.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    Desktop& desktop = *SystemPorts().desktop;
    EXPECT_EQ(h + "/Pictures", desktop.userPicturesFolder()) << "no user-dirs file";
    mkdir((h + "/.config").c_str(), 0755);
    struct {
        const char* line;
        std::string folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", h + "/Bilder"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/photos/\"", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", ""},
        {"XDG_PICTURES_DIR=\"relative\"", h + "/Pictures"},
    };
    for (const auto& c : cases) {
        std::ofstream(h + "/.config/user-dirs.dirs") << c.line << "\n";
        EXPECT_EQ(c.folder, desktop.userPicturesFolder()) << c.line;
    }
    mkdir((h + "/cfg").c_str(), 0755);
    std::ofstream(h + "/cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    setenv("XDG_CONFIG_HOME", (h + "/cfg").c_str(), 1);
    EXPECT_EQ(h + "/Fotos", desktop.userPicturesFolder());
    EXPECT_EQ("", desktop.systemWallpapersFolder());
    for (const Saved& v : saved) {
        if (v.set) setenv(v.name, v.value.c_str(), 1);
        else unsetenv(v.name);
    }
}
#endif

}  // namespace
