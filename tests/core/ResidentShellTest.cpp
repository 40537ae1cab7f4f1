// The resident program's behaviour behind its window: start-up, the tray
// icon's clicks, the hotkeys, the menu commands with their update rules, the
// session end, the single-instance rule and the guard against nested
// changes. The window is a fake that notes what it was asked to do.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Fakes.h"
#include "TempFolder.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/IntervalTimer.h"
#include "core/scheduler/TimedChanges.h"
#include "core/shell/ResidentShell.h"
#include "core/settings/FirstStart.h"
#include "core/shell/ShellUi.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

// Stands in for the window: calls are noted in the log shared with the other fakes, so a test can
// check the order across them, and the answers come from public fields that a test sets
// beforehand.
class FakeShellUi : public ShellUi, public LoggingFake {
public:
    bool trayAdds = true;
    bool timerStarts = true;
    int sheets = 0;
    bool sheetOk = false;
    std::string openChoice, saveChoice;  // empty: the dialog is cancelled
    int openDialogs = 0;
    // Slot, then modifiers and key, as the log entry holds the slot alone.
    std::vector<std::pair<int, std::pair<unsigned, unsigned>>> registered;

    bool registerHotKey(int slot, unsigned modifiers, unsigned key) override {
        registered.push_back({slot, {modifiers, key}});
        note("register " + std::to_string(slot));
        return true;
    }
    void unregisterHotKey(int slot) override { note("unregister " + std::to_string(slot)); }
    bool addTrayIcon(bool paused, const std::string& tooltip) override {
        note(std::string("tray add ") + (paused ? "paused " : "running ") + tooltip);
        return trayAdds;
    }
    bool restoreTrayIcon() override {
        note("tray restore");
        return true;
    }
    bool startTimer() override {
        note("timer start");
        return timerStarts;
    }
    void stopTimer() override { note("timer stop"); }
    void showTrayMenu() override { note("menu"); }
    void viewWallpaper(bool back) override { note(back ? "viewer giving back" : "viewer"); }
    bool chooseFileToOpen(std::string& path) override {
        ++openDialogs;
        // The path is overwritten even when the answer is a cancel, so the shell has to go by the
        // returned value.
        path = openChoice;
        return !path.empty();
    }
    bool chooseFileToSave(std::string& path) override {
        path = saveChoice;
        return !path.empty();
    }
    void postClose() override { note("close"); }
    int openSheetCount() override { return sheets; }
    void bringSheetToFront() override { note("sheet to front"); }
    void closeOpenSheet() override {
        note("sheet closed");
        // From here on openSheetCount() answers 0, as it would once the sheet is gone.
        sheets = 0;
    }
    bool showSettingsSheet(SheetPage page) override {
        note("sheet " + std::to_string(static_cast<int>(page)));
        // True stands for a sheet left with OK.
        return sheetOk;
    }
};

// A message box whose modal loop lets other messages through, as a real one
// does: whatever the test puts in whileShown runs while the box is up.
class PumpingMessages : public FakeMessages {
public:
    std::function<void()> whileShown;
    void show(const std::string& text) override {
        // The text is recorded before the callback runs, so the callback already finds this box in
        // shown. A box opened from within the callback runs it again, nested.
        FakeMessages::show(text);
        if (whileShown) whileShown();
    }
};

struct ShellRig : testing::Test {
    // Two pictures on the disk, in a folder of the test's own that goes with
    // it: CTest runs the tests of this file in parallel processes.
    TempFolder pictures{"corvella-shell"};
    std::string red = pictures.file("red.bmp");
    std::string blue = pictures.file("blue.bmp");
    EventLog log;
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMainWindow window;
    FakeLauncher launcher;
    PumpingMessages messages;
    FakeClock clock;
    FakeShellUi ui;
    Ports ports = systemFakes();
    AppSettings settings;
    Session session;
    WallpaperChange change{settings, session, ports};
    IntervalTimer timer{settings, session, ports, change};
    TimedChanges timedChanges{settings, session, ports, change};
    ResidentShell shell{settings, session, ports, change, timer, timedChanges, ui};
    const std::string work = P({"work", ""});
    const std::string settingsFile = P({"exe", "default.ini"});

    ShellRig() {
        writePicture(red, RGBQuad{0, 0, 255, 0});
        writePicture(blue, RGBQuad{255, 0, 0, 0});
        desktop.log = window.log = launcher.log = ui.log = &log;
        desktop.screen = {32, 24};
        fs.addFolder(work, {});
        fs.addFolder(desktop.temp, {});
        session.programFolder = P({"exe", ""});
        session.settingsPath = settingsFile;
        settings.wallpaperFolder = work;
        settings.intervalMs = 600000;
        settings.intervalChangeOn = true;
        session.order = std::make_shared<OrderState>(session.wallpapers);
        session.order->setOrder(OrderKind::Ascending);
    }

    Ports systemFakes() {
        Ports p;
        // The fakes' addresses are handed out and the rig keeps ownership. No screen saver is
        // connected here; a test that needs one sets that port itself.
        p.fileSystem = &fs;
        p.desktop = &desktop;
        p.mainWindow = &window;
        p.launcher = &launcher;
        p.messages = &messages;
        p.clock = &clock;
        return p;
    }

    static void writePicture(const std::string& path, RGBQuad colour) {
        Image im;
        im.Create(4, 3, 24);
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) im.SetPixelColor(x, y, colour);
        std::ofstream(path, std::ios::binary) << im.EncodeBmp();
    }
    void list(std::vector<std::string> files) {
        // The order is renewed after the list is replaced, because it has to match the new number
        // of files.
        session.wallpapers = std::move(files);
        session.order->renewOrder();
    }
    int installs() const {
        // Counts the log entries that begin with "install"; rfind from position 0 serves as a
        // starts-with test.
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [](const std::string& e) { return e.rfind("install", 0) == 0; }));
    }
    // Lets the interval timer count ms, as ticks of the clock would.
    void countTowardsInterval(std::uint32_t ms) {
        // The first call takes the present time as the start of the count, and the second adds
        // what has passed since. Keep ms below the interval, or the second call would find a
        // change due.
        timer.due();
        clock.now += ms;
        timer.due();
    }
    bool logged(const std::string& e) const { return std::find(log.begin(), log.end(), e) != log.end(); }
};

TEST(SingleInstance, OnlyARefusedSecondCopyStaysAway) {
    struct Case {
        // Of the four combinations just one refuses to start: second copies are disabled and this
        // copy does not own the instance.
        bool disableSecond, owns, starts;
    } cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.starts, MayStartInstance(c.disableSecond, c.owns)) << c.disableSecond << c.owns;
}

TEST_F(ShellRig, StartUpRunsItsStepsInOrder) {
    settings.hotKeys[0] = {78, 3};  // Ctrl+Alt+N
    settings.hotKeys[1] = {78, 0};  // a plain key cannot be a global hotkey
    settings.hotKeys[4] = {0, 2};
    settings.hotKeys[7] = {'X', 3};
    // Set, but their commands do not exist yet: the system never hears of them.
    settings.hotKeys[8] = {'F', 3};
    settings.hotKeys[9] = {'D', 3};
    settings.changeAtStartup = true;
    settings.startupTakesNext = true;
    list({red, blue});
    session.order->index = 0;
    ASSERT_TRUE(shell.OnCreate());
    // The welcome first, as no default settings file exists beside the exe.
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Welcome", messages.shown[0]);
    ASSERT_EQ(2u, ui.registered.size());
    EXPECT_EQ(0, ui.registered[0].first);
    EXPECT_EQ(3u, ui.registered[0].second.first);
    EXPECT_EQ(78u, ui.registered[0].second.second);
    EXPECT_EQ(7, ui.registered[1].first);
    EXPECT_EQ(3u, ui.registered[1].second.first);
    EXPECT_EQ(static_cast<unsigned>('X'), ui.registered[1].second.second);
    // The start-up change takes the order's next file, then the icon is
    // added with the start tooltip and the timer runs.
    EXPECT_EQ(1, session.order->index);
    const auto install = std::find(log.begin(), log.end(), "install " + work + "corvella.bmp");
    const auto tray = std::find(log.begin(), log.end(), "tray add running Corvella");
    const auto timer = std::find(log.begin(), log.end(), "timer start");
    ASSERT_NE(log.end(), install);
    EXPECT_LT(std::find(log.begin(), log.end(), "register 0"), install);
    EXPECT_LT(install, tray);
    EXPECT_LT(tray, timer);
}

// Without a settings file the program starts on the user's pictures and the
// system's wallpapers, both with their subfolders, filled from the centre,
// shuffled, every half hour and a change at start-up; it writes them before
// the welcome waits for the user. A file that exists, even one that cannot
// be read, keeps the table's defaults for whatever it lacks.
TEST_F(ShellRig, FirstStartTakesSettingsOfItsOwnAndWritesThemAtOnce) {
    // The pictures folder is the test's own, whose picture is on the disk
    // for the start-up change to decode.
    const std::string photos = pictures.path().substr(0, pictures.path().size() - 1);
    const std::string system = P({"win", "Web", "Wallpaper"});
    desktop.pictures = photos;
    desktop.systemWallpapers = system;
    fs.addFolder(pictures.path(), {"red.bmp"});
    fs.addFolder(system + path_sep::kSep, {});
    session.settingsPath = settingsFile;
    ReadStartSettings(settings, session, ports);
    EXPECT_TRUE(session.firstStart);
    EXPECT_EQ((std::vector<WallpaperSource>{{photos, true}, {system, true}}), settings.wallpaperSources);
    EXPECT_EQ(std::vector<std::string>{red}, session.wallpapers);
    EXPECT_EQ(5, static_cast<int>(settings.displayStyle));
    EXPECT_EQ(4, static_cast<int>(settings.tileStartPoint));
    EXPECT_EQ(3, static_cast<int>(settings.resizeMethod));
    EXPECT_EQ(3, static_cast<int>(session.order->order().kind()));
    EXPECT_EQ(1800000, settings.intervalMs);
    EXPECT_EQ(1, settings.changeAtStartup);
    EXPECT_EQ(1, settings.startupTakesNext);
    EXPECT_EQ(30, settings.sizeThresholdPercent) << "what the first start does not choose is the table's";
    EXPECT_EQ(desktop.temp, settings.wallpaperFolder);
    EXPECT_TRUE(fs.files.empty()) << "nothing is written before the window is made";

    bool writtenBeforeWelcome = false;
    messages.whileShown = [&] { writtenBeforeWelcome = fs.files.count(settingsFile) > 0; };
    ASSERT_TRUE(shell.OnCreate());
    ASSERT_EQ(std::vector<std::string>{"Welcome"}, messages.shown);
    EXPECT_TRUE(writtenBeforeWelcome);
    // The file holds the first start's settings, and reads back as them.
    AppSettings reread;
    Session again;
    again.settingsPath = settingsFile;
    again.programFolder = session.programFolder;
    ReadStartSettings(reread, again, ports);
    EXPECT_FALSE(again.firstStart);
    EXPECT_EQ(settings.wallpaperSources, reread.wallpaperSources);
    EXPECT_EQ(5, static_cast<int>(reread.displayStyle));
    EXPECT_EQ(3, static_cast<int>(again.order->order().kind()));
    EXPECT_EQ(1800000, reread.intervalMs);
    // The start-up change took the shuffle's next picture: the only one.
    EXPECT_TRUE(logged("install " + desktop.temp + "corvella.bmp"));
    EXPECT_EQ(0, session.order->index);
}

TEST_F(ShellRig, FirstStartLeavesOutAFolderThePlatformCannotName) {
    desktop.systemWallpapers = P({"win", "Web", "Wallpaper"});
    session.settingsPath = settingsFile;
    ReadStartSettings(settings, session, ports);
    EXPECT_EQ((std::vector<WallpaperSource>{{P({"win", "Web", "Wallpaper"}), true}}), settings.wallpaperSources);
}

TEST_F(ShellRig, AnExistingSettingsFileKeepsTheTableDefaults) {
    desktop.pictures = P({"home", "Pictures"});
    struct Case {
        const char* what;
        bool locked;
        std::string text;
    } cases[] = {
        {"an empty file", false, ""},
        {"a file with one key", false, "[app]\r\nnShikii=40\r\n"},
        {"a file that cannot be read", true, ""},
    };
    for (const Case& c : cases) {
        FakeFileSystem own;
        Ports p = ports;
        p.fileSystem = &own;
        if (c.locked) own.lockedFiles.push_back(settingsFile);
        else own.files[settingsFile] = c.text;
        AppSettings s;
        Session started;
        started.settingsPath = settingsFile;
        ReadStartSettings(s, started, p);
        EXPECT_FALSE(started.firstStart) << c.what;
        EXPECT_TRUE(s.wallpaperSources.empty()) << c.what;
        EXPECT_EQ(0, static_cast<int>(s.displayStyle)) << c.what;
        EXPECT_EQ(600000, s.intervalMs) << c.what;
        EXPECT_EQ(0, s.changeAtStartup) << c.what;
        EXPECT_EQ(0, static_cast<int>(started.order->order().kind())) << c.what;
        EXPECT_EQ(c.text.empty() ? 30 : 40, s.sizeThresholdPercent) << c.what;
    }
}

TEST_F(ShellRig, StartUpChangeVariants) {
    struct Case {
        const char* name;
        int autoChoice;
        bool withFiles;
        std::string file;
        const char* expected;  // first desktop call, or "" for none
    } cases[] = {
        {"automatic without files does nothing", 1, false, "", ""},
        {"named file", 0, false, red, "install"},
        {"empty named file clears", 0, true, "", "WallPaper="},
    };
    for (const Case& c : cases) {
        log.clear();
        settings.changeAtStartup = true;
        settings.startupTakesNext = c.autoChoice;
        settings.startupFile = c.file;
        list(c.withFiles ? std::vector<std::string>{red} : std::vector<std::string>{});
        fs.files[settingsFile] = "";  // not a first start
        ASSERT_TRUE(shell.OnCreate()) << c.name;
        EXPECT_TRUE(messages.shown.empty()) << c.name;
        const std::string first = log.front();
        if (std::string(c.expected).empty())
            EXPECT_EQ("tray add running Corvella", first) << c.name;
        else
            EXPECT_EQ(0u, first.rfind(c.expected, 0)) << c.name << ": " << first;
    }
}

TEST_F(ShellRig, StartUpFailures) {
    fs.files[settingsFile] = "";
    session.paused = 1;
    ui.timerStarts = false;
    // A timer that does not start is reported, but the program still runs.
    EXPECT_TRUE(shell.OnCreate());
    EXPECT_TRUE(logged("tray add paused Corvella"));
    EXPECT_EQ(std::vector<std::string>{"TimerNotStarted"}, messages.shown);

    messages.shown.clear();
    ui.trayAdds = false;
    log.clear();
    // Without its icon the program does not start: OnCreate() returns false before it reaches the
    // timer. That is why the one message is about the icon, although the timer is still set to
    // fail.
    EXPECT_FALSE(shell.OnCreate());
    EXPECT_EQ(std::vector<std::string>{"TrayIconNotAdded"}, messages.shown);
    EXPECT_FALSE(logged("timer start"));
}

TEST_F(ShellRig, TrayClicksEndTheSlideshowAndActOnTheirButton) {
    list({red, blue});
    session.order->index = 0;
    // Gives the interval count a value, so that the middle click below can be seen to reset it.
    countTowardsInterval(5000);

    session.slideshowRunning = true;
    shell.OnTrayNotify(TrayClick::LeftUp);
    EXPECT_FALSE(session.slideshowRunning);
    EXPECT_EQ(1, session.paused);
    EXPECT_EQ("paused icon", log.back());
    // The clock has not moved since the last click, yet this one counts: two releases without a
    // double-click notice between them are two separate clicks, and the pause is switched back.
    shell.OnTrayNotify(TrayClick::LeftUp);
    EXPECT_EQ(0, session.paused);
    EXPECT_EQ("running icon", log.back());

    session.slideshowRunning = true;
    shell.OnTrayNotify(TrayClick::RightUp);
    EXPECT_FALSE(session.slideshowRunning);
    EXPECT_EQ("menu", log.back());

    shell.OnTrayNotify(TrayClick::MiddleUp);
    EXPECT_FALSE(session.slideshowRunning);
    EXPECT_EQ(1, session.order->index);
    EXPECT_EQ(1, installs());
    // A change made by hand restarts the interval, so the next automatic one does not follow at
    // once.
    EXPECT_EQ(0, timer.elapsedMs());
}

TEST_F(ShellRig, MiddleClickRefusals) {
    // The list is still empty here. Then a file is listed and a sheet opened, which gives the
    // second refusal its own message.
    shell.OnTrayNotify(TrayClick::MiddleUp);
    list({red});
    ui.sheets = 1;
    shell.OnTrayNotify(TrayClick::MiddleUp);
    EXPECT_EQ((std::vector<std::string>{"NoUsableWallpapers", "CloseSettingsDialogFirst"}), messages.shown);
    EXPECT_EQ(0, installs());
}

TEST_F(ShellRig, DoubleClickIsThePanicChangeAlone) {
    settings.panicFile = red;
    settings.blackOutDuringPanic = false;
    for (int stop : {0, 1}) {
        session.paused = 0;
        settings.pauseAfterPanic = stop;
        log.clear();
        clock.now += 10000;
        // What the system sends for a double click.
        shell.OnTrayNotify(TrayClick::LeftUp);
        clock.now += 100;
        shell.OnTrayNotify(TrayClick::LeftDoubleClick);
        clock.now += 80;
        shell.OnTrayNotify(TrayClick::LeftUp);
        EXPECT_EQ(stop, session.paused) << "stop " << stop;
        EXPECT_EQ(1, installs());
        EXPECT_EQ(stop ? "paused icon" : "running icon", log.back());
    }
    // A click a while later is a click of its own again.
    session.paused = 0;
    clock.now += 5000;
    shell.OnTrayNotify(TrayClick::LeftUp);
    EXPECT_EQ(1, session.paused);
}

TEST_F(ShellRig, AnExceptionInAClickIsReportedAndTheProgramGoesOn) {
    // A local fake whose menu throws, used with a second shell that shares the rig's other
    // objects. The exception must not leave OnTrayNotify(); the message names the click, the
    // exception's text and the system's last error.
    struct Throwing : FakeShellUi {
        void showTrayMenu() override { throw std::runtime_error("menu broke"); }
    } throwing;
    ResidentShell s{settings, session, ports, change, timer, timedChanges, throwing};
    messages.lastError = "oops";
    s.OnTrayNotify(TrayClick::RightUp);
    EXPECT_EQ(std::vector<std::string>{"IconClickFailed: RightUp | menu broke | oops"}, messages.shown);
}

TEST_F(ShellRig, HotKeys) {
    list({red, blue});
    session.order->index = 0;
    settings.panicFile = blue;
    settings.pauseAfterPanic = false;
    settings.blackOutDuringPanic = false;
    countTowardsInterval(5000);
    struct Case {
        int slot;
        const char* expectLast;
        int index;
    } cases[] = {
        {2, "tooltip Corvella:", 1},    {3, "tooltip Corvella:", 0}, {0, "tooltip Corvella:", 0},
        {1, "paused icon", 0},          {1, "running icon", 0},      {5, "sheet 0", 0},
        {6, "viewer giving back", 0},   {8, "", 0},
        {9, "", 0},                     {10, "", 0},             {-1, "", 0},
    };
    for (const Case& c : cases) {
        log.clear();
        session.slideshowRunning = true;
        shell.OnHotKey(c.slot);
        EXPECT_FALSE(session.slideshowRunning) << c.slot;
        EXPECT_EQ(c.index, session.order->index) << c.slot;
        if (*c.expectLast)
            EXPECT_EQ(0u, log.back().rfind(c.expectLast, 0)) << c.slot << ": " << log.back();
        else
            EXPECT_TRUE(log.empty()) << c.slot;
    }
    // Hotkeys leave the interval count alone; the menu's changes restart it.
    EXPECT_EQ(5000, timer.elapsedMs());
    shell.OnCommand(ShellCommand::NextWallpaper);
    EXPECT_EQ(0, timer.elapsedMs());

    // The settings hotkey opens no second sheet; with no files the change
    // hotkeys do nothing.
    log.clear();
    ui.sheets = 1;
    shell.OnHotKey(5);
    list({});
    shell.OnHotKey(2);
    EXPECT_TRUE(log.empty());
}

// The command table: every command has its row, the slots keep the numbers
// the settings files were written with, and a slot runs its row's command.
TEST(CommandTable, EveryCommandHasItsRowAndEverySlotItsCommand) {
    struct Slot {
        ShellCommand command;
        int slot;
    } slots[] = {
        {ShellCommand::Panic, 0},          {ShellCommand::Pause, 1},           {ShellCommand::NextWallpaper, 2},
        {ShellCommand::PreviousWallpaper, 3}, {ShellCommand::RandomWallpaper, 4}, {ShellCommand::ShowSettings, 5},
        {ShellCommand::ViewWallpaper, 6},  {ShellCommand::NeverShowAgain, 7},  {ShellCommand::AddToFavourites, 8},
        {ShellCommand::MoveToRecycleBin, 9},
    };
    ASSERT_EQ(static_cast<std::size_t>(kHotKeyCount), sizeof slots / sizeof slots[0]);
    for (std::size_t i = 0; i < kCommandRowCount; ++i) {
        const ShellCommand command = static_cast<ShellCommand>(i);
        EXPECT_EQ(command, RowOf(command).command) << i;
        int wanted = kNoHotKey;
        for (const Slot& s : slots)
            if (s.command == command) wanted = s.slot;
        EXPECT_EQ(wanted, RowOf(command).hotKeySlot) << i;
    }
    for (const Slot& s : slots) {
        ShellCommand command = ShellCommand::Exit;
        ASSERT_TRUE(CommandOfHotKey(s.slot, command)) << s.slot;
        EXPECT_EQ(s.command, command) << s.slot;
    }
    ShellCommand unchanged = ShellCommand::Exit;
    EXPECT_FALSE(CommandOfHotKey(kHotKeyCount, unchanged));
    EXPECT_FALSE(CommandOfHotKey(kNoHotKey, unchanged));
    EXPECT_EQ(ShellCommand::Exit, unchanged);
}

// The commands whose actions do not exist yet are greyed and do nothing,
// from the menu or a hotkey, with no message; their hotkeys are neither
// registered nor unregistered.
TEST_F(ShellRig, CommandsNotYetAvailableAreGreyedAndSilent) {
    list({red, blue});
    session.order->index = 0;
    for (int slot = 0; slot < kHotKeyCount; ++slot) settings.hotKeys[static_cast<std::size_t>(slot)] = {'K', 3};
    for (ShellCommand c : {ShellCommand::AddToFavourites, ShellCommand::MoveToRecycleBin}) {
        EXPECT_FALSE(shell.UpdateCommand(c).enabled) << static_cast<int>(c);
        EXPECT_FALSE(shell.UpdateCommand(c).checked) << static_cast<int>(c);
        log.clear();
        shell.OnCommand(c);
        shell.OnHotKey(RowOf(c).hotKeySlot);
        EXPECT_TRUE(log.empty()) << static_cast<int>(c);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(0, session.order->index);
    log.clear();
    shell.ReregisterHotKeys();
    EXPECT_EQ((EventLog{"unregister 0", "unregister 1", "unregister 2", "unregister 3", "unregister 4", "unregister 5",
                        "unregister 6", "unregister 7", "register 0", "register 1", "register 2", "register 3",
                        "register 4", "register 5", "register 6", "register 7"}),
              log);
}

// Never show this picture again, from the menu and its hotkey, on one
// monitor: greyed and silent while nothing is shown; then the picture shown
// is banned in the ban file beside the settings file and the next one
// shown at once. The menu starts the interval again, as Next does; the
// hotkey leaves it alone.
TEST_F(ShellRig, NeverShowAgainBansThePictureShownAndShowsTheNext) {
    const std::string green = pictures.file("green.bmp");
    writePicture(green, RGBQuad{0, 255, 0, 0});
    const std::string banFile = P({"exe", "banned.txt"});
    // An order that passes over the session's bans.
    session.wallpapers = {red, blue, green};
    session.startOrder(OrderKind::Ascending, -1);
    settings.hotKeys[7] = {'N', 3};

    EXPECT_FALSE(shell.UpdateCommand(ShellCommand::NeverShowAgain).enabled) << "nothing shown yet";
    log.clear();
    shell.OnCommand(ShellCommand::NeverShowAgain);
    shell.OnHotKey(7);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0u, fs.files.count(banFile));

    shell.OnCommand(ShellCommand::NextWallpaper);
    ASSERT_EQ(std::vector<std::string>{red}, session.shownPictures);
    EXPECT_TRUE(shell.UpdateCommand(ShellCommand::NeverShowAgain).enabled);
    EXPECT_FALSE(shell.UpdateCommand(ShellCommand::NeverShowAgain).checked);
    EXPECT_TRUE(shell.PictureChoices().empty()) << "one picture: the item itself acts";

    countTowardsInterval(5000);
    shell.OnCommand(ShellCommand::NeverShowAgain);
    EXPECT_EQ(red + "\r\n", fs.files[banFile]);
    EXPECT_EQ(std::vector<std::string>{blue}, session.shownPictures) << "the next picture at once";
    EXPECT_EQ(0, timer.elapsedMs());

    countTowardsInterval(5000);
    shell.OnHotKey(7);
    EXPECT_EQ(red + "\r\n" + blue + "\r\n", fs.files[banFile]);
    EXPECT_EQ(std::vector<std::string>{green}, session.shownPictures);
    EXPECT_EQ(5000, timer.elapsedMs());
    for (int k = 0; k < 4; ++k) {
        shell.OnCommand(ShellCommand::NextWallpaper);
        EXPECT_EQ(std::vector<std::string>{green}, session.shownPictures) << k;
    }
    EXPECT_TRUE(messages.shown.empty());

    // Its hotkey is registered with the others.
    log.clear();
    shell.RegisterHotKeys();
    EXPECT_TRUE(logged("register 7"));

    // Cleared, nothing is shown: greyed again.
    shell.OnCommand(ShellCommand::ClearWallpaper);
    EXPECT_FALSE(shell.UpdateCommand(ShellCommand::NeverShowAgain).enabled);
}

// With a picture for each monitor the item is a submenu naming each
// monitor's picture by its file name, the primary's first; its item k bans
// monitor k's picture, and the hotkey the primary's.
TEST_F(ShellRig, EachMonitorsPictureIsChosenInTheSubmenu) {
    std::vector<std::string> pics{red, blue};
    for (const char* name : {"green.bmp", "cyan.bmp", "white.bmp", "grey.bmp"}) {
        pics.push_back(pictures.file(name));
        writePicture(pics.back(), RGBQuad{static_cast<std::uint8_t>(40 * pics.size()), 200, 0, 0});
    }
    const std::string banFile = P({"exe", "banned.txt"});
    FakeMonitors monitors;
    monitors.monitors = {{0, 0, 32, 24}, {32, 0, 32, 24}};
    ports.monitors = &monitors;
    settings.monitorMode = MonitorMode::EachMonitor;
    session.wallpapers = pics;
    session.startOrder(OrderKind::Ascending, -1);
    shell.OnCommand(ShellCommand::NextWallpaper);
    ASSERT_EQ((std::vector<std::string>{pics[0], pics[1]}), session.shownPictures);
    EXPECT_EQ((std::vector<std::string>{"red.bmp", "blue.bmp"}), shell.PictureChoices());
    EXPECT_TRUE(shell.UpdatePictureChoice(ShellCommand::NeverShowAgain, 0).enabled);
    EXPECT_TRUE(shell.UpdatePictureChoice(ShellCommand::NeverShowAgain, 1).enabled);
    EXPECT_FALSE(shell.UpdatePictureChoice(ShellCommand::NeverShowAgain, 2).enabled) << "no third monitor";
    EXPECT_FALSE(shell.UpdatePictureChoice(ShellCommand::NextWallpaper, 0).enabled) << "not a command on a picture";

    struct Case {
        const char* how;
        std::size_t item;
        bool hotKey;
    } cases[] = {{"the second monitor's item", 1, false}, {"the primary's item", 0, false}, {"the hotkey", 0, true}};
    std::string banned;
    for (const Case& c : cases) {
        const std::vector<std::string> before = session.shownPictures;
        ASSERT_EQ(2u, before.size()) << c.how;
        if (c.hotKey)
            shell.OnHotKey(RowOf(ShellCommand::NeverShowAgain).hotKeySlot);
        else
            shell.OnCommand(ShellCommand::NeverShowAgain, CommandSource::Menu, c.item);
        const std::string meant = before[c.hotKey ? 0 : c.item];
        banned += meant + "\r\n";
        EXPECT_EQ(banned, fs.files[banFile]) << c.how;
        EXPECT_NE(before, session.shownPictures) << c.how << ": the next set at once";
        EXPECT_EQ(0, std::count(session.shownPictures.begin(), session.shownPictures.end(), meant)) << c.how;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellRig, UpdateRules) {
    const ShellCommand listed[] = {ShellCommand::NextWallpaper, ShellCommand::PreviousWallpaper, ShellCommand::RandomWallpaper, ShellCommand::StartSlideshow};
    const ShellCommand always[] = {ShellCommand::ShowSettings, ShellCommand::UpdateFileList, ShellCommand::OpenSettingsFile, ShellCommand::SaveSettingsFile,
                          ShellCommand::NextFolder, ShellCommand::PreviousFolder, ShellCommand::RandomFolder, ShellCommand::Pause,
                          ShellCommand::ClearWallpaper, ShellCommand::ViewWallpaper, ShellCommand::About, ShellCommand::Exit,
                          ShellCommand::Panic};
    for (bool files : {false, true}) {
        list(files ? std::vector<std::string>{red} : std::vector<std::string>{});
        for (ShellCommand c : listed) EXPECT_EQ(files, shell.UpdateCommand(c).enabled) << static_cast<int>(c);
        for (ShellCommand c : always) EXPECT_TRUE(shell.UpdateCommand(c).enabled) << static_cast<int>(c);
    }
    EXPECT_FALSE(shell.UpdateCommand(ShellCommand::Pause).checked);
    shell.OnCommand(ShellCommand::Pause);
    EXPECT_TRUE(shell.UpdateCommand(ShellCommand::Pause).checked);
    shell.OnCommand(ShellCommand::Pause);
    EXPECT_FALSE(shell.UpdateCommand(ShellCommand::Pause).checked);
    EXPECT_EQ(0, session.paused);
}

TEST_F(ShellRig, FolderCommandsAndClear) {
    // With no files the folder commands do nothing.
    shell.OnCommand(ShellCommand::NextFolder);
    EXPECT_EQ(0, installs());

    list({red, blue});
    countTowardsInterval(7000);
    shell.OnCommand(ShellCommand::NextFolder);
    EXPECT_EQ(1, installs());
    // A change of folder leaves the interval count running, whereas the next-wallpaper command
    // sets it back to 0.
    EXPECT_EQ(7000, timer.elapsedMs());

    // Clearing deletes the bitmap; a bitmap that cannot be deleted is a
    // failure the user hears of.
    struct StuckFs : FakeFileSystem {
        // Refuses each deletion; the rest behaves like the ordinary fake.
        bool removeFile(const std::string&) override { return false; }
    };
    shell.OnCommand(ShellCommand::ClearWallpaper);
    EXPECT_TRUE(messages.shown.empty());
    StuckFs stuck;
    stuck.addFolder(work, {});
    // The shell reads the port at each call, so the swapped file system is in use from the next
    // command on. It starts empty and has been given the work folder above.
    ports.fileSystem = &stuck;
    shell.OnCommand(ShellCommand::ClearWallpaper);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ("WallpaperNotCleared", messages.shown.back());
}

TEST_F(ShellRig, UpdateFileListReportsSourcesAndFiles) {
    const std::string pics = P({"pics", ""});
    fs.addFolder(pics, {"a.jpg", "b.png", "notes.txt"});
    settings.wallpaperSources = Plain({P({"pics"}), P({"gone"})});
    shell.OnCommand(ShellCommand::UpdateFileList);
    EXPECT_EQ(std::vector<std::string>{"FileListUpdated: 2 | 2"}, messages.shown);
    ui.sheets = 1;
    shell.OnCommand(ShellCommand::UpdateFileList);
    EXPECT_EQ("CloseDialogFirst", messages.shown.back());
}

TEST_F(ShellRig, OpenAdoptsSettingsFilesAndRefusesOtherDocuments) {
    const std::string letter = P({"docs", "letter.txt"});
    const std::string other = P({"docs", "other.ini"});
    const std::string letterBytes = "Dear friend,\r\n[not ours]\r\nkey=value\r\n";
    fs.files[letter] = letterBytes;
    fs.files[other] = "[FilePath]\r\n0=C:\\pics\r\n[app]\r\nnIndex=3\r\n";
    settings.wallpaperSources = Plain({"C:\\mine"});

    ui.openChoice = letter;
    shell.OnCommand(ShellCommand::OpenSettingsFile);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("letter.txt"));
    EXPECT_EQ(settingsFile, session.settingsPath);
    EXPECT_EQ(std::vector<std::string>{"C:\\mine"}, FoldersOf(settings.wallpaperSources));
    // Not even the exit rewrites the document.
    shell.OnClose();
    EXPECT_EQ(letterBytes, fs.files[letter]);

    ui.openChoice = other;
    shell.OnCommand(ShellCommand::OpenSettingsFile);
    EXPECT_EQ(other, session.settingsPath);
    EXPECT_EQ((std::vector<std::string>{"C:\\mine", "C:\\pics"}), FoldersOf(settings.wallpaperSources));
    EXPECT_EQ(3, session.order->index);

    // A new file, or an empty one, becomes the settings file too.
    for (const char* bytes : {static_cast<const char*>(nullptr), "\r\n"}) {
        const std::string fresh = P({"docs", bytes ? "empty.ini" : "new.ini"});
        if (bytes) fs.files[fresh] = bytes;
        ui.openChoice = fresh;
        shell.OnCommand(ShellCommand::OpenSettingsFile);
        EXPECT_EQ(fresh, session.settingsPath);
    }

    // Not while a sheet is open; a cancelled dialog changes nothing.
    messages.shown.clear();
    ui.sheets = 1;
    shell.OnCommand(ShellCommand::OpenSettingsFile);
    EXPECT_EQ(std::vector<std::string>{"CloseSettingsWindowFirst"}, messages.shown);
}

// A file named on the command line must be readable; the open dialog then
// offers settings to read, and the settings file stays the one it was.
TEST_F(ShellRig, AFileOnTheCommandLineOffersSettingsToReadAndKeepsTheSettingsFile) {
    const std::string named = P({"docs", "named.dat"});
    const std::string other = P({"docs", "other.ini"});
    const std::string letter = P({"docs", "letter.txt"});
    fs.files[named] = "anything at all";
    fs.files[other] = "[FilePath]\r\n0=C:\\pics\r\n";
    fs.files[letter] = "Dear friend,\r\n";
    const struct {
        const char* name;
        std::string path, choice;
        bool runs;
        int dialogs;
        std::vector<std::string> sources;
        const char* message;  // a part of the one message shown, or none
    } cases[] = {
        {"a missing file ends the program", P({"docs", "missing.dat"}), other, false, 0, {"C:\\mine"}, "missing.dat"},
        {"a folder ends the program", P({"docs"}), other, false, 0, {"C:\\mine"}, "CannotOpenNamedFile"},
        {"the dialog cancelled", named, "", true, 1, {"C:\\mine"}, nullptr},
        {"settings chosen are read", named, other, true, 1, {"C:\\mine", "C:\\pics"}, nullptr},
        {"a document chosen is refused", named, letter, true, 1, {"C:\\mine"}, "letter.txt"},
    };
    fs.addFolder(P({"docs", ""}), {});
    for (const auto& c : cases) {
        settings.wallpaperSources = Plain({"C:\\mine"});
        messages.shown.clear();
        ui.openDialogs = 0;
        ui.openChoice = c.choice;
        EXPECT_EQ(c.runs, shell.OpenNamedFile(c.path)) << c.name;
        EXPECT_EQ(c.dialogs, ui.openDialogs) << c.name;
        EXPECT_EQ(c.sources, FoldersOf(settings.wallpaperSources)) << c.name;
        EXPECT_EQ(settingsFile, session.settingsPath) << c.name;
        if (c.message) {
            ASSERT_EQ(1u, messages.shown.size()) << c.name;
            EXPECT_NE(std::string::npos, messages.shown[0].find(c.message)) << c.name;
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        }
    }
}

TEST_F(ShellRig, SaveWritesTheWholeFileAndKeepsTheCurrentOne) {
    const std::string copy = P({"docs", "copy.ini"});
    fs.files[copy] = "[FilePath]\r\n0=C:\\old\r\n1=C:\\older\r\n";
    settings.wallpaperSources = Plain({"C:\\new"});
    ui.saveChoice = copy;
    shell.OnCommand(ShellCommand::SaveSettingsFile);
    EXPECT_NE(std::string::npos, fs.files[copy].find("0=C:\\new"));
    EXPECT_EQ(std::string::npos, fs.files[copy].find("older"));
    EXPECT_EQ(settingsFile, session.settingsPath);

    fs.failWrites = true;
    shell.OnCommand(ShellCommand::SaveSettingsFile);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("SettingsNotSaved: " + copy + " | " + messages.lastError, messages.shown[0]);
}

TEST_F(ShellRig, CloseAndExit) {
    ui.sheets = 1;
    shell.OnCommand(ShellCommand::Exit);
    EXPECT_EQ((EventLog{"sheet closed", "close"}), log);

    log.clear();
    fs.files[settingsFile] = "[FilePath]\r\n0=C:\\removed\r\n";
    settings.wallpaperSources = Plain({"C:\\kept"});
    session.slideshowRunning = true;
    shell.OnClose();
    EXPECT_FALSE(session.slideshowRunning);
    EXPECT_EQ((EventLog{"unregister 0", "unregister 1", "unregister 2", "unregister 3", "unregister 4",
                        "unregister 5", "unregister 6", "unregister 7", "timer stop"}),
              log);
    EXPECT_NE(std::string::npos, fs.files[settingsFile].find("0=C:\\kept"));
    EXPECT_EQ(std::string::npos, fs.files[settingsFile].find("removed"));
    EXPECT_NE(std::string::npos, fs.files[P({"exe", "public.dat"})].find(settingsFile));
    EXPECT_TRUE(messages.shown.empty());

    // A settings file or pointer file that cannot be written is reported, and
    // the old file stays whole.
    fs.failWrites = true;
    const std::string before = fs.files[settingsFile];
    shell.OnClose();
    EXPECT_EQ(2u, messages.shown.size());
    EXPECT_EQ(before, fs.files[settingsFile]);
}

TEST_F(ShellRig, SessionEndWritesTheSettingsAndRecordsTheShutdownChange) {
    list({red, blue});
    session.order->index = 1;
    settings.changeAtShutdown = true;
    settings.shutdownTakesNext = true;
    settings.wallpaperSources = Plain({"C:\\kept"});
    fs.files[settingsFile] = "[FilePath]\r\n0=C:\\removed\r\n";
    shell.OnQueryEndSession();
    EXPECT_EQ(std::string::npos, fs.files[settingsFile].find("removed"));
    // The file at the current index, composed and recorded, not installed.
    EXPECT_EQ(1, session.order->index);
    EXPECT_EQ(0, installs());
    EXPECT_EQ(work + "corvella.bmp", desktop.wallPaperValue);
    EXPECT_TRUE(messages.shown.empty());

    // The named file is subject to the change conditions.
    desktop.wallPaperValue = "unset";
    settings.shutdownTakesNext = false;
    settings.shutdownFile = red;
    FakeScreenSaver saver;
    saver.isRunning = true;
    settings.holdWhileScreenSaver = true;
    ports.screenSaver = &saver;
    shell.OnQueryEndSession();
    EXPECT_EQ("unset", desktop.wallPaperValue);

    // The end of the session writes again, without a message even when the
    // write fails.
    settings.wallpaperSources = Plain({"C:\\last"});
    shell.OnEndSession();
    EXPECT_NE(std::string::npos, fs.files[settingsFile].find("0=C:\\last"));
    fs.failWrites = true;
    shell.OnEndSession();
    EXPECT_TRUE(messages.shown.empty());
}

// With no interval every change posts the next timer message at once. A
// change whose after-change program cannot start shows a box; the box's
// message loop delivers that timer message, and a change started there would
// show another box inside the first, without end.
TEST_F(ShellRig, NoChangeStartsInsideAnother) {
    list({red, blue});
    settings.intervalMs = 0;
    settings.runProgramAfterChange = true;
    settings.programAfterChange = "C:\\missing.exe";
    launcher.launchSucceeds = false;
    int nested = 0;
    messages.whileShown = [&] {
        if (++nested > 5) return;  // a bound, in case the guard is missing
        EXPECT_TRUE(shell.changing());
        shell.OnTimer();
        shell.OnHotKey(2);
        shell.OnCommand(ShellCommand::NextWallpaper);
        shell.OnTrayNotify(TrayClick::MiddleUp);
        for (TrayClick m : {TrayClick::LeftUp, TrayClick::LeftDoubleClick, TrayClick::LeftUp})
            shell.OnTrayNotify(m);
        shell.OnCommand(ShellCommand::ClearWallpaper);
    };
    clock.now = 1000;
    shell.OnTimer();  // the first tick only starts the count
    clock.now = 2000;
    shell.OnTimer();
    EXPECT_EQ(1, installs());
    EXPECT_EQ(1u, messages.shown.size());
    EXPECT_FALSE(shell.changing());
    EXPECT_EQ(0, session.paused);
    // Once the box is gone the next tick changes again.
    clock.now = 3000;
    shell.OnTimer();
    EXPECT_EQ(2, installs());
}

// A change's message box lets tray clicks and hotkeys through. The settings
// sheet asked for there would let the user store settings under the change's
// feet: it opens once the change is over, the last request of the ways to
// ask for it, each as it would have opened.
TEST_F(ShellRig, TheSheetAskedForDuringAChangeOpensWhenTheChangeIsOver) {
    list({red, blue});
    settings.runProgramAfterChange = true;
    settings.programAfterChange = "C:\\missing.exe";
    launcher.launchSucceeds = false;
    ui.sheetOk = true;
    struct Case {
        const char* name;
        std::vector<std::function<void()>> requests;
        const char* sheet;
        bool written;  // whether OK in the sheet wrote the settings file
    } cases[] = {
        {"menu", {[&] { shell.OnCommand(ShellCommand::ShowSettings); }}, "sheet 0", true},
        {"about", {[&] { shell.OnCommand(ShellCommand::About); }}, "sheet 12", false},
        {"hotkey", {[&] { shell.OnHotKey(5); }}, "sheet 0", false},
        {"about, then the menu",
         {[&] { shell.OnCommand(ShellCommand::About); }, [&] { shell.OnCommand(ShellCommand::ShowSettings); }},
         "sheet 0",
         true},
    };
    auto sheets = [&] {
        return std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("sheet", 0) == 0; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        messages.shown.clear();
        fs.files.erase(settingsFile);
        messages.whileShown = [&] {
            EXPECT_TRUE(shell.changing());
            for (const auto& request : c.requests) request();
            EXPECT_EQ(0, sheets()) << "no sheet while the box is up";
        };
        shell.OnCommand(ShellCommand::NextWallpaper);
        messages.whileShown = nullptr;
        EXPECT_EQ(1u, messages.shown.size());
        EXPECT_FALSE(shell.changing());
        EXPECT_EQ(1, sheets());
        EXPECT_EQ(c.sheet, log.back());
        EXPECT_EQ(c.written ? 1u : 0u, fs.files.count(settingsFile));
    }
    // Nothing waits once the sheet opened: the next change opens none.
    log.clear();
    shell.OnCommand(ShellCommand::NextWallpaper);
    EXPECT_EQ(0, sheets());
}

TEST_F(ShellRig, TheIconComesBackWhenTheShellRestarts) {
    // The notice that a new taskbar exists. Explorer does not carry icons over to it, so the icon
    // is put back; the log shows that nothing else is done, not even a timer start.
    shell.OnTaskbarCreated();
    EXPECT_EQ(EventLog{"tray restore"}, log);
}

TEST_F(ShellRig, SlideshowCommandOnlySetsTheMode) {
    list({red});
    // The command sets the session's flag and changes no picture itself.
    shell.OnCommand(ShellCommand::StartSlideshow);
    EXPECT_TRUE(session.slideshowRunning);
    EXPECT_EQ(0, installs());
    shell.OnCommand(ShellCommand::ViewWallpaper);
    shell.OnCommand(ShellCommand::About);
    shell.OnCommand(ShellCommand::ShowSettings);
    // The menu opens the viewer without giving back, unlike hotkey slot 6. About and the settings
    // use the same sheet, opened at different pages.
    EXPECT_EQ((EventLog{"viewer", "sheet 12", "sheet 0"}), log);
    // OK in the sheet opened from the menu writes the settings file.
    ui.sheetOk = true;
    shell.OnCommand(ShellCommand::ShowSettings);
    // count() looks the file up without creating an entry, which indexing would do.
    EXPECT_EQ(1u, fs.files.count(settingsFile));
    ui.sheets = 1;
    shell.OnCommand(ShellCommand::ShowSettings);
    EXPECT_EQ("sheet to front", log.back());
}

}  // namespace

namespace {

TEST_F(ShellRig, ANewLayoutOfMonitorsIsComposedOnceItSettles) {
    list({red, blue});
    settings.intervalChangeOn = false;
    shell.OnCommand(ShellCommand::NextWallpaper);
    ASSERT_EQ(1, installs());
    const int index = session.order->index;

    // Two steps of one rearrangement, then the timer's seconds.
    clock.now = 0;
    shell.OnDisplayChange();
    clock.now = 1000;
    shell.OnDisplayChange();
    for (std::uint32_t still : {1000u, 1999u}) {
        clock.now = 1000 + still;
        shell.OnTimer();
        EXPECT_EQ(1, installs()) << "not before the layout has been still for two seconds";
    }
    clock.now = 3000;
    shell.OnTimer();
    EXPECT_EQ(2, installs());
    EXPECT_EQ(index, session.order->index) << "the same picture, composed again";
    shell.OnTimer();
    EXPECT_EQ(2, installs()) << "once";
}

}  // namespace
