#include <cstdlib>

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
    void setTileWallpaper(const std::string&) override {}
};

}  // namespace

Ports SystemPorts() {
    static PosixFileSystem fileSystem;
    static PosixDesktop desktop;
    Ports ports;
    ports.fileSystem = &fileSystem;
    ports.desktop = &desktop;
    return ports;
}

// Natively the data text is taken to be code page 932, the code page of the
// settings files the program was made for.
void UseSystemCodePage() {}

// There is no metafile player here; the imaging kit's table keeps its empty
// entry and metafiles fail to load.
void UsePlatformImaging() {}
