// Runs a few thousand wallpaper changes in a row, good ones and failing ones
// mixed, and prints what the process holds at checkpoints: resident memory
// and open files natively; handles, GDI and USER objects and memory on
// Windows. A change that leaks shows as a column that keeps growing.
//
//   corvella-soak CHANGES FOLDER
//
// FOLDER is made and filled with the pictures; the working folder is inside
// it. Natively the desktop is faked (there is none); on Windows the change
// goes to the real desktop, registry and message-box text, with the boxes
// counted instead of shown.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/imaging/Image.h"
#include "core/ports/Desktop.h"
#include "core/ports/Messages.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/util/PathSep.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct Usage {
    long memoryKb = 0;
    long handles = 0;  // open files natively
    long gdi = -1, user = -1;
};

#ifdef _WIN32
// Wine answers 0 for the handle count and for both object counts, whatever
// the process holds. There the kernel handles are counted by asking about
// every handle value, and the GDI objects by asking the type of every
// handle of the first 2048 table entries with every upper half; Wine makes a
// GDI handle from its table index and a 16-bit tag above it.
long probedHandles() {
    long n = 0;
    for (ULONG_PTR v = 4; v < 0x10000; v += 4) {
        DWORD flags;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++n;
    }
    return n;
}
long probedGdiObjects() {
    long n = 0;
    for (ULONG_PTR index = 0; index < 2048; ++index)
        for (ULONG_PTR tag = 0; tag < 0x10000; ++tag)
            if (GetObjectType(reinterpret_cast<HGDIOBJ>(index | (tag << 16)))) ++n;
    return n;
}
bool countsAnswered = true;

Usage measure() {
    Usage u;
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) u.memoryKb = long(pmc.PagefileUsage / 1024);
    DWORD handles = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &handles)) u.handles = long(handles);
    u.gdi = long(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    u.user = long(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    if (u.handles == 0 && u.gdi == 0) {
        countsAnswered = false;
        u.handles = probedHandles();
        u.gdi = probedGdiObjects();
    }
    return u;
}
void makeFolder(const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); }
#else
Usage measure() {
    Usage u;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    u.memoryKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++u.handles;
        closedir(d);
        u.handles -= 3;  // ".", ".." and the listing's own descriptor
    }
    return u;
}
void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }
#endif

// The system's desktop on Windows; natively a stand-in that only counts.
class CountingDesktop : public Desktop {
public:
    explicit CountingDesktop(Desktop* real) : real_(real) {}
    long installs = 0;
    std::string tempFolder() override { return real_ ? real_->tempFolder() : "/tmp/"; }
    std::string userPicturesFolder() override { return real_ ? real_->userPicturesFolder() : std::string(); }
    std::string systemWallpapersFolder() override { return real_ ? real_->systemWallpapersFolder() : std::string(); }
    Size screenSize() override { return Size{1920, 1080}; }
    void setTileWallpaper(const std::string& v) override {
        if (real_) real_->setTileWallpaper(v);
    }
    void setWallpaperStyle(const std::string& v) override {
        if (real_) real_->setWallpaperStyle(v);
    }
    int systemMajorVersion() override { return real_ ? real_->systemMajorVersion() : 10; }
    void setWallPaperValue(const std::string& v) override {
        if (real_) real_->setWallPaperValue(v);
    }
    void installWallpaper(const std::string& v) override {
        ++installs;
        if (real_) real_->installWallpaper(v);
    }
    std::size_t longestWallpaperPath() override { return real_ ? real_->longestWallpaperPath() : 0; }
    void blackOut(Size s) override {
        if (real_) real_->blackOut(s);
    }
    void repaintAll(Size s) override {
        if (real_) real_->repaintAll(s);
    }
    void makeIconTextTransparent() override {
        if (real_) real_->makeIconTextTransparent();
    }

private:
    Desktop* real_;
};

// Formats the error texts as a real box would, then counts instead of showing.
class CountingMessages : public Messages {
public:
    explicit CountingMessages(Messages* real) : real_(real) {}
    long shown = 0;
    void show(const std::string&) override { ++shown; }
    std::string lastErrorText() override { return real_ ? real_->lastErrorText() : "error"; }
    std::string text(UiText id) override { return real_ ? real_->text(id) : std::string(); }

private:
    Messages* real_;
};

void writePicture(const std::string& path, std::uint32_t w, std::uint32_t h, int seed) {
    imaging::Image im;
    im.Create(w, h, 24);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            im.SetPixelColor(x, y, imaging::RGBQuad{std::uint8_t(x * 7 + seed), std::uint8_t(y * 3), std::uint8_t(seed), 0});
    std::ofstream(path, std::ios::binary) << im.EncodeBmp();
}

void print(const char* label, long changes, const Usage& u) {
    std::printf("%-10s %7ld %10ld %8ld", label, changes, u.memoryKb, u.handles);
    if (u.gdi >= 0) std::printf(" %6ld %6ld", u.gdi, u.user);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvella-soak CHANGES FOLDER\n");
        return 2;
    }
    const long changes = std::atol(argv[1]);
    std::string folder = argv[2];
    if (folder.back() != path_sep::kSep) folder += path_sep::kSep;
    makeFolder(folder);
    UseSystemCodePage();
    UsePlatformImaging();

    // Pictures of several sizes and styles, a file that is not a picture,
    // and a working folder where the bitmap's name is taken by a folder, so
    // that every composition there fails.
    const std::vector<std::string> pictures = {folder + "small.bmp", folder + "wide.bmp", folder + "tall.bmp",
                                               folder + "broken.bmp"};
    writePicture(pictures[0], 64, 48, 1);
    writePicture(pictures[1], 800, 200, 2);
    writePicture(pictures[2], 120, 900, 3);
    std::ofstream(pictures[3], std::ios::binary) << "not a picture";
    const std::string work = folder + "work" + path_sep::kSep;
    const std::string blocked = folder + "blocked" + path_sep::kSep;
    makeFolder(work);
    makeFolder(blocked);
    makeFolder(blocked + "corvella.bmp");

    Ports ports = SystemPorts();
#ifdef _WIN32
    CountingDesktop desktop(ports.desktop);
#else
    CountingDesktop desktop(nullptr);
#endif
    CountingMessages messages(ports.messages);
    ports.desktop = &desktop;
    ports.messages = &messages;
    ports.mainWindow = nullptr;
    ports.launcher = nullptr;
    AppSettings settings;
    Session session;
    settings.wallpaperSources = {};
    settings.resizeMethod = ResizeMethod::AreaThenBicubic;
    settings.sizeThresholdPercent = 30;
    settings.panicFile = pictures[0];
    settings.blackOutDuringPanic = true;
    WallpaperChange change(settings, session, ports);

    std::printf("%-10s %7s %10s %8s%s\n", "", "changes", "memory KB", "handles",
#ifdef _WIN32
                "    GDI   USER"
#else
                ""
#endif
    );
    const auto started = std::chrono::steady_clock::now();
    long ok = 0, failed = 0;
    const long checkpoints[] = {changes / 10, changes / 4, changes / 2, changes * 3 / 4, changes};
    const char* const labels[] = {"10%", "25%", "50%", "75%", "end"};
    std::size_t next = 0;
    for (long i = 1; i <= changes; ++i) {
        settings.displayStyle = DisplayStyle(int(i % 5));
        settings.wallpaperFolder = (i % 7 == 0) ? blocked : work;
        bool done;
        if (i % 50 == 0) {
            change.panicChange();
            done = true;
        } else if (i % 10 == 0) {
            done = change.changeTo("", false);
        } else {
            done = change.changeTo(pictures[std::size_t(i) % pictures.size()], false);
        }
        (done ? ok : failed) += 1;
        if (i == 1) print("first", i, measure());
        while (next < 5 && i == checkpoints[next]) {
            print(labels[next], i, measure());
            ++next;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("changes made or cleared %ld, failed %ld, installs %ld, messages %ld\n", ok, failed, desktop.installs,
                messages.shown);
    std::printf("%.1f s, %.1f ms a change\n", seconds, seconds * 1000 / double(changes));
#ifdef _WIN32
    if (!countsAnswered)
        std::printf("the system answered 0 for the handle and object counts: handles and GDI objects were "
                    "counted by probing handle values (USER objects are not)\n");
#endif
    return 0;
}
