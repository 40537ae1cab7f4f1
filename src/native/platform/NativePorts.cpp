#include <iconv.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "core/ports/Clock.h"
#include "core/ports/Desktop.h"
#include "core/ports/SystemPorts.h"
#include "core/text/StoredText.h"
#include "native/platform/PosixFileSystem.h"

namespace {

// The pictures folder the user's XDG user-dirs file names, as the desktop's
// file managers read it: XDG_PICTURES_DIR="$HOME/Pictures", $HOME being the
// only variable the format allows; ~/Pictures where the file names none.
// Empty without a home, or where the file sets the folder to the home
// itself, which is how it says the user has none.
std::string XdgPicturesFolder() {
    const char* homeVar = std::getenv("HOME");
    if (!homeVar || !*homeVar) return std::string();
    const std::string home = homeVar;
    const char* configVar = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configVar && *configVar == '/' ? configVar : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string named = home + "/Pictures";
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t close = line.find('"', key.size());
        if (close == std::string::npos) continue;
        std::string value = line.substr(key.size(), close - key.size());
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        if (value.empty() || value[0] != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        named = value == home ? std::string() : value;
    }
    return named;
}

class PosixDesktop : public Desktop {
public:
    std::string tempFolder() override {
        const char* dir = std::getenv("TMPDIR");
        std::string folder = dir && *dir ? dir : "/tmp";
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    std::string userPicturesFolder() override { return XdgPicturesFolder(); }
    // No folder of wallpapers comes with the system natively.
    std::string systemWallpapersFolder() override { return std::string(); }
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
    std::size_t longestWallpaperPath() override { return 0; }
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

// Code page 932 to UTF-8 through the C library's converter. A byte the code
// page does not define, or a lead byte with no valid trail, becomes U+FFFD
// and the conversion goes on after it, so a damaged name is spoilt in that
// one place and the rest of the file is read. Without the converter (a C
// library built without it) every byte beyond ASCII reads as U+FFFD.
std::string Utf8FromCodePage932(const std::string& bytes) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) out += c;
            else out += kReplacement;
        }
        return out;
    }
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (done != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ: a byte that starts no character; EINVAL: a lead byte cut
        // off at the end. Either stands for one replaced character.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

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

// Natively the files of earlier versions are taken to be in code page 932,
// the code page of the settings files the program was made for. Names are
// compared with ASCII letters folded, the core's default.
void UseSystemCodePage() { stored_text::SetLegacyDecoder(Utf8FromCodePage932); }

// There is no metafile player here; the imaging kit's table keeps its empty
// entry and metafiles fail to load. Files are mapped and rows given back by
// the kit's own memory, which maps with mmap natively.
void UsePlatformImaging() {}
