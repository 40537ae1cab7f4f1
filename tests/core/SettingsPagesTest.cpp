// The settings pages' binding tables, over a stand-in for the controls: what
// each page shows of the settings, what it stores back, the ranges it
// refuses, its enable rules and its exclusive pairs.

#include <gtest/gtest.h>

#include <map>

#include "Fakes.h"
#include "core/catalogue/ChangeOrder.h"
#include "win32/settings_window/SettingsPageTables.h"
#include "core/settings_window/TimedChangeList.h"

namespace {

class FakeSurface : public ControlSurface {
public:
    std::map<int, bool> checks, enabled;
    std::map<int, std::string> texts;
    std::map<int, unsigned> hotKeys;
    std::map<int, std::pair<int, int>> spins;
    std::vector<std::string> messages;
    std::string browseResult;  // empty: the dialog is cancelled
    std::vector<FileKind> browsedKinds;

    bool checked(int id) override { return checks[id]; }
    void setChecked(int id, bool on) override { checks[id] = on; }
    std::string text(int id) override { return texts[id]; }
    void setText(int id, const std::string& t) override { texts[id] = t; }
    void enable(int id, bool on) override { enabled[id] = on; }
    void setSpinRange(int id, int min, int max) override { spins[id] = {min, max}; }
    unsigned hotKey(int id) override { return hotKeys[id]; }
    void setHotKey(int id, unsigned word) override { hotKeys[id] = word; }
    void rangeMessage(int id, int min, int max) override {
        messages.push_back(std::to_string(id) + ":" + std::to_string(min) + "-" + std::to_string(max));
    }
    bool browseFolder(std::string& path) override {
        path = browseResult;
        return !path.empty();
    }
    bool browseFile(FileKind kind, std::string& path) override {
        browsedKinds.push_back(kind);
        return browseFolder(path);
    }

    // Selects one radio of a group, as a click does.
    void pick(std::initializer_list<int> group, int id) {
        for (int g : group) checks[g] = g == id;
    }
};

struct PagesRig : testing::Test {
    FakeApp f;
    CPictoraApp& app = f.app;
    FakeSurface c;
    PagesRig() {
        app.orderState = std::make_shared<OrderState>(app.WallpaperList);
        app.orderState->setOrder(0);
    }
};

TEST_F(PagesRig, RadioGroupsStoreTheirValuesNotTheirPlaces) {
    struct Case {
        const char* name;
        PageTable (*page)();
        std::initializer_list<int> group;
        int click;
        int CPictoraApp::*member;
        int expected;
    } cases[] = {
        {"bilinear with area averaging", ResizePage, {1046, 1047, 1059, 1056}, 1059, &CPictoraApp::nResizeMethod, 3},
        {"bicubic with area averaging", ResizePage, {1046, 1047, 1059, 1056}, 1056, &CPictoraApp::nResizeMethod, 2},
        {"bottom base point", ResizePage, {1053, 1054, 1055, 1014, 1015, 1016, 1017, 1018, 1019}, 1018,
         &CPictoraApp::nTileStartPoint, 7},
        {"always paused", StartupPage, {1041, 1042, 1006}, 1042, &CPictoraApp::nStartupPauseMethod, 2},
        {"always running", StartupPage, {1041, 1042, 1006}, 1006, &CPictoraApp::nStartupPauseMethod, 1},
        {"named file at start", StartupPage, {1002, 1003}, 1003, &CPictoraApp::bAutoChangeWhenStart, 0},
        {"decide by size, enlarge", BasicPage, {1002, 1003, 1004, 1005, 1007}, 1007, &CPictoraApp::nMethod, 4},
    };
    for (const Case& k : cases) {
        app.*k.member = -5;
        const PageTable page = k.page();
        LoadPage(page, app, c);
        for (int g : k.group) EXPECT_FALSE(c.checks[g]) << k.name << ": a value no radio stands for selects none";
        ASSERT_TRUE(StorePage(page, app, c));
        EXPECT_EQ(-5, app.*k.member) << k.name << ": with none selected the value stays";
        c.pick(k.group, k.click);
        ASSERT_TRUE(StorePage(page, app, c));
        EXPECT_EQ(k.expected, app.*k.member) << k.name;
        LoadPage(page, app, c);
        EXPECT_TRUE(c.checks[k.click]) << k.name << ": shown again";
    }
}

TEST_F(PagesRig, OrderGoesThroughTheOrderState) {
    const PageTable page = BasicPage();
    for (auto [radio, kind] : {std::pair{1012, 3}, std::pair{1013, 4}, std::pair{1010, 1}}) {
        LoadPage(page, app, c);
        c.pick({1009, 1010, 1012, 1013}, radio);
        ASSERT_TRUE(StorePage(page, app, c));
        EXPECT_EQ(kind, app.orderState->order().kind());
    }
    // The kind in force keeps its strategy, and so its sequence.
    const ChangeOrder* before = &app.orderState->order();
    LoadPage(page, app, c);
    EXPECT_TRUE(c.checks[1010]);
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(before, &app.orderState->order());
}

TEST_F(PagesRig, IntervalIsSplitIntoMinutesAndSecondsAndJoinedAgain) {
    const PageTable page = BasicPage();
    app.nTimeSpan = 90500;  // a minute, thirty seconds and a half
    LoadPage(page, app, c);
    EXPECT_EQ("1", c.texts[1001]);
    EXPECT_EQ("30", c.texts[1025]);
    EXPECT_EQ((std::pair<int, int>{0, 10000}), c.spins[1019]);
    EXPECT_EQ((std::pair<int, int>{0, 59}), c.spins[1038]);
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(90000, app.nTimeSpan);
    c.texts[1001] = "10000";
    c.texts[1025] = "59";
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(10000 * 60000 + 59 * 1000, app.nTimeSpan);
    c.texts[1001] = "0";
    c.texts[1025] = "0";
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(0, app.nTimeSpan);
}

TEST_F(PagesRig, NumbersOutOfRangeOrNotNumbersAreRefusedAndNothingIsStored) {
    struct Case {
        PageTable (*page)();
        int control;
        const char* text;
        bool accepted;
        const char* message;
    } cases[] = {
        {BasicPage, 1001, "10000", true, ""},       {BasicPage, 1001, "10001", false, "1001:0-10000"},
        {BasicPage, 1001, "-1", false, "1001:0-10000"}, {BasicPage, 1001, "", false, "1001:0-10000"},
        {BasicPage, 1001, "12a", false, "1001:0-10000"}, {BasicPage, 1001, "4294967301", false, "1001:0-10000"},
        {BasicPage, 1001, " 7 ", true, ""},         {BasicPage, 1025, "59", true, ""},
        {BasicPage, 1025, "60", false, "1025:0-59"}, {BasicPage, 1006, "100", true, ""},
        {BasicPage, 1006, "101", false, "1006:0-100"}, {SlideshowPage, 1001, "100000", true, ""},
        {SlideshowPage, 1001, "100001", false, "1001:0-100000"}, {SlideshowPage, 1001, "0", true, ""},
        {SlideshowPage, 1001, "9999999999999999999999", false, "1001:0-100000"},
        {Settings3Page, 1040, "0", false, "1040:1-100"}, {Settings3Page, 1040, "101", false, "1040:1-100"},
        {Settings3Page, 1040, "1", true, ""},          {Settings3Page, 1040, "100", true, ""},
    };
    for (const Case& k : cases) {
        app.nTimeSpan = 123000;
        app.nShikii = 33;
        app.nSlideShowInterval = 4444;
        app.bEnableAutoChange = 1;
        c.messages.clear();
        const PageTable page = k.page();
        LoadPage(page, app, c);
        c.checks[1052] = false;
        c.texts[k.control] = k.text;
        EXPECT_EQ(k.accepted, ValidatePage(page, c)) << k.control << " '" << k.text << "'";
        EXPECT_EQ(k.accepted, StorePage(page, app, c)) << k.control << " '" << k.text << "'";
        if (k.accepted) {
            EXPECT_TRUE(c.messages.empty());
        } else {
            ASSERT_FALSE(c.messages.empty());
            EXPECT_EQ(k.message, c.messages.front());
            // Nothing of the page was stored, not even the check box.
            EXPECT_EQ(1, app.bEnableAutoChange);
            EXPECT_EQ(123000, app.nTimeSpan);
            EXPECT_EQ(33, app.nShikii);
            EXPECT_EQ(4444, app.nSlideShowInterval);
        }
    }
}

TEST_F(PagesRig, ExclusivePairsKeepTheBoxJustChecked) {
    const PageTable page = ImageProcessingPage();
    app.bGraphWhiteAndBlack = 1;
    app.bGraphSepiaColor = 1;  // a file may set both; the page shows both
    LoadPage(page, app, c);
    EXPECT_TRUE(c.checks[1013] && c.checks[1020]);
    struct Step {
        int click;
        bool on;
        std::map<int, bool> after;
    } steps[] = {
        {1020, true, {{1013, false}, {1020, true}}},  {1013, true, {{1013, true}, {1020, false}}},
        {1013, false, {{1013, false}, {1020, false}}}, {1023, true, {{1022, false}, {1023, true}}},
        {1022, true, {{1022, true}, {1023, false}}},  {1011, true, {{1022, true}, {1011, true}}},
    };
    for (const Step& s : steps) {
        c.checks[s.click] = s.on;
        EXPECT_TRUE(OnControl(page, c, s.click).modified);
        for (auto [id, on] : s.after) EXPECT_EQ(on, c.checks[id]) << "after clicking " << s.click << ", " << id;
    }
}

TEST_F(PagesRig, HotKeysConvertTheirModifiers) {
    int reregistered = 0;
    const PageTable page = HotKeyPage([&] { ++reregistered; });
    // Ctrl+Shift+F5 in the control: F5 with Ctrl (2) and Shift (1).
    app.HotKeys[3] = {0x74, 6};
    app.HotKeys[4] = {'N', 8};  // a bit the control has no place for
    LoadPage(page, app, c);
    EXPECT_EQ(0x74u | (3u << 8), c.hotKeys[1016]);
    EXPECT_EQ(static_cast<unsigned>('N'), c.hotKeys[1017]);
    c.hotKeys[1013] = 'P' | ((2u | 4u | 8u) << 8);  // Ctrl+Alt, extended
    c.hotKeys[1032] = 0;
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ('P', app.HotKeys[0].key);
    EXPECT_EQ(3, app.HotKeys[0].modifiers);
    EXPECT_EQ(0x74, app.HotKeys[3].key);
    EXPECT_EQ(6, app.HotKeys[3].modifiers);
    EXPECT_EQ(0, app.HotKeys[4].modifiers);
    EXPECT_EQ(0, app.HotKeys[6].key);
    EXPECT_EQ(1, reregistered);
    // Changing a hotkey does not by itself enable Apply.
    EXPECT_FALSE(OnControl(page, c, 1013).modified);
}

TEST_F(PagesRig, EnableRules) {
    PageTable basic = BasicPage();
    app.nMethod = 0;
    LoadPage(basic, app, c);
    EXPECT_FALSE(c.enabled[1006]);
    c.pick({1002, 1003, 1004, 1005, 1007}, 1005);
    EXPECT_TRUE(OnControl(basic, c, 1005).modified);
    EXPECT_TRUE(c.enabled[1006]);

    for (PageTable (*make)() : {StartupPage, ShutdownPage}) {
        const PageTable page = make();
        app.bChangeWhenStart = app.bChangeWhenEnd = 0;
        app.bAutoChangeWhenStart = app.bAutoChangeWhenEnd = 0;
        LoadPage(page, app, c);
        for (int id : {1002, 1003, 1001, 1010}) EXPECT_FALSE(c.enabled[id]) << id;
        c.checks[1011] = true;
        OnControl(page, c, 1011);
        EXPECT_TRUE(c.enabled[1002] && c.enabled[1003] && c.enabled[1001] && c.enabled[1010]);
        c.pick({1002, 1003}, 1002);
        OnControl(page, c, 1002);
        EXPECT_TRUE(c.enabled[1003]);
        EXPECT_FALSE(c.enabled[1001] || c.enabled[1010]);
    }
}

TEST_F(PagesRig, BrowsePutsThePathIntoItsEditAndLeavesTheRest) {
    const PageTable page = PanicPage();
    app.bPanicChangeAndStop = 0;
    LoadPage(page, app, c);
    c.browseResult = "C:\\pics\\calm.jpg";
    EXPECT_TRUE(OnControl(page, c, 1010).modified);
    EXPECT_EQ("C:\\pics\\calm.jpg", c.texts[1001]);
    EXPECT_FALSE(c.checks[1011]);
    c.browseResult.clear();
    EXPECT_FALSE(OnControl(page, c, 1010).modified);
    EXPECT_EQ("C:\\pics\\calm.jpg", c.texts[1001]);
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ("C:\\pics\\calm.jpg", app.szPanicWallPaperFile);
}

TEST_F(PagesRig, SlideshowFlagsAreStoredButDoNotMarkThePage) {
    const PageTable page = SlideshowPage();
    LoadPage(page, app, c);
    c.checks[1011] = true;
    EXPECT_FALSE(OnControl(page, c, 1011).modified);
    EXPECT_TRUE(OnControl(page, c, 1001).modified);
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(1, app.bSlideShowFullScreen);
}

TEST_F(PagesRig, Settings2DisablesButKeepsAndStoresWhatItsBoxesTurnOff) {
    const PageTable page = Settings2Page();
    app.bChangeAndExecute = 1;
    app.szChangeAndExecutePath = "C:\\tools\\after.exe";
    app.szChangeAndExecuteCommandLine = "/quiet";
    app.bChangeAndPlaySound = 0;
    app.szChangeAndPlaySound = "C:\\snd\\ding.wav";
    app.bDisableInPaticularRunning = 0;
    LoadPage(page, app, c);
    for (int id : {1001, 1028, 1051}) EXPECT_TRUE(c.enabled[id]) << id;
    for (int id : {1006, 1014, 1018, 1029, 1019}) EXPECT_FALSE(c.enabled[id]) << id;

    // Browsing for the program keeps the command line typed before.
    c.texts[1051] = "/quiet /now";
    c.browseResult = "C:\\tools\\other.exe";
    EXPECT_TRUE(OnControl(page, c, 1028).modified);
    EXPECT_EQ("C:\\tools\\other.exe", c.texts[1001]);
    EXPECT_EQ("/quiet /now", c.texts[1051]);
    c.browseResult = "C:\\snd\\chime.wav";
    OnControl(page, c, 1014);
    EXPECT_EQ((std::vector<FileKind>{FileKind::Program, FileKind::Sound}), c.browsedKinds);

    // Turning the program off disables its three controls; turning the
    // excluded programs on enables the list and its buttons.
    c.checks[1012] = false;
    EXPECT_TRUE(OnControl(page, c, 1012).modified);
    c.checks[1020] = true;
    EXPECT_TRUE(OnControl(page, c, 1020).modified);
    for (int id : {1001, 1028, 1051}) EXPECT_FALSE(c.enabled[id]) << id;
    for (int id : {1018, 1029, 1019}) EXPECT_TRUE(c.enabled[id]) << id;
    c.checks[1011] = c.checks[1030] = true;
    EXPECT_TRUE(OnControl(page, c, 1011).modified);

    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(0, app.bChangeAndExecute);
    EXPECT_EQ("C:\\tools\\other.exe", app.szChangeAndExecutePath);
    EXPECT_EQ("/quiet /now", app.szChangeAndExecuteCommandLine);
    EXPECT_EQ("C:\\snd\\chime.wav", app.szChangeAndPlaySound);
    EXPECT_EQ(1, app.bDisableInPaticularRunning);
    EXPECT_EQ(1, app.bDisableSecondExe);
    EXPECT_EQ(1, app.bDisableWhenScreenSaver);
}

TEST_F(PagesRig, Settings3EnablesTheLimitAndTheTimedChanges) {
    const PageTable page = Settings3Page();
    app.bDisableCPUUsage = 1;
    app.nDisableCPUUsage = 80;
    app.bClockChange = 0;
    LoadPage(page, app, c);
    EXPECT_EQ("80", c.texts[1040]);
    EXPECT_TRUE(c.enabled[1040]);
    for (int id : {1018, 1029, 1012}) EXPECT_FALSE(c.enabled[id]) << id;
    c.checks[1044] = true;
    OnControl(page, c, 1044);
    for (int id : {1018, 1029, 1012}) EXPECT_TRUE(c.enabled[id]) << id;
    c.checks[1039] = false;
    OnControl(page, c, 1039);
    EXPECT_FALSE(c.enabled[1040]);
    c.checks[1045] = true;
    EXPECT_TRUE(OnControl(page, c, 1045).modified);
    ASSERT_TRUE(StorePage(page, app, c));
    EXPECT_EQ(0, app.bDisableCPUUsage);
    EXPECT_EQ(1, app.bClockChange);
    EXPECT_EQ(1, app.bTransIcon);
}

TEST_F(PagesRig, TimedChangeEditorMakesTheEntryItsFieldsDescribe) {
    const std::initializer_list<int> when = {1002, 1003}, target = {1004, 1005};
    struct Case {
        const char* name;
        int whenRadio, targetRadio;
        const char *hourlyMinute, *dailyHour, *dailyMinute, *file;
        bool accepted;
        TimedChange entry;
        const char* message;
    } cases[] = {
        {"every hour at 5, automatic", 1002, 1004, "5", "0", "0", "", true, {-1, 5, 1, ""}, ""},
        {"every day at 7:30, a named file", 1003, 1005, "0", "7", "30", "C:\\p\\a.jpg", true,
         {7, 30, 0, "C:\\p\\a.jpg"}, ""},
        {"a named file left empty", 1002, 1005, "0", "0", "0", "", true, {-1, 0, 0, ""}, ""},
        {"automatic drops a typed file", 1003, 1004, "0", "23", "59", "C:\\x.png", true, {23, 59, 1, ""}, ""},
        // The daily boxes are disabled with every hour chosen, but still checked.
        {"an empty hour box behind every hour", 1002, 1004, "5", "", "0", "", false, {}, "1006:0-23"},
        {"minute 60", 1002, 1004, "60", "0", "0", "", false, {}, "1001:0-59"},
        {"hour 24", 1003, 1004, "0", "24", "0", "", false, {}, "1006:0-23"},
    };
    for (const Case& k : cases) {
        FakeSurface s;
        const PageTable editor = TimedChangeEditor();
        StartTimedChangeEditor(editor, s);
        EXPECT_TRUE(s.checks[1002] && s.checks[1004]) << k.name;
        EXPECT_TRUE(s.enabled[1001] && !s.enabled[1006] && !s.enabled[1025] && !s.enabled[1008]) << k.name;
        s.pick(when, k.whenRadio);
        OnControl(editor, s, k.whenRadio);
        s.pick(target, k.targetRadio);
        OnControl(editor, s, k.targetRadio);
        EXPECT_EQ(k.whenRadio == 1003, s.enabled[1006] && s.enabled[1025]) << k.name;
        EXPECT_EQ(k.targetRadio == 1005, s.enabled[1008] && s.enabled[1010]) << k.name;
        s.texts[1001] = k.hourlyMinute;
        s.texts[1006] = k.dailyHour;
        s.texts[1025] = k.dailyMinute;
        s.texts[1008] = k.file;
        TimedChange entry(99, 99, 99, "untouched");
        ASSERT_EQ(k.accepted, FinishTimedChangeEditor(editor, s, entry)) << k.name;
        if (k.accepted) {
            EXPECT_EQ(k.entry.hour, entry.hour) << k.name;
            EXPECT_EQ(k.entry.minute, entry.minute) << k.name;
            EXPECT_EQ(k.entry.autoChange, entry.autoChange) << k.name;
            EXPECT_EQ(k.entry.path, entry.path) << k.name;
        } else {
            ASSERT_EQ(1u, s.messages.size()) << k.name;
            EXPECT_EQ(k.message, s.messages.front()) << k.name;
            EXPECT_EQ(99, entry.hour) << k.name;
        }
    }
}

TEST_F(PagesRig, TimedChangeEditorBrowseKeepsTheTypedNumbers) {
    FakeSurface s;
    const PageTable editor = TimedChangeEditor();
    StartTimedChangeEditor(editor, s);
    s.pick({1002, 1003}, 1003);
    s.pick({1004, 1005}, 1005);
    s.texts[1006] = "7";
    s.texts[1025] = "30";
    s.browseResult = "C:\\p\\b.png";
    OnControl(editor, s, 1010);
    EXPECT_EQ((std::vector<FileKind>{FileKind::Image}), s.browsedKinds);
    TimedChange entry;
    ASSERT_TRUE(FinishTimedChangeEditor(editor, s, entry));
    EXPECT_EQ(7, entry.hour);
    EXPECT_EQ(30, entry.minute);
    EXPECT_EQ("C:\\p\\b.png", entry.path);
}

TEST(TimedChangeList, RowsSortByTheirTimeTextAsAJapaneseSystemCompares) {
    TimedChangeListModel model({{7, 0, 1, ""}, {10, 0, 0, "C:\\a.jpg"}, {-1, 5, 1, ""}, {-1, 59, 1, ""},
                                {7, 0, 0, "C:\\second.jpg"}});
    std::vector<std::string> shown;
    for (const TimedChange& e : model.entries()) shown.push_back(TimedChangeTimeText(e) + "|" + TimedChangeTargetText(e));
    // Every hour before every day; digits before 分 and 時, so 59 before 5 and
    // 10 before 7; equal texts keep the order they were added in.
    EXPECT_EQ((std::vector<std::string>{"毎時59分に変更|自動変更", "毎時5分に変更|自動変更",
                                        "毎日10時0分に変更|C:\\a.jpg に変更", "毎日7時0分に変更|自動変更",
                                        "毎日7時0分に変更|C:\\second.jpg に変更"}),
              shown);
    EXPECT_EQ(2u, model.add({-1, 6, 1, ""}));
    EXPECT_EQ(" に変更", TimedChangeTargetText({-1, 0, 0, ""}));
    EXPECT_EQ(2u, model.removeAt({4, 0, 4, 17}));
    ASSERT_EQ(4u, model.size());
    EXPECT_EQ(5, model.at(0).minute);
    EXPECT_EQ(10, model.at(2).hour);
    EXPECT_EQ("C:\\second.jpg", model.at(3).path);
}

}  // namespace
