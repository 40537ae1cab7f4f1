// The change transaction, its wrappers, the tick and the timed changes, with
// the desktop, the main window, the launcher and the message box faked. The
// pictures are real files: the change decodes from the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Fakes.h"
#include "TempFolder.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/scheduler/IntervalTimer.h"
#include "core/scheduler/TimedChanges.h"
#include "core/scheduler/TimedChange.h"
#include "core/text/Utf8Text.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

// Small pictures on the disk, and a name beside them that holds nothing, in
// a folder of the test's own: CTest runs the tests of this file in parallel
// processes, and one test must not rewrite a picture another reads. The
// folder goes with the test.
struct Pictures {
    TempFolder folder{"corvella-change"};
    std::string dir = folder.path();
    std::string red = dir + "red.bmp";
    std::string blue = dir + "blue.bmp";
    std::string missing = dir + "missing.bmp";

    Pictures() {
        write(red, RGBQuad{0, 0, 255, 0});
        write(blue, RGBQuad{255, 0, 0, 0});
    }
    static void write(const std::string& path, RGBQuad colour) {
        Image im;
        im.Create(8, 6, 24);
        for (std::uint32_t y = 0; y < 6; ++y)
            for (std::uint32_t x = 0; x < 8; ++x) im.SetPixelColor(x, y, colour);
        std::ofstream(path, std::ios::binary) << im.EncodeBmp();
    }
};

struct ChangeRig : testing::Test {
    Pictures pictures;
    EventLog log;
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMainWindow window;
    FakeLauncher launcher;
    FakeMessages messages;
    FakeClock clock;
    Ports ports;
    AppSettings settings;
    Session session;
    WallpaperChange change{settings, session, ports};
    IntervalTimer timer{settings, session, ports, change};
    TimedChanges timedChanges{settings, session, ports, change};
    const std::string work = P({"work", ""});
    const std::string bitmap = P({"work", "corvella.bmp"});

    ChangeRig() {
        desktop.log = window.log = launcher.log = &log;
        desktop.screen = {32, 24};
        ports.fileSystem = &fs;
        ports.desktop = &desktop;
        ports.mainWindow = &window;
        ports.launcher = &launcher;
        ports.messages = &messages;
        ports.clock = &clock;
        fs.addFolder(work, {});
        fs.addFolder(desktop.temp, {});
        settings.wallpaperFolder = work;
        settings.intervalMs = 600000;
        settings.intervalChangeOn = true;
        session.order = std::make_shared<OrderState>(session.wallpapers);
        session.order->setOrder(OrderKind::Ascending);
    }

    // The order was made for the old files, so it is renewed after the list is replaced. Tests
    // that depend on the index set it after this call.
    void list(std::vector<std::string> files) {
        session.wallpapers = std::move(files);
        session.order->renewOrder();
    }
};

// The whole log is compared, so an extra step fails a case just as a missing or misplaced one
// does. The icon text comes after the install and before the value, and the tooltip after both.
TEST_F(ChangeRig, ChangeInstallsTheBitmapThenWritesTheValueAndTheTooltip) {
    struct Case {
        const char* name;
        bool registryOnly;
        int transIcon;
        int timeSpan;
        bool windowExists;
        EventLog expected;
    };
    const std::string tip = "tooltip Corvella:" + pictures.red;
    const std::vector<Case> cases = {
        {"plain change", false, 0, 600000, true, {"install " + bitmap, "WallPaper=" + bitmap, tip}},
        {"icon text made transparent after the install", false, 1, 600000, true,
         {"install " + bitmap, "icon text transparent", "WallPaper=" + bitmap, tip}},
        {"registry only leaves the desktop alone", true, 0, 600000, true, {"WallPaper=" + bitmap, tip}},
        {"no interval posts the next tick", false, 0, 0, true,
         {"install " + bitmap, "WallPaper=" + bitmap, tip, "timer message"}},
        {"no window: no tooltip and no tick", false, 0, 0, false, {"install " + bitmap, "WallPaper=" + bitmap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Otherwise the bitmap of an earlier case could pass for this one's. The bitmap is written
        // even when only the registry is to change.
        fs.files.clear();
        settings.transparentIconText = c.transIcon;
        settings.intervalMs = c.timeSpan;
        window.windowExists = c.windowExists;
        EXPECT_TRUE(change.changeTo(pictures.red, c.registryOnly));
        EXPECT_EQ(c.expected, log);
        ASSERT_EQ(1u, fs.files.count(bitmap));
        // The first two bytes of every BMP file.
        EXPECT_EQ("BM", fs.files[bitmap].substr(0, 2));
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(ChangeRig, FileThatCannotBeLoadedRescansQuietly) {
    settings.wallpaperSources = Plain({P({"pics"})});
    fs.addFolder(P({"pics", ""}), {"now.jpg", "notes.txt"});
    list({pictures.missing});
    EXPECT_FALSE(change.changeTo(pictures.missing, false));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(std::vector<std::string>{P({"pics", "now.jpg"})}, session.wallpapers);
}

TEST_F(ChangeRig, CompositionFailureIsShownTwiceAndKeepsTheOldWallpaper) {
    // The picture itself loads; only writing the composed bitmap fails.
    fs.failWrites = true;
    messages.lastError = "Access is denied.";
    EXPECT_FALSE(change.changeTo(pictures.red, false));
    // The value is written after the bitmap, so a failed write leaves the registry and the desktop
    // as they were.
    EXPECT_TRUE(log.empty());
    const std::string failure = "CannotOpenPath: " + bitmap;
    // The first message comes from writing the bitmap. The second, from the change around it,
    // names the picture and carries the same failure. Both end with the system's error text.
    EXPECT_EQ((std::vector<std::string>{
                  "BitmapNotWritten: " + failure + " | Access is denied.",
                  "ChangeFailed: " + pictures.red + " | " + failure + " | Access is denied.",
              }),
              messages.shown);
}

// Clearing runs the other way round from a picture: first the value is emptied, then the desktop
// is set to no file.
TEST_F(ChangeRig, ClearingEmptiesTheValueRemovesTheBitmapAndSaysSo) {
    for (bool registryOnly : {false, true}) {
        SCOPED_TRACE(registryOnly ? "registry only" : "at once");
        log.clear();
        fs.files[bitmap] = "old";
        EXPECT_TRUE(change.changeTo("", registryOnly));
        // The desktop is cleared at once even when only the registry would be
        // written for a picture.
        EXPECT_EQ((EventLog{"WallPaper=", "install ", "tooltip Corvella:壁紙なし"}), log);
        EXPECT_EQ(0u, fs.files.count(bitmap));
    }
    // A bitmap that is not there is no failure.
    EXPECT_TRUE(change.changeTo("", false));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ChangeRig, WorkingFolderFallsBackAndAlwaysEndsInASeparator) {
    struct Case {
        const char* name;
        std::string setting;
        std::vector<std::string> folders;  // what exists
        std::string expected;
    };
    const char sep = path_sep::kSep;
    // 表 is 0x95 0x5C in Shift-JIS, whose second byte is a backslash's byte;
    // in UTF-8 no byte of it is.
    const std::string hyou = "表";
    const std::vector<Case> cases = {
        {"missing folder", P({"gone", ""}), {}, desktop.temp},
        {"empty setting", "", {}, desktop.temp},
        {"no separator at the end", P({"work"}), {P({"work"})}, P({"work", ""})},
        {"name ending in a character beyond ASCII", P({"w", "a" + hyou}), {P({"w", "a" + hyou})},
         P({"w", "a" + hyou}) + sep},
        {"name ending in one beyond the basic plane", P({"w", "a😀"}), {P({"w", "a😀"})}, P({"w", "a😀"}) + sep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : c.folders) fs.addFolder(f, {});
        settings.wallpaperFolder = c.setting;
        EXPECT_TRUE(change.changeTo(pictures.red, false));
        EXPECT_EQ(c.expected, settings.wallpaperFolder);
        EXPECT_EQ(1u, fs.files.count(c.expected + "corvella.bmp"));
        EXPECT_EQ(c.expected + "corvella.bmp", desktop.wallPaperValue);
    }
}

TEST_F(ChangeRig, AWallpaperFolderTooLongForTheSystemIsNamedOnceAndGivesWayToTheTemporaryFolder) {
    // The limit counts UTF-16 units, and the bitmap of the sixteenth monitor
    // must fit as well as the first one's.
    desktop.wallpaperPathLimit = 259;
    const std::string name = "corvella-16.bmp";
    auto folderOfUnits = [&](std::size_t units) {
        // 😀 is two units in four bytes. (Few of them: a message keeps 511
        // bytes of its text.)
        std::string folder = work + "😀😀😀";
        while (utf8_text::utf16Length(folder) < units) folder += "a";
        return folder;
    };
    const std::string fits = folderOfUnits(259 - name.size() - 1) + path_sep::kSep;
    const std::string tooLong = folderOfUnits(259 - name.size()) + path_sep::kSep;
    ASSERT_EQ(259u, utf8_text::utf16Length(fits + name));
    fs.addFolder(fits, {});
    fs.addFolder(tooLong, {});

    settings.wallpaperFolder = fits;
    EXPECT_TRUE(change.changeTo(pictures.red, false));
    EXPECT_EQ(fits, settings.wallpaperFolder);
    EXPECT_TRUE(messages.shown.empty());

    settings.wallpaperFolder = tooLong;
    EXPECT_TRUE(change.changeTo(pictures.red, false));
    EXPECT_EQ(desktop.temp, settings.wallpaperFolder);
    EXPECT_EQ(desktop.temp + "corvella.bmp", desktop.wallPaperValue);
    EXPECT_EQ(std::vector<std::string>{"WallpaperFolderTooLong: " + tooLong + " | " + desktop.temp}, messages.shown);
    // The next change goes to the temporary folder without a word.
    EXPECT_TRUE(change.changeTo(pictures.red, false));
    EXPECT_EQ(1u, messages.shown.size());

    // Where the system takes any path, any folder is kept.
    desktop.wallpaperPathLimit = 0;
    settings.wallpaperFolder = tooLong;
    EXPECT_TRUE(change.changeTo(pictures.red, false));
    EXPECT_EQ(tooLong, settings.wallpaperFolder);
    EXPECT_EQ(1u, messages.shown.size());
}

TEST_F(ChangeRig, TooltipIsCutTo127Utf16UnitsOnACharacterBoundary) {
    // The label and the names share the icon's 127 UTF-16 units. 壁紙😀: is
    // 5 units in 11 bytes, so a path of ASCII gets 122 characters of it, not
    // the 116 a count of bytes would leave.
    messages.words[UiText::TooltipLabel] = "壁紙😀:";
    std::string longName = pictures.dir;
    while (longName.size() < 130) longName += "x";
    longName += ".bmp";
    Pictures::write(longName, RGBQuad{1, 2, 3, 0});
    ASSERT_TRUE(change.changeTo(longName, false));
    EXPECT_EQ("壁紙😀:" + longName.substr(0, 122), window.tooltip);
}

#ifndef _WIN32
// Names beyond ASCII on the disk: natively a file name is its UTF-8 bytes.
// (On Windows the name reaches the disk through the front end's conversion,
// which the files here, written by the runtime, do not share.)
TEST_F(ChangeRig, TooltipNeverCutsACharacterOfThePath) {
    // "Corvella:" is 9 units; the path gets 118.
    const auto padded = [this](std::size_t units) {
        std::string name = pictures.dir;
        while (name.size() < units) name += "x";
        return name;
    };
    const struct {
        const char* what;
        std::string path;
        std::size_t keptBytes;  // of the path, in the tooltip
    } cases[] = {
        // 😀 takes units 118 and 119: it goes whole.
        {"emoji across the limit", padded(117) + "😀😀.bmp", 117},
        // 😀 takes units 117 and 118: it stays, and the cut follows it.
        {"emoji at the limit", padded(116) + "😀😀.bmp", 120},
        // あ is one unit in three bytes: 17 of them fit after 101 units.
        {"characters of three bytes", padded(101) + "ああああああああああああああああああ.bmp", 101 + 17 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pictures::write(c.path, RGBQuad{1, 2, 3, 0});
        ASSERT_TRUE(change.changeTo(c.path, false));
        EXPECT_EQ("Corvella:" + c.path.substr(0, c.keptBytes), window.tooltip);
    }
}
#endif

TEST_F(ChangeRig, ChangeToCurrentTakesAnIndexOutsideTheListAsTheFirst) {
    list({pictures.red, pictures.blue});
    // Before the list, just past its end (two entries, so 2 is the first bad index) and far beyond
    // it.
    for (int index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        log.clear();
        session.order->index = index;
        change.changeToCurrent(false);
        // The installed bitmap has the same path for every picture; only the tooltip tells which
        // file was used.
        EXPECT_EQ("tooltip Corvella:" + pictures.red, log.back());
    }
    // A valid index is respected, so the first file above was not simply the one always taken.
    session.order->index = 1;
    change.changeToCurrent(false);
    EXPECT_EQ("tooltip Corvella:" + pictures.blue, log.back());
}

TEST_F(ChangeRig, AfterChangeActionsFollowOnlyTheChangeToTheCurrentEntry) {
    list({pictures.red, pictures.missing});
    settings.runProgramAfterChange = true;
    settings.programAfterChange = P({"tools", "viewer.exe"});
    settings.programArguments = "--shown \"a b\"";
    settings.playSoundAfterChange = true;
    settings.soundAfterChange = P({"sounds", "chime.wav"});

    session.order->index = 0;
    change.changeToCurrent(false);
    EXPECT_EQ((EventLog{"install " + bitmap, "WallPaper=" + bitmap, "tooltip Corvella:" + pictures.red,
                        "launch " + P({"tools", "viewer.exe"}) + " | --shown \"a b\" | " + P({"tools", ""}),
                        "sound " + P({"sounds", "chime.wav"})}),
              log);

    // A named file, clearing, a panic and a failed change run none of them.
    log.clear();
    change.changeTo(pictures.blue, false);
    change.changeTo("", false);
    change.panicChange();
    session.order->index = 1;
    change.changeToCurrent(false);
    for (const std::string& e : log) {
        EXPECT_NE(0u, e.rfind("launch", 0)) << e;
        EXPECT_NE(0u, e.rfind("sound", 0)) << e;
    }
}

TEST_F(ChangeRig, FailedLaunchAndSoundAreShownAndTheChangeStands) {
    list({pictures.red});
    settings.runProgramAfterChange = true;
    settings.programAfterChange = P({"tools", "gone.exe"});
    settings.playSoundAfterChange = true;
    settings.soundAfterChange = P({"sounds", "notes.txt"});
    launcher.launchSucceeds = false;
    launcher.soundFailure = "not a wave file";
    session.order->index = 0;
    change.changeToCurrent(false);
    EXPECT_EQ(bitmap, desktop.wallPaperValue);
    EXPECT_EQ((std::vector<std::string>{"ProgramNotStarted: " + P({"tools", "gone.exe"}), "not a wave file"}),
              messages.shown);
}

TEST_F(ChangeRig, PanicBlacksOutChangesPausesAndRepaintsInThatOrder) {
    settings.blackOutDuringPanic = true;
    settings.pauseAfterPanic = true;
    settings.panicFile = pictures.blue;
    change.panicChange();
    EXPECT_EQ((EventLog{"black out 32x24", "install " + bitmap, "WallPaper=" + bitmap,
                        "tooltip Corvella:" + pictures.blue, "paused icon", "repaint 32x24"}),
              log);
    EXPECT_EQ(1, session.paused);

    // With an empty panic file the wallpaper is cleared; the conditions are
    // not asked, so even an empty list does not stop it.
    log.clear();
    session.paused = 0;
    settings.blackOutDuringPanic = false;
    settings.panicFile.clear();
    change.panicChange();
    EXPECT_EQ((EventLog{"WallPaper=", "install ", "tooltip Corvella:壁紙なし", "paused icon"}), log);
    EXPECT_EQ(1, session.paused);
}

// The first tick only notes the time, 1000. At 5999 the elapsed time is 4999, still short of 5000;
// at 6000 it is exactly 5000, which counts as reached.
TEST_F(ChangeRig, TickChangesToTheNextFileWhenTheIntervalIsReached) {
    list({pictures.red, pictures.blue});
    settings.intervalMs = 5000;
    session.order->index = 0;
    clock.now = 1000;
    timer.tick();  // starts the clock
    clock.now = 5999;
    timer.tick();
    EXPECT_TRUE(log.empty());
    clock.now = 6000;
    timer.tick();
    EXPECT_EQ(1, session.order->index);
    EXPECT_EQ("Corvella:" + pictures.blue, window.tooltip);
}

TEST_F(ChangeRig, NoIntervalChainsChangesThroughThePostedTimerMessage) {
    list({pictures.red, pictures.blue});
    settings.intervalMs = 0;
    clock.now = 0;
    // Only starts the clock and changes nothing; otherwise the count below would be 4.
    timer.tick();
    // Each posted message stands for the tick it brings; the clock stands still.
    for (int i = 0; i < 3; ++i) timer.tick();
    const auto timers = std::count(log.begin(), log.end(), "timer message");
    // With interval 0 an elapsed time of 0 is enough, so each of the three ticks changes once and
    // posts one message.
    EXPECT_EQ(3, timers);
    // Pausing ends the chain: the next posted tick changes nothing.
    session.paused = 1;
    log.clear();
    timer.tick();
    EXPECT_TRUE(log.empty());
}

struct TimedRig : ChangeRig {
    // Sets the local time and runs one check of the timed changes.
    void at(int hour, int minute) {
        clock.local = Clock::LocalTime{hour, minute};
        timedChanges.check();
    }
    // The files the changes used, in order. The word and its space are 8 characters, so substr(8)
    // leaves the tooltip's text.
    std::vector<std::string> tooltips() const {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.rfind("tooltip ", 0) == 0) out.push_back(e.substr(8));
        return out;
    }
};

TEST_F(TimedRig, MinuteTestFiresEachNewMinuteOnceAndEntriesInListOrder) {
    list({pictures.red, pictures.blue});
    settings.timedChangesOn = true;
    settings.timedChanges = {TimedChange(-1, 30, 0, pictures.blue), TimedChange(7, 0, 0, pictures.red),
                           TimedChange(-1, 30, 0, pictures.red)};
    at(6, 30);  // the first test only notes the minute
    EXPECT_TRUE(log.empty());
    at(7, 0);
    EXPECT_EQ(std::vector<std::string>{"Corvella:" + pictures.red}, tooltips());
    log.clear();
    at(7, 30);  // both entries of the minute, in list order
    EXPECT_EQ((std::vector<std::string>{"Corvella:" + pictures.blue, "Corvella:" + pictures.red}), tooltips());
    log.clear();
    at(7, 30);  // the same minute again
    session.paused = 1;
    at(8, 0);  // paused: not even noted
    session.paused = 0;
    at(8, 30);  // the same minute number as the last one noted, an hour later
    EXPECT_TRUE(log.empty());
    at(8, 31);
    at(9, 30);
    EXPECT_EQ((std::vector<std::string>{"Corvella:" + pictures.blue, "Corvella:" + pictures.red}), tooltips());
}

// Fire is called directly, without the check for a new minute, so only the entry's own rules
// count. Hour -1 matches every hour, but minute -1 matches none.
TEST_F(TimedRig, FireClearsWithAnEmptyPathAndAutoNeedsAList) {
    struct Case {
        const char* name;
        TimedChange entry;
        std::vector<std::string> files;
        EventLog expected;
    };
    // A named file and an empty path do not need the list; only an automatic entry does.
    const std::vector<Case> cases = {
        {"named file", TimedChange(7, 0, 0, pictures.blue), {}, {"install " + bitmap}},
        {"empty path clears", TimedChange(7, 0, 0, ""), {pictures.red}, {"install "}},
        {"auto takes the next file", TimedChange(-1, 0, 1, ""), {pictures.red, pictures.blue}, {"install " + bitmap}},
        {"auto with an empty list does nothing", TimedChange(-1, 0, 1, ""), {}, {}},
        {"another hour", TimedChange(8, 0, 0, pictures.blue), {pictures.red}, {}},
        {"minute -1 never fires", TimedChange(7, -1, 0, pictures.blue), {pictures.red}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        list(c.files);
        // The automatic entry has to move from 0 to 1, the blue picture, so a change made without
        // moving on would show red.
        session.order->index = 0;
        // Emptied so that the tooltip of an earlier case cannot satisfy the check at the end.
        window.tooltip.clear();
        c.entry.Fire(Clock::LocalTime{7, 0}, change, session);
        EventLog installs;
        // Only installs are kept: "install " with nothing after it is a clearing, and no entry at
        // all means that nothing fired.
        for (const std::string& e : log)
            if (e.rfind("install", 0) == 0) installs.push_back(e);
        EXPECT_EQ(c.expected, installs);
        // The automatic entry moves the order on before it changes.
        if (c.entry.autoChange && !c.files.empty()) {
            EXPECT_EQ("Corvella:" + pictures.blue, window.tooltip);
        }
    }
}

}  // namespace
