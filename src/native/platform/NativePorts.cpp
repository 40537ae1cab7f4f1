#include <chrono>
#include <cstdlib>
#include <ctime>

#include "core/ports/Clock.h"
#include "core/ports/Desktop.h"
#include "core/ports/SystemPorts.h"
#include "native/platform/PosixFileSystem.h"

namespace {

class PosixDesktop : public Desktop {
public:
    std::string tempFolder() override {
        const char* dir = std::getenv("TMPDIR");
        std::string folder = dir && *dir ? dir : "/tmp";
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    // There is no display natively; front ends that compose give their own size.
    Size screenSize() override { return Size{1024, 768}; }
    // There is no desktop natively: the native front end composes bitmaps
    // and has nothing to install them on, so these change nothing.
    void setTileWallpaper(const std::string&) override {}
    void setWallpaperStyle(const std::string&) override {}
    // Bitmaps of the whole desktop are composed as the newer systems tile them.
    int systemMajorVersion() override { return 10; }
    void setWallPaperValue(const std::string&) override {}
    void installWallpaper(const std::string&) override {}
    void blackOut(Size) override {}
    void repaintAll(Size) override {}
    void makeIconTextTransparent() override {}
};

class SteadyClock : public Clock {
public:
    // Truncated to 32 bits on purpose, to wrap as the Windows tick does.
    std::uint32_t tickMs() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
    LocalTime localTime() override {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        return LocalTime{parts.tm_hour, parts.tm_min};
    }
};

}  // namespace

Ports SystemPorts() {
    static PosixFileSystem fileSystem;
    static PosixDesktop desktop;
    static SteadyClock clock;
    Ports ports;
    ports.fileSystem = &fileSystem;
    ports.desktop = &desktop;
    ports.clock = &clock;
    return ports;
}

// Natively the data text is taken to be code page 932, the code page of the
// settings files the program was made for.
void UseSystemCodePage() {}

// There is no metafile player here; the imaging kit's table keeps its empty
// entry and metafiles fail to load. Files are mapped and rows given back by
// the kit's own memory, which maps with mmap natively.
void UsePlatformImaging() {}
