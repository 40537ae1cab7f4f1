// The change on several monitors, with the monitors, the per-monitor
// wallpaper object, the desktop and the file system faked: what each mode
// installs, the tiled bitmap of the whole desktop where the object is
// missing, and pictures chosen to suit each monitor's orientation. The
// pictures are real files: the change decodes from the disk.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "Fakes.h"
#include "TempFolder.h"
#include "core/imaging/Decoders.h"
#include "core/render/WallpaperChange.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

const RGBQuad kRed{0, 0, 255, 0}, kBlue{255, 0, 0, 0}, kGreen{0, 255, 0, 0};

struct MonitorRig : testing::Test {
    // The pictures' folder, the test's own, comes first: the pictures below
    // are written into it as the rig is made.
    TempFolder pictures{"corvella-monitors"};
    EventLog log;
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMainWindow window;
    FakeMessages messages;
    FakeMonitors monitors;
    FakePerMonitorWallpaper object;
    Ports ports;
    AppSettings settings;
    Session session;
    // Members are initialised in the order they are declared, so settings, session and ports have
    // to stand above this one.
    WallpaperChange change{settings, session, ports};
    const std::string work = P({"work", ""});
    const std::string bitmap = P({"work", "corvella.bmp"});
    const std::string second = P({"work", "corvella-2.bmp"});
    std::string red = writePicture("red.bmp", 8, 6, kRed);
    std::string blue = writePicture("blue.bmp", 8, 6, kBlue);
    std::string green = writePicture("green.bmp", 8, 6, kGreen);

    MonitorRig() {
        desktop.log = window.log = object.log = &log;
        desktop.screen = {32, 24};
        ports.fileSystem = &fs;
        ports.desktop = &desktop;
        ports.mainWindow = &window;
        ports.messages = &messages;
        ports.monitors = &monitors;
        ports.perMonitorWallpaper = &object;
        fs.addFolder(work, {});
        settings.wallpaperFolder = work;
        settings.intervalMs = 600000;
        // A primary and a portrait monitor left of it.
        monitors.monitors = {{0, 0, 32, 24}, {-16, 0, 16, 32}};
        object.attached = {{"\\\\?\\DISPLAY#1", {0, 0, 32, 24}}, {"\\\\?\\DISPLAY#2", {-16, 0, 16, 32}}};
        session.order = std::make_shared<OrderState>(session.wallpapers);
        session.order->setOrder(OrderKind::Ascending);
    }
    std::string pictureNamed(const std::string& name) const { return pictures.file(name); }
    std::string writePicture(const std::string& name, std::uint32_t w, std::uint32_t h, RGBQuad colour) const {
        Image im;
        im.Create(w, h, 24);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) im.SetPixelColor(x, y, colour);
        const std::string path = pictureNamed(name);
        std::ofstream(path, std::ios::binary) << im.EncodeBmp();
        return path;
    }
    void list(std::vector<std::string> files) {
        session.wallpapers = std::move(files);
        session.order->renewOrder();
    }
    // The written bitmap, decoded.
    Image written(const std::string& path) {
        Image im;
        const std::string& bytes = fs.files[path];
        EXPECT_TRUE(im.Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0)) << path;
        return im;
    }
};

// The tooltip as the tray keeps it: 127 bytes at most.
std::string tooltip(const std::string& names) { return ("tooltip Corvella:" + names).substr(0, 8 + 127); }

std::string sizeOf(const Image& im) { return std::to_string(im.GetWidth()) + "x" + std::to_string(im.GetHeight()); }

TEST_F(MonitorRig, TheObjectGivesEachMonitorItsFileOrSpansOnePicture) {
    list({red, blue, green});
    // A monitor the object lists but the system no longer shows is left
    // alone, as is one the object cannot give a wallpaper (detached).
    object.attached.push_back({"\\\\?\\DISPLAY#3", {4000, 0, 640, 480}});

    settings.monitorMode = MonitorMode::EachMonitor;
    change.move(OrderMove::Next, false);
    EXPECT_EQ((EventLog{"open", "position centre", "wallpaper \\\\?\\DISPLAY#1 " + bitmap,
                        "wallpaper \\\\?\\DISPLAY#2 " + second, "close", tooltip(red + "\n" + blue)}),
              log);
    EXPECT_EQ("32x24", sizeOf(written(bitmap)));
    EXPECT_EQ("16x32", sizeOf(written(second)));
    EXPECT_EQ(kBlue, written(second).GetPixelColor(3, 30));
    EXPECT_TRUE(desktop.tileWallpaper.empty());
    EXPECT_EQ("unset", desktop.wallPaperValue) << "the object keeps its own values";

    log.clear();
    settings.monitorMode = MonitorMode::Span;
    change.move(OrderMove::Next, false);
    EXPECT_EQ((EventLog{"open", "position span", "wallpaper * " + bitmap, "close", "tooltip Corvella:" + green}), log);
    EXPECT_EQ("48x32", sizeOf(written(bitmap))) << "the box around both";
    EXPECT_TRUE(messages.shown.empty());
}

// A picture each monitor's file leaves for the system to centre lies on the
// background the settings choose, which only black leaves to the system.
TEST_F(MonitorRig, TheObjectsCentredPicturesLieOnTheChosenBackground) {
    list({red, blue});
    settings.monitorMode = MonitorMode::EachMonitor;
    settings.displayStyle = DisplayStyle::Centre;
    const RGBQuad kOlive{0x10, 0x80, 0x80, 0};
    struct Case {
        Background background;
        const char* primarySize;
        const char* secondSize;
    } cases[] = {
        {Background::Black, "8x6", "8x6"},
        {Background::Colour, "32x24", "16x32"},
        {Background::Blurred, "32x24", "16x32"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.background));
        settings.background = k.background;
        settings.backgroundColour = 0x808010;
        session.shownSets = {};
        session.order->index = -1;
        change.move(OrderMove::Next, false);
        const Image first = written(bitmap), other = written(second);
        ASSERT_EQ(k.primarySize, sizeOf(first));
        ASSERT_EQ(k.secondSize, sizeOf(other));
        if (k.background == Background::Black) continue;
        // The picture at the truncated centre, the background around it.
        EXPECT_EQ(kRed, first.GetPixelColor(14, 11));
        EXPECT_EQ(kBlue, other.GetPixelColor(7, 15));
        const RGBQuad corner = first.GetPixelColor(0, 0), otherCorner = other.GetPixelColor(0, 31);
        if (k.background == Background::Colour) {
            EXPECT_EQ(kOlive, corner);
            EXPECT_EQ(kOlive, otherCorner);
        } else {
            EXPECT_EQ(kRed, corner) << "a blurred copy of a red picture is red";
            EXPECT_EQ(kBlue, otherCorner);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MonitorRig, WithoutTheObjectOneTiledBitmapHoldsEveryMonitor) {
    struct Case {
        const char* name;
        int mode;
        int version;
        bool available;
        bool registryOnly;
        // Columns 0..47 of the 48x32 bitmap at row 0 and row 28 (below the
        // primary): R red, B blue, - black.
        const char* top;
        const char* low;
    };
    const std::string R(32, 'R'), B(16, 'B'), K(32, '-');
    const std::vector<Case> cases = {
        {"Windows 7 tiles from the primary: the left monitor wraps to the right", 1, 6, false, false, "", ""},
        {"Windows 10 tiles from the box's corner", 1, 10, false, false, "", ""},
        {"at shutdown the object is not asked", 1, 10, true, true, "", ""},
    };
    list({red, blue});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        desktop.tileWallpaper.clear();
        desktop.wallpaperStyle.clear();
        session.order->index = -1;
        settings.monitorMode = MonitorMode(c.mode);
        desktop.majorVersion = c.version;
        object.available = c.available;
        change.move(OrderMove::Next, c.registryOnly);

        EventLog expected;
        if (!c.registryOnly) expected = {"open refused", "install " + bitmap};
        expected.push_back("WallPaper=" + bitmap);
        expected.push_back(tooltip(red + "\n" + blue));
        EXPECT_EQ(expected, log);
        EXPECT_EQ(std::vector<std::string>{"1"}, desktop.tileWallpaper);
        EXPECT_EQ(std::vector<std::string>{"0"}, desktop.wallpaperStyle);

        const Image im = written(bitmap);
        ASSERT_EQ("48x32", sizeOf(im));
        const std::string top = c.version < 10 ? R + B : B + R;
        const std::string low = c.version < 10 ? K + B : B + K;
        for (std::uint32_t row : {0u, 28u}) {
            std::string seen;
            for (std::uint32_t x = 0; x < 48; ++x) {
                const RGBQuad p = im.GetPixelColor(x, row);
                seen += p == kRed ? 'R' : p == kBlue ? 'B' : (p.red | p.green | p.blue) == 0 ? '-' : '?';
            }
            EXPECT_EQ(row == 0 ? top : low, seen) << "row " << row;
        }
    }
}

TEST_F(MonitorRig, OneMonitorOrTheFirstModeInstallsAsBeforeWithTheStyleWritten) {
    list({red, blue});
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        settings.monitorMode = MonitorMode(mode);
        // Mode 0 on two monitors, and every mode on one.
        monitors.monitors = mode == 0 ? monitors.monitors : std::vector<ScreenRect>{{0, 0, 32, 24}};
        log.clear();
        desktop.wallpaperStyle.clear();
        change.move(OrderMove::Next, false);
        EXPECT_EQ(std::vector<std::string>{"0"}, desktop.wallpaperStyle) << "Windows 10 would fill the screen";
        EXPECT_EQ("32x24", sizeOf(written(bitmap)));
        EXPECT_EQ(bitmap, desktop.wallPaperValue);
        EXPECT_EQ(1u, session.shownPictures.size());
    }
    // A centred picture tells the system to centre it, on any system.
    settings.displayStyle = DisplayStyle::Centre;
    desktop.tileWallpaper.clear();
    change.move(OrderMove::Next, false);
    EXPECT_EQ(std::vector<std::string>{"0"}, desktop.tileWallpaper);
    EXPECT_EQ("8x6", sizeOf(written(bitmap)));
}

TEST_F(MonitorRig, NamedFilesGoToThePrimaryAndPanicToEveryMonitor) {
    list({red, blue, green});
    settings.monitorMode = MonitorMode::EachMonitor;
    object.available = false;
    ASSERT_TRUE(change.changeTo(green, false));
    EXPECT_EQ((std::vector<std::string>{green, red}), session.shownPictures) << "the others take the next picks";
    EXPECT_EQ(0, session.order->index);

    settings.panicFile = blue;
    settings.blackOutDuringPanic = false;
    change.panicChange();
    EXPECT_EQ((std::vector<std::string>{blue}), session.shownPictures);
    const Image im = written(bitmap);
    EXPECT_EQ(kBlue, im.GetPixelColor(0, 0));
    EXPECT_EQ(kBlue, im.GetPixelColor(40, 0));
    EXPECT_EQ(0, session.order->index) << "the panic change does not move the order";
}

TEST_F(MonitorRig, ANewLayoutComposesThePicturesAgainWithoutMovingTheOrder) {
    list({red, blue, green});
    settings.monitorMode = MonitorMode::EachMonitor;
    object.available = false;
    change.move(OrderMove::Next, false);
    ASSERT_EQ("48x32", sizeOf(written(bitmap)));
    const int index = session.order->index;

    // A third monitor plugged in right of the primary.
    monitors.monitors.push_back({32, 0, 20, 10});
    change.recompose();
    const Image im = written(bitmap);
    EXPECT_EQ("68x32", sizeOf(im));
    EXPECT_EQ(index, session.order->index);
    // The new monitor shows the first picture again until the next change.
    EXPECT_EQ(kRed, im.GetPixelColor(60, 0));
    EXPECT_EQ((std::vector<std::string>{red, blue}), session.shownPictures);
}

TEST_F(MonitorRig, MonitorsTakePicturesOfTheirOrientationReadOnce) {
    const std::string wideA = writePicture("wideA.bmp", 12, 8, kRed);
    const std::string wideB = writePicture("wideB.bmp", 12, 8, kGreen);
    const std::string tall = writePicture("tall.png.bmp", 8, 12, kBlue);
    const std::string junk = pictureNamed("junk.bmp");
    std::ofstream(junk, std::ios::binary) << "not a picture";
    list({wideA, junk, wideB, tall});
    settings.monitorMode = MonitorMode::EachMonitor;
    settings.matchOrientation = true;
    object.available = false;

    change.move(OrderMove::Next, false);
    EXPECT_EQ((std::vector<std::string>{wideA, tall}), session.shownPictures);
    change.move(OrderMove::Next, false);
    EXPECT_EQ((std::vector<std::string>{wideA, tall}), session.shownPictures) << "the only tall one again";
    EXPECT_EQ(4u, change.shapes().headersRead()) << "each header once";

    // Nothing tall in the list: the portrait monitor takes the next as it is.
    list({wideA, wideB});
    session.shownSets.clear();
    change.move(OrderMove::Next, false);
    EXPECT_EQ((std::vector<std::string>{wideA, wideB}), session.shownPictures);

    // A picture written anew is read anew.
    writePicture("wideB.bmp", 6, 30, kGreen);
    std::FILE* f = std::fopen(wideB.c_str(), "ab");
    std::fputs("x", f);
    std::fclose(f);
    const std::size_t before = change.shapes().headersRead();
    EXPECT_EQ(PictureShapes::Shape::Tall, change.shapes().shapeOf(wideB));
    EXPECT_EQ(before + 1, change.shapes().headersRead());
}

}  // namespace

namespace {

// Column c of row 0 of an image.
RGBQuad topAt(const Image& im, std::uint32_t c) { return im.GetPixelColor(c, 0); }

}  // namespace

// The second monitor's picture is composed on a thread of its own; when it
// fails, the change names that picture, not the primary's, with or without
// the per-monitor object.
TEST_F(MonitorRig, AFailureOfTheSecondThreadNamesItsOwnPicture) {
    // A monitor of no width leaves no screen to compose for.
    monitors.monitors = {{0, 0, 32, 24}, {-16, 0, 0, 32}};
    object.attached = {{"\\\\?\\DISPLAY#1", {0, 0, 32, 24}}, {"\\\\?\\DISPLAY#2", {-16, 0, 0, 32}}};
    settings.monitorMode = MonitorMode::EachMonitor;
    messages.lastError = "Access is denied.";
    list({red, blue});
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "with the object" : "one bitmap for the desktop");
        object.available = available;
        messages.shown.clear();
        log.clear();
        session.order->index = -1;
        session.shownSets.clear();
        change.move(OrderMove::Next, false);
        EXPECT_EQ((std::vector<std::string>{
                      "BitmapNotWritten: NoMemoryForPicture | ",
                      "ChangeFailed: " + blue + " | NoMemoryForPicture | Access is denied.",
                  }),
                  messages.shown);
        for (const std::string& event : log) EXPECT_EQ(std::string::npos, event.find("wallpaper")) << event;
        EXPECT_TRUE(session.shownPictures.empty());
    }
}

// Settings edited while a change composes (a message box of the change lets
// the settings sheet store them) do not reach the rest of that change: not
// the pictures composed on this thread, and not those of the second thread,
// which composes by a copy taken when the change began. The edit comes from
// the first part's hand-over, before the second pair's thread starts.
TEST_F(MonitorRig, SettingsEditedDuringACompositionDoNotReachItsOtherParts) {
    // Left half red, right half blue: a mirrored copy is told apart.
    Image halves;
    halves.Create(8, 6, 24);
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) halves.SetPixelColor(x, y, x < 4 ? kRed : kBlue);
    const std::string picture = pictureNamed("halves.bmp");
    std::ofstream(picture, std::ios::binary) << halves.EncodeBmp();

    settings.displayStyle = DisplayStyle::Fit;
    settings.resizeMethod = ResizeMethod::Nearest;
    const std::vector<WallpaperRenderer::Part> parts(4, WallpaperRenderer::Part{picture, {16, 12}});
    auto composeAll = [&](bool editing) {
        std::vector<Image> made(parts.size());
        const bool composed = change.renderer().composeEach(parts, [&](std::size_t k, WallpaperRenderer::Composition& c) {
            made[k] = std::move(c.image);
            if (editing && k == 0) {
                settings.mirror = true;
                settings.displayStyle = DisplayStyle::Centre;
            }
        });
        EXPECT_TRUE(composed);
        return made;
    };
    const std::vector<Image> made = composeAll(true);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ("16x12", sizeOf(made[k])) << "fitted, not centred";
        EXPECT_EQ(kRed, topAt(made[k], 0)) << "not mirrored";
        EXPECT_EQ(kBlue, topAt(made[k], 15));
    }
    // The next composition takes the edited settings.
    const std::vector<Image> after = composeAll(false);
    EXPECT_EQ("8x6", sizeOf(after[3]));
    EXPECT_EQ(kBlue, topAt(after[3], 0));
}
