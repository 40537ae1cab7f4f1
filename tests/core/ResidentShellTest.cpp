// The resident program's behaviour behind its window: start-up, the tray
// icon's clicks, the hotkeys, the menu commands with their update rules, the
// session end, the single-instance rule and the guard against nested
// changes. The window is a fake that notes what it was asked to do.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Fakes.h"
#include "core/render/WallpaperChanger.h"
#include "core/shell/ResidentShell.h"
#include "core/shell/ShellUi.h"
#include "resource.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

class FakeShellUi : public ShellUi, public LoggingFake {
public:
    bool trayAdds = true;
    bool timerStarts = true;
    int sheets = 0;
    bool sheetOk = false;
    std::string openChoice, saveChoice;  // empty: the dialog is cancelled
    int openDialogs = 0;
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
        sheets = 0;
    }
    bool showSettingsSheet(int page) override {
        note("sheet " + std::to_string(page));
        return sheetOk;
    }
};

// A message box whose modal loop lets other messages through, as a real one
// does: whatever the test puts in whileShown runs while the box is up.
class PumpingMessages : public FakeMessages {
public:
    std::function<void()> whileShown;
    void show(const std::string& text) override {
        FakeMessages::show(text);
        if (whileShown) whileShown();
    }
};

struct ShellRig : testing::Test {
    std::string dir = testing::TempDir() + "shell_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
    std::string red = dir + "red.bmp";
    std::string blue = dir + "blue.bmp";
    EventLog log;
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMainWindow window;
    FakeLauncher launcher;
    PumpingMessages messages;
    FakeClock clock;
    FakeShellUi ui;
    CPictoraApp app{Ports{}};
    WallpaperChanger changer{app};
    ResidentShell shell{app, changer, ui};
    const std::string work = P({"work", ""});
    const std::string settings = P({"exe", "default.ini"});

    ShellRig() {
        writePicture(red, RGBQuad{0, 0, 255, 0});
        writePicture(blue, RGBQuad{255, 0, 0, 0});
        desktop.log = window.log = launcher.log = ui.log = &log;
        desktop.screen = {32, 24};
        Ports ports;
        ports.fileSystem = &fs;
        ports.desktop = &desktop;
        ports.mainWindow = &window;
        ports.launcher = &launcher;
        ports.messages = &messages;
        ports.clock = &clock;
        app.setPorts(ports);
        fs.addFolder(work, {});
        fs.addFolder(desktop.temp, {});
        app.exeFolder = P({"exe", ""});
        app.szIniFilePath = settings;
        app.szTempPath = work;
        app.nTimeSpan = 600000;
        app.bEnableAutoChange = 1;
        app.orderState = std::make_shared<OrderState>(app.WallpaperList);
        app.orderState->setOrder(0);
    }

    static void writePicture(const std::string& path, RGBQuad colour) {
        Image im;
        im.Create(4, 3, 24);
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) im.SetPixelColor(x, y, colour);
        std::ofstream(path, std::ios::binary) << im.EncodeBmp();
    }
    void list(std::vector<std::string> files) {
        app.WallpaperList = std::move(files);
        app.orderState->renewOrder();
    }
    int installs() const {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [](const std::string& e) { return e.rfind("install", 0) == 0; }));
    }
    bool logged(const std::string& e) const { return std::find(log.begin(), log.end(), e) != log.end(); }
};

TEST(SingleInstance, OnlyARefusedSecondCopyStaysAway) {
    struct Case {
        bool disableSecond, owns, starts;
    } cases[] = {{false, true, true}, {false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.starts, MayStartInstance(c.disableSecond, c.owns)) << c.disableSecond << c.owns;
}

TEST_F(ShellRig, StartUpRunsItsStepsInOrder) {
    app.HotKeys[0] = {78, 3};  // Ctrl+Alt+N
    app.HotKeys[1] = {78, 0};  // a plain key cannot be a global hotkey
    app.HotKeys[4] = {0, 2};
    app.bChangeWhenStart = 1;
    app.bAutoChangeWhenStart = 1;
    list({red, blue});
    app.orderState->index = 0;
    ASSERT_TRUE(shell.OnCreate());
    // The welcome first, as no default settings file exists beside the exe.
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("※このメッセージは初回起動時のみ表示されます。"));
    ASSERT_EQ(1u, ui.registered.size());
    EXPECT_EQ(0, ui.registered[0].first);
    EXPECT_EQ(3u, ui.registered[0].second.first);
    EXPECT_EQ(78u, ui.registered[0].second.second);
    // The start-up change takes the order's next file, then the icon is
    // added with the start tooltip and the timer runs.
    EXPECT_EQ(1, app.orderState->index);
    const auto install = std::find(log.begin(), log.end(), "install " + work + "corvella.bmp");
    const auto tray = std::find(log.begin(), log.end(), "tray add running Corvella");
    const auto timer = std::find(log.begin(), log.end(), "timer start");
    ASSERT_NE(log.end(), install);
    EXPECT_LT(std::find(log.begin(), log.end(), "register 0"), install);
    EXPECT_LT(install, tray);
    EXPECT_LT(tray, timer);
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
        app.bChangeWhenStart = 1;
        app.bAutoChangeWhenStart = c.autoChoice;
        app.szFileWhenStart = c.file;
        list(c.withFiles ? std::vector<std::string>{red} : std::vector<std::string>{});
        fs.files[settings] = "";  // not a first start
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
    fs.files[settings] = "";
    app.bPaused = 1;
    ui.timerStarts = false;
    EXPECT_TRUE(shell.OnCreate());
    EXPECT_TRUE(logged("tray add paused Corvella"));
    EXPECT_EQ(std::vector<std::string>{"タイマーの設定に失敗"}, messages.shown);

    messages.shown.clear();
    ui.trayAdds = false;
    log.clear();
    EXPECT_FALSE(shell.OnCreate());
    EXPECT_EQ(std::vector<std::string>{"タスクバーのアイコンの登録に失敗"}, messages.shown);
    EXPECT_FALSE(logged("timer start"));
}

TEST_F(ShellRig, TrayClicksEndTheSlideshowAndActOnTheirButton) {
    list({red, blue});
    app.orderState->index = 0;
    changer.nElapsed = 5000;

    app.bSlideShowRunning = true;
    shell.OnTrayNotify(tray_mouse::kLeftUp);
    EXPECT_FALSE(app.bSlideShowRunning);
    EXPECT_EQ(1, app.bPaused);
    EXPECT_EQ("paused icon", log.back());
    shell.OnTrayNotify(tray_mouse::kLeftUp);
    EXPECT_EQ(0, app.bPaused);
    EXPECT_EQ("running icon", log.back());

    app.bSlideShowRunning = true;
    shell.OnTrayNotify(tray_mouse::kRightUp);
    EXPECT_FALSE(app.bSlideShowRunning);
    EXPECT_EQ("menu", log.back());

    // Moving the mouse over the icon is no click.
    app.bSlideShowRunning = true;
    shell.OnTrayNotify(0x0200);
    EXPECT_TRUE(app.bSlideShowRunning);

    shell.OnTrayNotify(tray_mouse::kMiddleUp);
    EXPECT_FALSE(app.bSlideShowRunning);
    EXPECT_EQ(1, app.orderState->index);
    EXPECT_EQ(1, installs());
    EXPECT_EQ(0, changer.nElapsed);
}

TEST_F(ShellRig, MiddleClickRefusals) {
    shell.OnTrayNotify(tray_mouse::kMiddleUp);
    list({red});
    ui.sheets = 1;
    shell.OnTrayNotify(tray_mouse::kMiddleUp);
    EXPECT_EQ((std::vector<std::string>{"有効な壁紙が一つもありません。変更はキャンセルされます",
                                        "先に設定ダイアログを終了させてください"}),
              messages.shown);
    EXPECT_EQ(0, installs());
}

TEST_F(ShellRig, DoubleClickIsThePanicChangeAlone) {
    app.szPanicWallPaperFile = red;
    app.bPanicChangeAndBlackOut = 0;
    for (int stop : {0, 1}) {
        app.bPaused = 0;
        app.bPanicChangeAndStop = stop;
        log.clear();
        clock.now += 10000;
        // What the system sends for a double click.
        shell.OnTrayNotify(tray_mouse::kLeftUp);
        clock.now += 100;
        shell.OnTrayNotify(tray_mouse::kLeftDoubleClick);
        clock.now += 80;
        shell.OnTrayNotify(tray_mouse::kLeftUp);
        EXPECT_EQ(stop, app.bPaused) << "stop " << stop;
        EXPECT_EQ(1, installs());
        EXPECT_EQ(stop ? "paused icon" : "running icon", log.back());
    }
    // A click a while later is a click of its own again.
    app.bPaused = 0;
    clock.now += 5000;
    shell.OnTrayNotify(tray_mouse::kLeftUp);
    EXPECT_EQ(1, app.bPaused);
}

TEST_F(ShellRig, AnExceptionInAClickIsReportedAndTheProgramGoesOn) {
    struct Throwing : FakeShellUi {
        void showTrayMenu() override { throw std::runtime_error("menu broke"); }
    } throwing;
    ResidentShell s{app, changer, throwing};
    messages.lastError = "oops";
    s.OnTrayNotify(tray_mouse::kRightUp);
    EXPECT_EQ(std::vector<std::string>{"error in OnNotifyIcon(lParam=517)\nApp=menu broke\nWindows=oops"},
              messages.shown);
}

TEST_F(ShellRig, HotKeys) {
    list({red, blue});
    app.orderState->index = 0;
    app.szPanicWallPaperFile = blue;
    app.bPanicChangeAndStop = 0;
    app.bPanicChangeAndBlackOut = 0;
    changer.nElapsed = 5000;
    struct Case {
        int slot;
        const char* expectLast;
        int index;
    } cases[] = {
        {2, "tooltip Corvella:", 1},    {3, "tooltip Corvella:", 0}, {0, "tooltip Corvella:", 0},
        {1, "paused icon", 0},          {1, "running icon", 0},      {5, "sheet 0", 0},
        {6, "viewer giving back", 0},   {9, "", 0},
    };
    for (const Case& c : cases) {
        log.clear();
        app.bSlideShowRunning = true;
        shell.OnHotKey(c.slot);
        EXPECT_FALSE(app.bSlideShowRunning) << c.slot;
        EXPECT_EQ(c.index, app.orderState->index) << c.slot;
        if (*c.expectLast)
            EXPECT_EQ(0u, log.back().rfind(c.expectLast, 0)) << c.slot << ": " << log.back();
        else
            EXPECT_TRUE(log.empty()) << c.slot;
    }
    // Hotkeys leave the interval count alone; the menu's changes restart it.
    EXPECT_EQ(5000, changer.nElapsed);
    shell.OnCommand(ID_NEXT_WALLPAPER);
    EXPECT_EQ(0, changer.nElapsed);

    // The settings hotkey opens no second sheet; with no files the change
    // hotkeys do nothing.
    log.clear();
    ui.sheets = 1;
    shell.OnHotKey(5);
    list({});
    shell.OnHotKey(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ShellRig, UpdateRules) {
    const int listed[] = {ID_NEXT_WALLPAPER, ID_PREVIOUS_WALLPAPER, ID_RANDOM_WALLPAPER, ID_START_SLIDESHOW};
    const int always[] = {ID_SHOW_SETTINGS, ID_UPDATE_FILE_LIST, ID_OPEN_SETTINGS_FILE, ID_SAVE_SETTINGS_FILE,
                          ID_NEXT_DIRECTORY, ID_PREVIOUS_DIRECTORY, ID_RANDOM_DIRECTORY, ID_PAUSE,
                          ID_CLEAR_WALLPAPER, ID_VIEW_WALLPAPER, ID_ABOUT, ID_EXIT};
    for (bool files : {false, true}) {
        list(files ? std::vector<std::string>{red} : std::vector<std::string>{});
        for (int id : listed) EXPECT_EQ(files, shell.UpdateCommand(id).enabled) << id;
        for (int id : always) EXPECT_TRUE(shell.UpdateCommand(id).enabled) << id;
    }
    EXPECT_FALSE(shell.UpdateCommand(ID_PAUSE).checked);
    shell.OnCommand(ID_PAUSE);
    EXPECT_TRUE(shell.UpdateCommand(ID_PAUSE).checked);
    shell.OnCommand(ID_PAUSE);
    EXPECT_FALSE(shell.UpdateCommand(ID_PAUSE).checked);
    EXPECT_EQ(0, app.bPaused);
}

TEST_F(ShellRig, FolderCommandsAndClear) {
    // With no files the folder commands do nothing.
    shell.OnCommand(ID_NEXT_DIRECTORY);
    EXPECT_EQ(0, installs());

    list({red, blue});
    changer.nElapsed = 7000;
    shell.OnCommand(ID_NEXT_DIRECTORY);
    EXPECT_EQ(1, installs());
    EXPECT_EQ(7000, changer.nElapsed);

    // Clearing deletes the bitmap; a bitmap that cannot be deleted is a
    // failure the user hears of.
    struct StuckFs : FakeFileSystem {
        bool removeFile(const std::string&) override { return false; }
    };
    shell.OnCommand(ID_CLEAR_WALLPAPER);
    EXPECT_TRUE(messages.shown.empty());
    StuckFs stuck;
    stuck.addFolder(work, {});
    Ports ports = app.ports();
    ports.fileSystem = &stuck;
    app.setPorts(ports);
    shell.OnCommand(ID_CLEAR_WALLPAPER);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ("壁紙のクリアに失敗しました。", messages.shown.back());
}

TEST_F(ShellRig, UpdateFileListReportsSourcesAndFiles) {
    const std::string pics = P({"pics", ""});
    fs.addFolder(pics, {"a.jpg", "b.png", "notes.txt"});
    app.SourceList = {P({"pics"}), P({"gone"})};
    shell.OnCommand(ID_UPDATE_FILE_LIST);
    EXPECT_EQ(std::vector<std::string>{"ﾌｧｲﾙﾘｽﾄを更新しました。\nディレクトリ数:2\nファイル数2\n"}, messages.shown);
    ui.sheets = 1;
    shell.OnCommand(ID_UPDATE_FILE_LIST);
    EXPECT_EQ("先にダイアログを終了させてください", messages.shown.back());
}

TEST_F(ShellRig, OpenAdoptsSettingsFilesAndRefusesOtherDocuments) {
    const std::string letter = P({"docs", "letter.txt"});
    const std::string other = P({"docs", "other.ini"});
    const std::string letterBytes = "Dear friend,\r\n[not ours]\r\nkey=value\r\n";
    fs.files[letter] = letterBytes;
    fs.files[other] = "[FilePath]\r\n0=C:\\pics\r\n[app]\r\nnIndex=3\r\n";
    app.SourceList = {"C:\\mine"};

    ui.openChoice = letter;
    shell.OnCommand(ID_OPEN_SETTINGS_FILE);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("letter.txt"));
    EXPECT_EQ(settings, app.szIniFilePath);
    EXPECT_EQ(std::vector<std::string>{"C:\\mine"}, app.SourceList);
    // Not even the exit rewrites the document.
    shell.OnClose();
    EXPECT_EQ(letterBytes, fs.files[letter]);

    ui.openChoice = other;
    shell.OnCommand(ID_OPEN_SETTINGS_FILE);
    EXPECT_EQ(other, app.szIniFilePath);
    EXPECT_EQ((std::vector<std::string>{"C:\\mine", "C:\\pics"}), app.SourceList);
    EXPECT_EQ(3, app.orderState->index);

    // A new file, or an empty one, becomes the settings file too.
    for (const char* bytes : {static_cast<const char*>(nullptr), "\r\n"}) {
        const std::string fresh = P({"docs", bytes ? "empty.ini" : "new.ini"});
        if (bytes) fs.files[fresh] = bytes;
        ui.openChoice = fresh;
        shell.OnCommand(ID_OPEN_SETTINGS_FILE);
        EXPECT_EQ(fresh, app.szIniFilePath);
    }

    // Not while a sheet is open; a cancelled dialog changes nothing.
    messages.shown.clear();
    ui.sheets = 1;
    shell.OnCommand(ID_OPEN_SETTINGS_FILE);
    EXPECT_EQ(std::vector<std::string>{"先に設定ウインドウを終了させてください。"}, messages.shown);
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
        {"a folder ends the program", P({"docs"}), other, false, 0, {"C:\\mine"}, "ファイルを開けません"},
        {"the dialog cancelled", named, "", true, 1, {"C:\\mine"}, nullptr},
        {"settings chosen are read", named, other, true, 1, {"C:\\mine", "C:\\pics"}, nullptr},
        {"a document chosen is refused", named, letter, true, 1, {"C:\\mine"}, "letter.txt"},
    };
    fs.addFolder(P({"docs", ""}), {});
    for (const auto& c : cases) {
        app.SourceList = {"C:\\mine"};
        messages.shown.clear();
        ui.openDialogs = 0;
        ui.openChoice = c.choice;
        EXPECT_EQ(c.runs, shell.OpenNamedFile(c.path)) << c.name;
        EXPECT_EQ(c.dialogs, ui.openDialogs) << c.name;
        EXPECT_EQ(c.sources, app.SourceList) << c.name;
        EXPECT_EQ(settings, app.szIniFilePath) << c.name;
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
    app.SourceList = {"C:\\new"};
    ui.saveChoice = copy;
    shell.OnCommand(ID_SAVE_SETTINGS_FILE);
    EXPECT_NE(std::string::npos, fs.files[copy].find("0=C:\\new"));
    EXPECT_EQ(std::string::npos, fs.files[copy].find("older"));
    EXPECT_EQ(settings, app.szIniFilePath);

    fs.failWrites = true;
    shell.OnCommand(ID_SAVE_SETTINGS_FILE);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(0u, messages.shown[0].rfind("設定ファイルを保存できませんでした。", 0));
}

TEST_F(ShellRig, CloseAndExit) {
    ui.sheets = 1;
    shell.OnCommand(ID_EXIT);
    EXPECT_EQ((EventLog{"sheet closed", "close"}), log);

    log.clear();
    fs.files[settings] = "[FilePath]\r\n0=C:\\removed\r\n";
    app.SourceList = {"C:\\kept"};
    app.bSlideShowRunning = true;
    shell.OnClose();
    EXPECT_FALSE(app.bSlideShowRunning);
    EXPECT_EQ((EventLog{"unregister 0", "unregister 1", "unregister 2", "unregister 3", "unregister 4",
                        "unregister 5", "unregister 6", "timer stop"}),
              log);
    EXPECT_NE(std::string::npos, fs.files[settings].find("0=C:\\kept"));
    EXPECT_EQ(std::string::npos, fs.files[settings].find("removed"));
    EXPECT_NE(std::string::npos, fs.files[P({"exe", "public.dat"})].find(settings));
    EXPECT_TRUE(messages.shown.empty());

    // A settings file or pointer file that cannot be written is reported, and
    // the old file stays whole.
    fs.failWrites = true;
    const std::string before = fs.files[settings];
    shell.OnClose();
    EXPECT_EQ(2u, messages.shown.size());
    EXPECT_EQ(before, fs.files[settings]);
}

TEST_F(ShellRig, SessionEndWritesTheSettingsAndRecordsTheShutdownChange) {
    list({red, blue});
    app.orderState->index = 1;
    app.bChangeWhenEnd = 1;
    app.bAutoChangeWhenEnd = 1;
    app.SourceList = {"C:\\kept"};
    fs.files[settings] = "[FilePath]\r\n0=C:\\removed\r\n";
    shell.OnQueryEndSession();
    EXPECT_EQ(std::string::npos, fs.files[settings].find("removed"));
    // The file at the current index, composed and recorded, not installed.
    EXPECT_EQ(1, app.orderState->index);
    EXPECT_EQ(0, installs());
    EXPECT_EQ(work + "corvella.bmp", desktop.wallPaperValue);
    EXPECT_TRUE(messages.shown.empty());

    // The named file is subject to the change conditions.
    desktop.wallPaperValue = "unset";
    app.bAutoChangeWhenEnd = 0;
    app.szFileWhenEnd = red;
    FakeScreenSaver saver;
    saver.isRunning = true;
    app.bDisableWhenScreenSaver = 1;
    Ports ports = app.ports();
    ports.screenSaver = &saver;
    app.setPorts(ports);
    shell.OnQueryEndSession();
    EXPECT_EQ("unset", desktop.wallPaperValue);

    // The end of the session writes again, without a message even when the
    // write fails.
    app.SourceList = {"C:\\last"};
    shell.OnEndSession();
    EXPECT_NE(std::string::npos, fs.files[settings].find("0=C:\\last"));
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
    app.nTimeSpan = 0;
    app.bChangeAndExecute = 1;
    app.szChangeAndExecutePath = "C:\\missing.exe";
    launcher.launchSucceeds = false;
    int nested = 0;
    messages.whileShown = [&] {
        if (++nested > 5) return;  // a bound, in case the guard is missing
        EXPECT_TRUE(shell.changing());
        shell.OnTimer();
        shell.OnHotKey(2);
        shell.OnCommand(ID_NEXT_WALLPAPER);
        shell.OnTrayNotify(tray_mouse::kMiddleUp);
        for (unsigned m : {tray_mouse::kLeftUp, tray_mouse::kLeftDoubleClick, tray_mouse::kLeftUp})
            shell.OnTrayNotify(m);
        shell.OnCommand(ID_CLEAR_WALLPAPER);
    };
    clock.now = 1000;
    shell.OnTimer();  // the first tick only starts the count
    clock.now = 2000;
    shell.OnTimer();
    EXPECT_EQ(1, installs());
    EXPECT_EQ(1u, messages.shown.size());
    EXPECT_FALSE(shell.changing());
    EXPECT_EQ(0, app.bPaused);
    // Once the box is gone the next tick changes again.
    clock.now = 3000;
    shell.OnTimer();
    EXPECT_EQ(2, installs());
}

TEST_F(ShellRig, TheIconComesBackWhenTheShellRestarts) {
    shell.OnTaskbarCreated();
    EXPECT_EQ(EventLog{"tray restore"}, log);
}

TEST_F(ShellRig, SlideshowCommandOnlySetsTheMode) {
    list({red});
    shell.OnCommand(ID_START_SLIDESHOW);
    EXPECT_TRUE(app.bSlideShowRunning);
    EXPECT_EQ(0, installs());
    shell.OnCommand(ID_VIEW_WALLPAPER);
    shell.OnCommand(ID_ABOUT);
    shell.OnCommand(ID_SHOW_SETTINGS);
    EXPECT_EQ((EventLog{"viewer", "sheet 12", "sheet 0"}), log);
    // OK in the sheet opened from the menu writes the settings file.
    ui.sheetOk = true;
    shell.OnCommand(ID_SHOW_SETTINGS);
    EXPECT_EQ(1u, fs.files.count(settings));
    ui.sheets = 1;
    shell.OnCommand(ID_SHOW_SETTINGS);
    EXPECT_EQ("sheet to front", log.back());
}

}  // namespace
