// corvella-cli: the command-line front end of the wallpaper core.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/render/MonitorLayout.h"
#include "core/render/WallpaperRenderer.h"
#include "core/ports/SystemPorts.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsFile.h"
#include "core/util/Random.h"

namespace {

const char kUsage[] =
    "usage: corvella-cli scan --ini FILE\n"
    "       corvella-cli settings --ini FILE --out FILE2\n"
    "       corvella-cli order --ini FILE --seed N OP...   (OP: next previous random\n"
    "                          nextDirectory previousDirectory randomDirectoryHead)\n"
    "       corvella-cli render --ini FILE --screen WxH IMAGE OUT\n"
    "       corvella-cli render --ini FILE --monitors LAYOUT IMAGE... OUT\n"
    "                          (LAYOUT: WxH+X+Y,... the primary first, at +0+0)\n";

// The command line itself is at fault. main adds a pointer to the usage and returns 2.
struct UsageError {
    std::string message;
};
// The command was well formed but could not be carried out; main returns 1. Neither error type
// derives from std::exception, so the handlers around the rendering let both through to main.
struct RunError {
    std::string message;
};

// The options of one command: --name VALUE pairs and the remaining words.
struct Arguments {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> words;

    // Starts at index 2, past the program name and the command. An option takes the following word
    // whatever it looks like, and a lone "--" counts as a word. For "order --ini a.ini --seed 7
    // next random", options holds ini=a.ini and seed=7, and words holds next and random.
    Arguments(const std::vector<std::string>& argv, const std::vector<std::string>& known) {
        const std::size_t argc = argv.size();
        for (std::size_t i = 2; i < argc; ++i) {
            std::string a = argv[i];
            if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
                std::string name = a.substr(2);
                bool isKnown = false;
                for (const std::string& k : known) isKnown = isKnown || k == name;
                if (!isKnown) throw UsageError{"unknown option " + a};
                if (i + 1 >= argc) throw UsageError{"option " + a + " needs a value"};
                // Refused because get returns the first match, so a second value would be ignored
                // silently.
                if (has(name)) throw UsageError{"option " + a + " given twice"};
                options.emplace_back(name, argv[++i]);
            } else {
                words.push_back(a);
            }
        }
    }
    bool has(const std::string& name) const {
        for (const auto& o : options)
            if (o.first == name) return true;
        return false;
    }
    // Throws when the option is absent, so a command can ask for a required option without calling
    // has first. The reference points into options and is good only while this object lives.
    const std::string& get(const std::string& name) const {
        for (const auto& o : options)
            if (o.first == name) return o.second;
        throw UsageError{"missing option --" + name};
    }
};

// Passes every call on to the system's file system and remembers the folders
// that exist but could not be listed, which the scan itself passes over.
class CheckedFileSystem : public FileSystem {
public:
    explicit CheckedFileSystem(FileSystem& inner) : inner_(inner) {}
    bool isFolder(const std::string& path) override { return inner_.isFolder(path); }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    ListResult listFolder(const std::string& folder, std::vector<std::string>& names) override {
        ListResult r = inner_.listFolder(folder, names);
        // Only the first such folder is kept, as one is enough for the error message. The result
        // goes back unchanged, so the caller behaves just as it would without this wrapper.
        if (r == ListResult::Unreadable && unreadable.empty()) unreadable = folder;
        return r;
    }
    ListResult listEntries(const std::string& folder, std::vector<Entry>& entries) override {
        ListResult r = inner_.listEntries(folder, entries);
        if (r == ListResult::Unreadable && unreadable.empty()) unreadable = folder;
        return r;
    }
    std::string folderIdentity(const std::string& path) override { return inner_.folderIdentity(path); }
    bool readFile(const std::string& path, std::string& bytes) override { return inner_.readFile(path, bytes); }
    bool replaceFile(const std::string& path, const std::vector<Piece>& pieces) override {
        return inner_.replaceFile(path, pieces);
    }
    bool removeFile(const std::string& path) override { return inner_.removeFile(path); }
    using FileSystem::replaceFile;

    // Empty as long as no listing has come back Unreadable.
    std::string unreadable;

private:
    FileSystem& inner_;
};

// Reads the settings file as the program does at start-up. Unlike the
// program, the command insists that the file exists and that every source
// folder that exists could be listed.
// What one command works on: the settings, the session they start and the
// system's services.
struct Program {
    // ports holds plain pointers to services owned elsewhere. Its file system is the
    // CheckedFileSystem in main, which is declared before the Program and so outlives it.
    AppSettings settings;
    Session session;
    Ports ports;
};

// fs must be the very object that app.ports.fileSystem points to. Listings made while the settings
// are read then leave their failures in fs.unreadable, which can therefore be examined only after
// ReadSettingsFile returns.
void readSettings(Program& app, CheckedFileSystem& fs, const std::string& path) {
    if (fs.isFolder(path)) throw RunError{"the settings file is a folder: " + path};
    app.session.settingsPath = path;
    if (!ReadSettingsFile(path, app.settings, app.session, app.ports))
        throw RunError{"cannot read the settings file " + path};
    if (!fs.unreadable.empty()) throw RunError{"cannot read the folder " + fs.unreadable};
}

void writeOut(const std::string& text) {
    if (!WriteText(stdout, text)) throw RunError{"cannot write to standard output"};
}

// The result of the write is dropped: when stderr itself fails there is nowhere left to report it.
void complain(const std::string& text) { WriteText(stderr, "corvella-cli: " + text + "\n"); }

int scan(Program& app, CheckedFileSystem& fs, const Arguments& args) {
    if (!args.words.empty()) throw UsageError{"unexpected argument " + args.words.front()};
    readSettings(app, fs, args.get("ini"));
    // Written in blocks, so that a long list is not held twice.
    std::string out;
    for (const std::string& path : app.session.wallpapers) {
        out += path;
        out += '\n';
        // A block goes out once it reaches 65536 bytes, so out exceeds that by less than one path
        // and its line feed.
        if (out.size() >= (1u << 16)) {
            writeOut(out);
            out.clear();
        }
    }
    // Writes the remainder. With no wallpapers the text is empty, which merely flushes the stream,
    // and the command still succeeds with no output.
    writeOut(out);
    return 0;
}

int settings(Program& app, CheckedFileSystem& fs, const Arguments& args) {
    if (!args.words.empty()) throw UsageError{"unexpected argument " + args.words.front()};
    // Fetched before the settings are read, so that a missing --out is reported without touching
    // any file.
    const std::string& target = args.get("out");
    readSettings(app, fs, args.get("ini"));
    // Reached only when every check in readSettings has passed, so a source folder that could not
    // be listed leaves the target unwritten.
    if (!WriteSettingsFile(target, app.settings, app.session, fs)) throw RunError{"cannot write the settings file " + target};
    return 0;
}

std::uint32_t parseSeed(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // strtoull alone is too lenient. It wraps negative numbers round to large ones, stops quietly
    // at the first stray character ("7x" leaves end at the x), and for an empty text leaves end at
    // the terminator, which looks like success. 4294967295 is accepted, 4294967296 is not.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE || v > 0xFFFFFFFFull)
        throw UsageError{"the seed must be a number from 0 to 4294967295: " + text};
    return static_cast<std::uint32_t>(v);
}

int order(Program& app, CheckedFileSystem& fs, const Arguments& args) {
    const char* const ops[] = {"next", "previous", "random", "nextDirectory", "previousDirectory",
                               "randomDirectoryHead"};
    if (args.words.empty()) throw UsageError{"order needs at least one OP"};
    // Every OP is checked before any is carried out, so a misspelt last word produces an error and
    // no partial output.
    for (const std::string& w : args.words) {
        bool known = false;
        for (const char* op : ops) known = known || w == op;
        if (!known) throw UsageError{"unknown OP " + w};
    }
    // Must come before the settings are read and the order is used: the shuffled orders draw from
    // rng in their constructors. Seeding later could leave a permutation that differs from run to
    // run for the same seed.
    rng::seed(parseSeed(args.get("seed")));
    readSettings(app, fs, args.get("ini"));
    OrderState& state = *app.session.order;
    std::string out;
    for (const std::string& op : args.words) {
        // The first three operations return an index that has to be stored here; the directory
        // operations work on the state themselves. Each OP starts from where the one before it
        // ended.
        if (op == "next") state.index = state.order().next();
        else if (op == "previous") state.index = state.order().previous();
        else if (op == "random") state.index = state.order().random();
        else if (op == "nextDirectory") state.nextDirectory();
        else if (op == "previousDirectory") state.previousDirectory();
        else state.randomDirectoryHead();
        // One line per OP, holding the zero-based place in the list rather than the path.
        out += std::to_string(state.index) + '\n';
    }
    writeOut(out);
    return 0;
}

// The desktop as the render command sees it: the screen size it was given,
// and no registry to write to. The command composes the bitmap only; it
// never installs it.
class RenderDesktop : public Desktop {
public:
    // Keeps a reference to inner, which has to outlive this object.
    RenderDesktop(Desktop& inner, Size screen) : inner_(inner), screen_(screen) {}
    std::string tempFolder() override { return inner_.tempFolder(); }
    std::string userPicturesFolder() override { return inner_.userPicturesFolder(); }
    std::string systemWallpapersFolder() override { return inner_.systemWallpapersFolder(); }
    Size screenSize() override { return screen_; }
    // Tiling and style settings are accepted and dropped, so a caller may make them during a
    // render without any effect on the system. The calls that would change the desktop throw
    // instead.
    void setTileWallpaper(const std::string&) override {}
    void setWallpaperStyle(const std::string&) override {}
    // Bitmaps of the whole desktop are written in the form the oldest
    // systems tile, from the primary monitor's corner.
    int systemMajorVersion() override { return 6; }
    void setWallPaperValue(const std::string&) override { refuse(); }
    void installWallpaper(const std::string&) override { refuse(); }
    std::size_t longestWallpaperPath() override { return inner_.longestWallpaperPath(); }
    void blackOut(Size) override { refuse(); }
    void repaintAll(Size) override { refuse(); }
    void makeIconTextTransparent() override { refuse(); }

private:
    // The exception derives from std::exception, so during a render it ends in the local handler
    // and the command returns 2.
    [[noreturn]] static void refuse() { throw std::logic_error("the render command does not install wallpapers"); }
    Desktop& inner_;
    Size screen_;
};

Desktop::Size parseScreen(const std::string& text) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly 3 conversions means width, letter, height and nothing after them: "1920x1080p" also
    // fills extra, gives 4 and is refused. A minus sign gets through %u as a huge number, which
    // the upper bound catches. Both "1920x1080" and "1920X1080" pass.
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w == 0 ||
        h == 0 || w > 65535 || h > 65535)
        throw UsageError{"the screen size must be WIDTHxHEIGHT, each 1 to 65535: " + text};
    return Desktop::Size{static_cast<int>(w), static_cast<int>(h)};
}

// The render command for a layout of monitors: the settings' monitor mode
// says whether the primary alone, each monitor or the whole box takes a
// picture. Modes 1 and 2 write the bitmap of the whole desktop in the form
// that tiles from the primary's corner.
int renderMonitors(Program& app, CheckedFileSystem& fs, const Arguments& args) {
    std::vector<ScreenRect> monitors;
    std::string error;
    if (!ParseMonitorLayout(args.get("monitors"), monitors, error)) throw UsageError{error};
    // The last word is the output and all before it are images, so two words are the minimum.
    if (args.words.size() < 2) throw UsageError{"render needs IMAGE... and OUT"};
    std::vector<std::string> images(args.words.begin(), args.words.end() - 1);
    const std::string& out = args.words.back();
    readSettings(app, fs, args.get("ini"));
    const MonitorMode mode = app.settings.monitorMode;
    // Can be checked only now, since the mode comes from the settings file. The indexing of images
    // further down relies on the counts being equal.
    if (mode == MonitorMode::EachMonitor && images.size() != monitors.size())
        throw UsageError{"each monitor takes one IMAGE: " + std::to_string(monitors.size()) + " monitors, " +
                         std::to_string(images.size()) + " images"};
    if (mode == MonitorMode::Span && images.size() != 1) throw UsageError{"one IMAGE spans the monitors"};

    Ports ports = app.ports;
    // The layout lists the primary first, so entry 0 gives the size reported as the screen.
    const Desktop::Size primary{static_cast<int>(monitors[0].width), static_cast<int>(monitors[0].height)};
    RenderDesktop desktop(*ports.desktop, primary);
    ports.desktop = &desktop;
    WallpaperRenderer renderer(app.settings, ports);
    renderer.setBitmapPath(out);
    try {
        if (mode == MonitorMode::Primary) {
            // False means the picture did not load and gives exit code 1, while an exception from
            // rendering gives 2.
            if (!renderer.render(images[0])) {
                complain("cannot load the image " + images[0]);
                return 1;
            }
            writeOut(renderer.centred() ? "centred\n" : "composed\n");
            return 0;
        }
        // The pictures go to the monitors in the order the change gives them.
        std::vector<std::string> pictures;
        // k is a monitor's place in the layout, and so also the place of its image. With two
        // monitors and an order of 1, 0, pictures becomes images[1], images[0]. When one image
        // spans them all, it is repeated for every entry.
        for (std::size_t k : PictureOrder(monitors)) pictures.push_back(images[mode == MonitorMode::EachMonitor ? k : 0]);
        WallpaperRenderer::Composition whole;
        if (!renderer.composeDesktop(monitors, pictures, mode == MonitorMode::Span, TileOrigin::Primary, whole)) {
            complain("cannot load an image of " + args.get("monitors"));
            return 1;
        }
        // Inside the try, so an exception while saving also gives exit code 2, and "composed" is
        // printed only after saving has returned.
        renderer.save(whole, out);
    } catch (const std::exception& e) {
        complain(e.what());
        return 2;
    }
    writeOut("composed\n");
    return 0;
}

int render(Program& app, CheckedFileSystem& fs, const Arguments& args) {
    // The two forms part here, because a layout allows several images while a single screen takes
    // exactly one.
    if (args.has("monitors")) {
        if (args.has("screen")) throw UsageError{"give --screen or --monitors, not both"};
        return renderMonitors(app, fs, args);
    }
    if (args.words.size() != 2) throw UsageError{"render needs IMAGE and OUT"};
    // Parsed before the settings are read, so a bad size is reported without waiting for the
    // source folders.
    Desktop::Size screen = parseScreen(args.get("screen"));
    readSettings(app, fs, args.get("ini"));

    Ports ports = app.ports;
    RenderDesktop desktop(*ports.desktop, screen);
    // As in renderMonitors, only the local copy is redirected, and the renderer must be built
    // after this to receive it.
    ports.desktop = &desktop;

    WallpaperRenderer renderer(app.settings, ports);
    // The bitmap path is set before render is called, so the result goes to OUT.
    renderer.setBitmapPath(args.words[1]);
    try {
        if (!renderer.render(args.words[0])) {
            complain("cannot load the image " + args.words[0]);
            return 1;
        }
    } catch (const std::exception& e) {
        // Anything thrown once the picture has loaded is a composition failure.
        complain(e.what());
        return 2;
    }
    // Tells the caller which of the two outcomes the renderer reports; it is asked only after a
    // successful render.
    writeOut(renderer.centred() ? "centred\n" : "composed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Paths go out as UTF-8, with plain line feeds on every platform.
    PrepareStandardStreams();
    UseSystemCodePage();
    UsePlatformImaging();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    // Also covers the empty list that Utf8Arguments returns on Windows when the command line
    // cannot be split.
    if (args.size() < 2) {
        complain("no command given (corvella-cli --help shows the usage)");
        return 2;
    }
    const std::string& command = args[1];
    try {
        Ports ports = SystemPorts();
        // The wrapper takes the system's file system before the pointer is replaced; the other way
        // round it would wrap itself and recurse without end.
        CheckedFileSystem fs(*ports.fileSystem);
        ports.fileSystem = &fs;
        Program app;
        app.ports = ports;
        // Each command names the options it knows, so "scan --seed 1" fails as an unknown option.
        // The temporary Arguments lives until the command returns, which keeps the references
        // handed out by get valid.
        if (command == "scan") return scan(app, fs, Arguments(args, {"ini"}));
        if (command == "settings") return settings(app, fs, Arguments(args, {"ini", "out"}));
        if (command == "order") return order(app, fs, Arguments(args, {"ini", "seed"}));
        if (command == "render") return render(app, fs, Arguments(args, {"ini", "screen", "monitors"}));
        if (command == "--help" || command == "-h" || command == "help") {
            writeOut(kUsage);
            return 0;
        }
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& e) {
        complain(e.message + " (corvella-cli --help shows the usage)");
        return 2;
    } catch (const RunError& e) {
        complain(e.message);
        return 1;
    } catch (const std::exception& e) {
        // Failures thrown outside the rendering blocks, such as while reading settings, end here
        // with code 1.
        complain(e.what());
        return 1;
    }
}
