/*
 * Feeds INI text to a fake application, checks the settings and session that come out, and writes
 * them back to compare single keys or the exact text. A read adds to the lists already in memory
 * but replaces most single values, so the cases build a fresh application unless adding is what
 * they test. The last part works with one file in several encodings, partly through the profile
 * store directly, which edits a text in place where the settings writer lays out a new one. Both
 * give UTF-8 without a byte-order mark.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "LegacyText.h"
#include "core/settings/IniDocument.h"
#include "core/settings/IniProfileStore.h"
#include "core/settings/SettingsFile.h"
#include "core/text/StoredText.h"

namespace {

// Looks the key up in the written text itself instead of reading it back into settings. The odd
// fallback matches no value expected below, so a key that was not written fails the comparison
// rather than passing as a 0.
int appInt(const std::string& ini, const char* key) {
    return IniDocument::parse(ini).getInt("app", key, -12345);
}

TEST(ReadSettings, EmptyFileGivesTheDefaults) {
    FakeApp f;
    f.read("");
    const AppSettings& a = f.settings;
    const Session& session = f.session;
    EXPECT_EQ(600000, a.intervalMs);
    EXPECT_EQ(DisplayStyle::Tile, a.displayStyle);
    EXPECT_EQ(30, a.sizeThresholdPercent);
    EXPECT_EQ(80, a.cpuLimitPercent);
    EXPECT_EQ(ResizeMethod::Bilinear, a.resizeMethod);
    EXPECT_EQ(3000, a.slideshowIntervalMs);
    EXPECT_TRUE(a.pauseAfterPanic);
    EXPECT_TRUE(a.blackOutDuringPanic);
    EXPECT_TRUE(a.shutdownTakesNext);
    EXPECT_TRUE(a.startupTakesNext);
    EXPECT_TRUE(a.intervalChangeOn);
    EXPECT_FALSE(session.paused);
    EXPECT_EQ(f.desktop.temp, a.wallpaperFolder);
    EXPECT_EQ("", a.panicFile);
    EXPECT_TRUE(a.wallpaperSources.empty());
    EXPECT_TRUE(a.excludedPrograms.empty());
    EXPECT_TRUE(a.timedChanges.empty());
    // The two numbers are joined with a bitwise or, which is 0 only when both are 0, so one check
    // covers the key and its modifiers.
    for (const HotKeyBinding& h : a.hotKeys) EXPECT_EQ(0, h.key | h.modifiers);
    EXPECT_EQ(-1, session.order->index);
    EXPECT_EQ(OrderKind::Ascending, session.order->order().kind());
}

// The read reports failure and still fills in the defaults, so a caller that goes on after false
// has usable settings.
TEST(ReadSettings, MissingFileGivesTheDefaults) {
    FakeApp f;
    EXPECT_FALSE(f.readFile("nowhere.ini"));
    EXPECT_EQ(600000, f.settings.intervalMs);
    EXPECT_EQ(f.desktop.temp, f.settings.wallpaperFolder);
}

// A value out of range gives way to the default and is not moved to the nearest bound: 101 becomes
// 30, not 100. The bounds 0 and 100 are themselves accepted, as is an interval of 0. Large numbers
// are first cut to 32 bits and then tested: 99999999999 less 23 times 4294967296 is 1215752191,
// which is positive and stays, while 4294967295 becomes -1 and is replaced.
TEST(ReadSettings, CorrectsOutOfRangeValues) {
    struct {
        const char* line;
        int timeSpan, shikii;
    } cases[] = {
        {"nTimeSpan=-5", 600000, 30},    {"nTimeSpan=0", 0, 30},         {"nShikii=101", 600000, 30},
        {"nShikii=-1", 600000, 30},      {"nShikii=0", 600000, 0},       {"nShikii=100", 600000, 100},
        {"nTimeSpan=99999999999", 1215752191, 30},  // wraps, stays positive
        {"nTimeSpan=4294967295", 600000, 30},        // wraps to -1
    };
    for (const auto& c : cases) {
        FakeApp f;
        f.read(std::string("[app]\r\n") + c.line + "\r\n");
        EXPECT_EQ(c.timeSpan, f.settings.intervalMs) << c.line;
        EXPECT_EQ(c.shikii, f.settings.sizeThresholdPercent) << c.line;
    }
}

// Entries are looked up by number from 0 until one is missing. An empty value is still an entry,
// so number 1 is kept as an empty folder, while D under 3 is not reached because 2 is absent. In
// the program list the marker text ends the list just as a missing number would, so y.exe is left
// out.
TEST(ReadSettings, ListsStopAtTheFirstMissingNumberOrTheMarker) {
    FakeApp f;
    f.read("[FilePath]\r\n0=A\r\n1=\r\n3=D\r\n[Invalid soft]\r\n0=x.exe\r\n1=There is no string\r\n2=y.exe\r\n");
    EXPECT_EQ((std::vector<std::string>{"A", ""}), FoldersOf(f.settings.wallpaperSources));
    EXPECT_EQ((std::vector<std::string>{"x.exe"}), f.settings.excludedPrograms);
}

// Files written by hand: the group of sources with their subfolders numbers
// them as FilePath does, and a file without it lists plain folders.
TEST(ReadSettings, SubfolderGroupMarksSourcesByTheirNumbers) {
    // Puts the sources into one string, with a plus after a folder whose subfolders are taken, so
    // a mark on the wrong source shows up in the comparison.
    auto shown = [](const std::vector<WallpaperSource>& sources) {
        std::string out;
        for (const WallpaperSource& s : sources) out += s.folder + (s.withSubfolders ? "+ " : " ");
        return out;
    };
    const std::string paths = "[FilePath]\r\n0=A\r\n1=B\r\n2=C\r\n";
    struct {
        const char* subfolders;
        const char* sources;
    } cases[] = {
        {"", "A B C "},
        {"[FilePathSubfolders]\r\n1=1\r\n", "A B+ C "},
        // Any number but 0 takes the subfolders; a number beyond the list,
        // a key that is no number and a value that is none are passed over.
        {"[FilePathSubfolders]\r\n0=1\r\n1=0\r\n2=7\r\n3=1\r\nx=1\r\n", "A+ B C+ "},
        {"[FilePathSubfolders]\r\n0=yes\r\n2=\r\n", "A B C "},
        // Group and key names are matched without regard to case, as the
        // profile functions match them.
        {"[filepathsubfolders]\r\n2=1\r\n", "A B C+ "},
    };
    for (const auto& c : cases) {
        FakeApp f;
        f.read(paths + c.subfolders);
        EXPECT_EQ(c.sources, shown(f.settings.wallpaperSources)) << c.subfolders;
    }
    // The group alone, without FilePath, gives no source.
    FakeApp none;
    none.read("[FilePathSubfolders]\r\n0=1\r\n");
    EXPECT_TRUE(none.settings.wallpaperSources.empty());

    // A second file's numbers count from its own first source, which comes
    // below the sources read before.
    FakeApp twice;
    twice.read("[FilePath]\r\n0=A\r\n1=B\r\n[FilePathSubfolders]\r\n1=1\r\n");
    // Number 0 of this file lands at position 2 of the joined list. The mark must go to C; taken
    // as a position in the whole list it would fall on A.
    twice.read("[FilePath]\r\n0=C\r\n1=D\r\n[FilePathSubfolders]\r\n0=1\r\n");
    EXPECT_EQ("A B+ C+ D ", shown(twice.settings.wallpaperSources));
}

// The size decides how many entries there are, not the Clock groups present: a group beyond the
// size is ignored, and an entry without a group gets default values. A negative size counts as 0
// and a huge one is cut to 10000.
TEST(ReadSettings, TimedChangeSizes) {
    struct {
        const char* ini;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"[TimeChange]\r\nsize=0\r\n[Clock0]\r\nhour=1\r\n", 0},
        {"[TimeChange]\r\nsize=-3\r\n[Clock0]\r\nhour=1\r\n", 0},
        {"[TimeChange]\r\nsize=2\r\n[Clock0]\r\nhour=5\r\nminute=30\r\nauto=1\r\npath=C:\\a.jpg\r\n", 2},
        {"[TimeChange]\r\nsize=2147483647\r\n", 10000},  // a damaged size cannot exhaust memory
    };
    for (const auto& c : cases) {
        FakeApp f;
        f.read(c.ini);
        ASSERT_EQ(c.count, f.settings.timedChanges.size()) << c.ini;
    }
    FakeApp f;
    f.read(cases[3].ini);
    const TimedChange& first = f.settings.timedChanges[0];
    EXPECT_EQ(5, first.hour);
    EXPECT_EQ(30, first.minute);
    EXPECT_EQ(1, first.autoChange);
    EXPECT_EQ("C:\\a.jpg", first.path);
    // The file announces two entries but holds only Clock0, so this one is all defaults. Its
    // minute of -1 equals no clock minute, which keeps it from setting off a change.
    const TimedChange& second = f.settings.timedChanges[1];
    EXPECT_EQ(-1, second.hour);
    EXPECT_EQ(-1, second.minute);
    EXPECT_EQ(0, second.autoChange);
    EXPECT_EQ("", second.path);
}

// 65537 is 0x10001, of which the low 16 bits are 1. Unlike the values of the app group, a missing
// hotkey number does not fall back to a default: slot 1 has only its modifiers in the file, so
// they change from 3 to 2 while the key set beforehand stays 0x4E.
TEST(ReadSettings, HotKeysAreCutTo16BitsAndMissingKeysKeepTheBinding) {
    FakeApp f;
    f.settings.hotKeys[1] = {0x4E, 3};
    f.read("[HotKey]\r\nLOWORD0=65537\r\nHIWORD0=6\r\nHIWORD1=2\r\n");
    EXPECT_EQ(1, f.settings.hotKeys[0].key);
    EXPECT_EQ(6, f.settings.hotKeys[0].modifiers);
    EXPECT_EQ(0x4E, f.settings.hotKeys[1].key);
    EXPECT_EQ(2, f.settings.hotKeys[1].modifiers);
}

// A file from before the last three slots holds seven hotkeys: they read as
// they did, and the new slots stay empty; one with ten reads all ten. Both
// write ten back, each slot under its own number.
TEST(ReadSettings, SevenOrTenHotKeysFromHandWrittenFiles) {
    const std::string seven =
        "[HotKey]\r\nLOWORD0=80\r\nHIWORD0=3\r\nLOWORD1=0\r\nHIWORD1=0\r\nLOWORD2=78\r\nHIWORD2=3\r\n"
        "LOWORD3=66\r\nHIWORD3=3\r\nLOWORD4=82\r\nHIWORD4=6\r\nLOWORD5=83\r\nHIWORD5=3\r\n"
        "LOWORD6=86\r\nHIWORD6=3\r\n";
    const std::string ten = seven + "LOWORD7=120\r\nHIWORD7=2\r\nLOWORD8=70\r\nHIWORD8=7\r\nLOWORD9=46\r\nHIWORD9=1\r\n";
    const HotKeyBinding first[] = {{80, 3}, {0, 0}, {78, 3}, {66, 3}, {82, 6}, {83, 3}, {86, 3}};
    const HotKeyBinding last[] = {{120, 2}, {70, 7}, {46, 1}};
    for (bool withNew : {false, true}) {
        FakeApp f;
        f.read(withNew ? ten : seven);
        for (int slot = 0; slot < kHotKeyCount; ++slot) {
            // Slots 0 to 6 come from the first table. Slots 7 to 9 come from the second, at slot -
            // 7, when the file had them, and are otherwise expected to be an empty binding.
            const HotKeyBinding want = slot < 7 ? first[slot] : withNew ? last[slot - 7] : HotKeyBinding{};
            EXPECT_EQ(want.key, f.settings.hotKeys[static_cast<std::size_t>(slot)].key) << withNew << " slot " << slot;
            EXPECT_EQ(want.modifiers, f.settings.hotKeys[static_cast<std::size_t>(slot)].modifiers)
                << withNew << " slot " << slot;
        }
        // The second half checks the written text. The fallback of -1 tells a key that is missing
        // from an empty slot, which is written as 0.
        const IniDocument doc = IniDocument::parse(f.written());
        for (int slot = 0; slot < kHotKeyCount; ++slot) {
            const HotKeyBinding want = slot < 7 ? first[slot] : withNew ? last[slot - 7] : HotKeyBinding{};
            EXPECT_EQ(want.key, doc.getInt("HotKey", "LOWORD" + std::to_string(slot), -1)) << withNew << " " << slot;
            EXPECT_EQ(want.modifiers, doc.getInt("HotKey", "HIWORD" + std::to_string(slot), -1)) << withNew << " " << slot;
        }
        // Ten slots are numbered 0 to 9, so a number 10 would mean that one slot too many was
        // written.
        EXPECT_EQ(-1, doc.getInt("HotKey", "LOWORD10", -1));
    }
}

// Method 1 starts unpaused and method 2 paused, whatever the file says about bPaused. Method 0
// takes bPaused as it stands, and an unknown number such as 7 does the same.
TEST(ReadSettings, StartupPauseMethodOverridesPaused) {
    struct {
        int method, pausedInFile, paused;
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {7, 1, 1}};
    for (const auto& c : cases) {
        FakeApp f;
        f.read("[app]\r\nnStartupPauseMethod=" + std::to_string(c.method) + "\r\nbPaused=" +
               std::to_string(c.pausedInFile) + "\r\n");
        EXPECT_EQ(c.paused, f.session.paused) << c.method << "/" << c.pausedInFile;
    }
}

// Three behaviours meet here. Lists grow with each read, single values are set again from the
// newer file or its defaults, and hotkeys that no file mentions keep what was in memory. The
// threshold shows the second: 50 from the first file does not survive a second file without the
// key.
TEST(ReadSettings, SecondReadAppendsListsAndReplacesTheRest) {
    FakeApp f;
    f.settings.hotKeys[2] = {0x41, 1};
    f.read("[FilePath]\r\n0=A\r\n[Invalid soft]\r\n0=a.exe\r\n[TimeChange]\r\nsize=1\r\n[app]\r\nnMethod=2\r\nnShikii=50\r\n");
    f.read("[FilePath]\r\n0=B\r\n[Invalid soft]\r\n0=b.exe\r\n[TimeChange]\r\nsize=1\r\n[app]\r\nnMethod=3\r\n");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), FoldersOf(f.settings.wallpaperSources));
    EXPECT_EQ((std::vector<std::string>{"a.exe", "b.exe"}), f.settings.excludedPrograms);
    EXPECT_EQ(2u, f.settings.timedChanges.size());
    EXPECT_EQ(DisplayStyle::FitOrCentreBySize, f.settings.displayStyle);
    EXPECT_EQ(30, f.settings.sizeThresholdPercent);  // missing in the second file: the default
    EXPECT_EQ(0x41, f.settings.hotKeys[2].key);
}

// The group follows FilePath and names each marked source by the number it
// was written under, a source the store refused leaving no gap; a file
// without marked sources has no such group (see the test of line breaks).
TEST(WriteSettings, SourcesWithSubfoldersGetTheirOwnGroup) {
    FakeApp f;
    f.settings.wallpaperSources = {{"A", false}, {"B\r\nbad", true}, {"C", true}, {"D", false}, {"E", true}};
    const std::string out = f.written();
    EXPECT_NE(std::string::npos,
              out.find("[FilePath]\r\n0=A\r\n1=C\r\n2=D\r\n3=E\r\n[FilePathSubfolders]\r\n1=1\r\n3=1\r\n[HotKey]"))
        << out;
    FakeApp g;
    g.read(out);
    EXPECT_EQ((std::vector<WallpaperSource>{{"A", false}, {"C", true}, {"D", false}, {"E", true}}),
              g.settings.wallpaperSources);
}

// The number 2 reads as the ascending order, whose own number is 0, so the file does not keep the
// 2. The index is independent of this and stays 7.
TEST(WriteSettings, TurnTwoIsWrittenBackAsAscending) {
    FakeApp f;
    f.read("[app]\r\nnTurn=2\r\nnIndex=7\r\n");
    EXPECT_EQ(OrderKind::Ascending, f.session.order->order().kind());
    std::string out = f.written();
    EXPECT_EQ(0, appInt(out, "nTurn"));
    EXPECT_EQ(7, appInt(out, "nIndex"));
}

// A file written by hand, or by a later version, may hold numbers that no
// choice names and flags other than 0 and 1.
TEST(WriteSettings, NumbersNoChoiceNamesAreKeptOrReplacedAsTheRowSays) {
    FakeApp f;
    f.read("[app]\r\nnMethod=9\r\nnTileStartPoint=12\r\nnResizeMethod=-7\r\nnMonitorMode=5\r\nnBackground=4\r\n"
           "nTurn=2\r\nbGraphFlipLR=2\r\nbGraphBlur=-3\r\nbEnableAutoChange=0\r\nbPaused=3\r\n");
    EXPECT_EQ(9, static_cast<int>(f.settings.displayStyle));
    EXPECT_EQ(12, static_cast<int>(f.settings.tileStartPoint));
    EXPECT_EQ(-7, static_cast<int>(f.settings.resizeMethod));
    EXPECT_EQ(MonitorMode::Primary, f.settings.monitorMode);
    EXPECT_EQ(Background::Black, f.settings.background);
    EXPECT_TRUE(f.settings.mirror);
    EXPECT_TRUE(f.settings.blur);
    EXPECT_FALSE(f.settings.intervalChangeOn);
    const std::string out = f.written();
    const std::pair<const char*, int> written[] = {
        {"nMethod", 9},      {"nTileStartPoint", 12}, {"nResizeMethod", -7}, {"nMonitorMode", 0},
        {"nBackground", 0},  {"nTurn", 0},            {"bGraphFlipLR", 1},   {"bGraphBlur", 1},
        {"bEnableAutoChange", 0}, {"bPaused", 3},
    };
    for (const auto& [key, value] : written) EXPECT_EQ(value, appInt(out, key)) << key;
}

// The four flags must come through a read and a write with their value. The word Empty as the
// folder is not taken as a name: the desktop's temporary folder replaces it and is what gets
// written. The version is not carried over either, so the 3 in the file becomes 195.
TEST(WriteSettings, CarriedFlagsAndTempFolderSurvive) {
    FakeApp f;
    f.read("[Software]\r\nversion=3\r\n[app]\r\nbGraphModifyBitDepth=1\r\nbCenterTile=1\r\nbSlideShowFullScreen=1\r\n"
           "bSlideShowFitToGraph=1\r\nszTempPath=Empty\r\n");
    std::string out = f.written();
    for (const char* key : {"bGraphModifyBitDepth", "bCenterTile", "bSlideShowFullScreen", "bSlideShowFitToGraph"})
        EXPECT_EQ(1, appInt(out, key)) << key;
    std::string temp;
    IniDocument doc = IniDocument::parse(out);
    ASSERT_TRUE(doc.getString("app", "szTempPath", temp));
    EXPECT_EQ(f.desktop.temp, temp);
    EXPECT_EQ(195, doc.getInt("Software", "version", 0));
}

// Pins the groups, the keys and their order character by character, so adding, moving or renaming
// a setting means changing the expected text too. The input has a group the settings do not know,
// and it is absent from the result because the text is laid out from the settings alone.
TEST(WriteSettings, FullRewriteHasTheExactLayout) {
    FakeApp f;
    f.read("[FilePath]\r\n0=A\r\n1=B\r\n[HotKey]\r\nLOWORD3=78\r\nHIWORD3=3\r\n[Invalid soft]\r\n0=x.exe\r\n"
           "[TimeChange]\r\nsize=1\r\n[Clock0]\r\nhour=-1\r\nminute=15\r\nauto=0\r\npath=p.bmp\r\n"
           "[app]\r\nnTurn=1\r\nszTempPath=T\r\nbPaused=1\r\n[extra]\r\nk=v\r\n");
    std::string expected =
        "[Software]\r\nversion=195\r\n"
        "[FilePath]\r\n0=A\r\n1=B\r\n"
        "[HotKey]\r\nLOWORD0=0\r\nHIWORD0=0\r\nLOWORD1=0\r\nHIWORD1=0\r\nLOWORD2=0\r\nHIWORD2=0\r\n"
        "LOWORD3=78\r\nHIWORD3=3\r\nLOWORD4=0\r\nHIWORD4=0\r\nLOWORD5=0\r\nHIWORD5=0\r\nLOWORD6=0\r\nHIWORD6=0\r\n"
        "LOWORD7=0\r\nHIWORD7=0\r\nLOWORD8=0\r\nHIWORD8=0\r\nLOWORD9=0\r\nHIWORD9=0\r\n"
        "[Invalid soft]\r\n0=x.exe\r\n"
        "[TimeChange]\r\nsize=1\r\n"
        "[Clock0]\r\nhour=-1\r\nminute=15\r\nauto=0\r\npath=p.bmp\r\n"
        "[app]\r\nnIndex=-1\r\nnTimeSpan=600000\r\nnMethod=0\r\nnTurn=1\r\nnShikii=30\r\nnDisableCPUUsage=80\r\n"
        "nStartupPauseMethod=0\r\nnResizeMethod=1\r\nnSlideShowInterval=3000\r\nnTileStartPoint=0\r\n"
        "bGraphFlipLR=0\r\nbGraphFlipUD=0\r\nbGraphWhiteAndBlack=0\r\nbPanicChangeAndStop=1\r\n"
        "bPanicChangeAndBlackOut=1\r\nbChangeWhenEnd=0\r\nbAutoChangeWhenEnd=1\r\nbChangeWhenStart=0\r\n"
        "bAutoChangeWhenStart=1\r\nbGraphSepiaColor=0\r\nbGraphNegative=0\r\nbGraphDitherType1=0\r\n"
        "bGraphDitherType2=0\r\nbGraphModifyBitDepth=0\r\nbDisableSecondExe=0\r\nbGraphBlur=0\r\n"
        "bChangeAndExecute=0\r\nbChangeAndPlaySound=0\r\nbDisableInPaticularRunning=0\r\n"
        "bDisableWhenScreenSaver=0\r\nbPaused=1\r\nbPreserveAspect=0\r\nbDisableCPUUsage=0\r\nbCenterTile=0\r\n"
        "bClockChange=0\r\nbTransIcon=0\r\nbSlideShowFullScreen=0\r\nbSlideShowFitToGraph=0\r\n"
        "bEnableAutoChange=1\r\nnMonitorMode=0\r\nbMatchOrientation=0\r\nnBackground=0\r\nnBackgroundColor=0\r\nnLanguage=0\r\nszPanicWallPaperFile=\r\nszFileWhenEnd=\r\nszFileWhenStart=\r\n"
        "szChangeAndExecutePath=\r\nszChangeAndPlaySound=\r\nszChangeAndExecuteCommandLine=\r\nszTempPath=T\r\n";
    EXPECT_EQ(expected, f.written());
}

// Comparing two generations of text covers each key that is written, without naming it. It cannot
// show a value lost in the first read, since both texts would then lack it; the direct checks at
// the end are there for that.
TEST(WriteSettings, WrittenSettingsReadBackTheSame) {
    FakeApp f;
    f.read("[FilePath]\r\n0=A\r\n[HotKey]\r\nLOWORD6=90\r\nHIWORD6=2\r\n[TimeChange]\r\nsize=2\r\n"
           "[app]\r\nnTimeSpan=65000\r\nnMethod=4\r\nnTurn=4\r\nnIndex=3\r\nbGraphBlur=1\r\n"
           "szChangeAndExecutePath=\"C:\\Program Files\\x.exe\"\r\nszTempPath=D:\\w\\\r\n");
    std::string first = f.written();
    FakeApp g;
    g.read(first);
    EXPECT_EQ(first, g.written());
    // The quotes around the path in the file are removed when it is read, so the program is held
    // without them.
    EXPECT_EQ("C:\\Program Files\\x.exe", g.settings.programAfterChange);
    EXPECT_EQ(OrderKind::ShuffledByFolder, g.session.order->order().kind());
    EXPECT_EQ(3, g.session.order->index);
}

// Values that a crafted list file or a pasted text could bring: a line break
// inside any of them must not add a key or a group to the settings file.
TEST(WriteSettings, ValuesWithLineBreaksAreLeftOutAndAddNothing) {
    FakeApp f;
    f.read("[app]\r\nbPaused=0\r\n");
    // The values are set in memory, as a file read line by line could not deliver them. They try
    // the pair, a lone carriage return and a lone line feed, each followed by text that would
    // count as a key or a group on a line of its own. The last name has no break and must survive,
    // though it is not ASCII.
    f.settings.wallpaperSources = Plain({"A", "B\r\n[app]\r\nbPaused=1", "C\rszTempPath=X", "D\n[Injected]\nk=v", "E表"});
    f.settings.excludedPrograms = {"x.exe\n[Clock9]"};
    // The entry itself is kept and only its path is dropped, so the list still has one element.
    // The auto=1 behind the break must not turn into the entry's own value, which is 0.
    f.settings.timedChanges.emplace_back(-1, 5, 0, "p.bmp\r\nauto=1");
    f.settings.programArguments = "/a\r\nbTransIcon=1";
    f.settings.programAfterChange = "\r\n  C:\\run.exe";  // leading breaks are blanks, dropped
    const std::string out = f.written();

    IniDocument doc = IniDocument::parse(out);
    // The excluded-program list had nothing that could be stored, so its
    // group is not written at all, as for an empty list.
    EXPECT_EQ((std::vector<std::string>{"Software", "FilePath", "HotKey", "TimeChange", "Clock0", "app"}),
              doc.groupNames());
    FakeApp g;
    g.read(out);
    EXPECT_EQ((std::vector<std::string>{"A", "E表"}), FoldersOf(g.settings.wallpaperSources));
    EXPECT_TRUE(g.settings.excludedPrograms.empty());
    ASSERT_EQ(1u, g.settings.timedChanges.size());
    EXPECT_EQ(0, g.settings.timedChanges[0].autoChange);
    EXPECT_EQ("", g.settings.timedChanges[0].path);
    EXPECT_EQ(0, g.session.paused);
    EXPECT_EQ(0, g.settings.transparentIconText);
    EXPECT_EQ("", g.settings.programArguments);
    EXPECT_EQ("C:\\run.exe", g.settings.programAfterChange);
    std::string value;
    // The key may hold another folder or be missing; the one result that fails is X, the text
    // behind the carriage return in the third source.
    EXPECT_FALSE(doc.getString("app", "szTempPath", value) && value == "X");

    // The document itself refuses a break in the value, the group or the key. The text afterwards
    // shows that a refused call changed nothing, neither the old value nor the list of groups.
    IniDocument plain = IniDocument::parse("[a]\r\nk=old\r\n");
    EXPECT_FALSE(plain.setString("a", "k", "new\rx=1"));
    EXPECT_FALSE(plain.setString("a\n[b]", "k", "v"));
    EXPECT_FALSE(plain.setString("a", "k\nz", "v"));
    EXPECT_EQ("[a]\r\nk=old\r\n", plain.serialize());
}

// The old content is planted straight into the fake file system and differs from anything the
// writer produces, so even a partial write would show. The caller learns of the failure from the
// false result.
TEST(WriteSettings, FailedWriteLeavesTheOldFile) {
    FakeApp f;
    f.read("[app]\r\nnMethod=2\r\n");
    f.fs.files["out.ini"] = "old";
    f.fs.failWrites = true;
    EXPECT_FALSE(f.writeFile("out.ini"));
    EXPECT_EQ("old", f.fs.files["out.ini"]);
}

// Without a pointer file the path falls back to default.ini in the program folder. Saving adds the
// key to the group that is already there and leaves the other key alone.
TEST(IniFilePath, PointerFileNamesTheSettingsFile) {
    FakeApp f;
    f.session.programFolder = P({"prog", ""});
    f.session.loadSettingsPath(f.fs);
    EXPECT_EQ(P({"prog", "default.ini"}), f.session.settingsPath);

    f.fs.files[P({"prog", "public.dat"})] = "[public]\r\nother=1\r\n";
    f.session.settingsPath = P({"data", "mine.ini"});
    f.session.saveSettingsPath(f.fs);
    EXPECT_EQ("[public]\r\nother=1\r\nszDefaultIniFileName=" + P({"data", "mine.ini"}) + "\r\n",
              f.fs.files[P({"prog", "public.dat"})]);
    // Cleared first, so that the path found afterwards must come from the pointer file and not
    // from the assignment above.
    f.session.settingsPath.clear();
    f.session.loadSettingsPath(f.fs);
    EXPECT_EQ(P({"data", "mine.ini"}), f.session.settingsPath);
}

// ---------------------------------------------------------------- the file's encoding

using legacy_text::kPhotosSjis;
using legacy_text::kPhotosUtf8;
using legacy_text::kTableSjis;
using legacy_text::kTableUtf8;

// The settings of one user as three files could hold them: in code page 932
// (written by an earlier version), in UTF-8 with a byte-order mark (as an
// editor may save it) and in UTF-8 without one.
struct EncodedSettings {
    const char* what;
    std::string bytes;
};

// Builds the same file for whichever encoding the three names are given in. They must all be in
// one encoding, since the surrounding text is ASCII and reads alike in each.
std::string settingsIn(const std::string& photos, const std::string& table, const std::string& program) {
    return "[FilePath]\r\n0=" + photos + "\r\n1=" + table + "\\\r\n[Invalid soft]\r\n0=" + program +
           "\r\n[app]\r\nszTempPath=" + table + "\\\r\n";
}

// The first character of the name is the pair 0x83 0x5C, and 0x5C alone is the backslash. Code
// that looks for path separators byte by byte before converting the text would cut the name in the
// middle of that character.
const std::string kProgramSjis = "C:\\\x83\x5C\x83\x74\x83\x67.exe";  // C:\ソフト.exe
const std::string kProgramUtf8 = "C:\\ソフト.exe";

// The names are compared in UTF-8 whatever the file held, so nothing behind the reader has to know
// the encoding. The written text is checked as well, because a name left in its old bytes would
// make the whole file invalid as UTF-8.
TEST(SettingsFileText, EveryEncodingReadsToTheSameNamesAndIsWrittenAsUtf8) {
    legacy_text::Cp932Reading cp932;
    const std::string utf8 = settingsIn(kPhotosUtf8, kTableUtf8, kProgramUtf8);
    const EncodedSettings files[] = {
        {"code page 932", settingsIn(kPhotosSjis, kTableSjis, kProgramSjis)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-8", utf8},
    };
    for (const EncodedSettings& file : files) {
        SCOPED_TRACE(file.what);
        FakeApp f;
        f.fs.addFolder(kTableUtf8 + "\\", {});
        f.read(file.bytes);
        EXPECT_EQ((std::vector<std::string>{kPhotosUtf8, kTableUtf8 + "\\"}), FoldersOf(f.settings.wallpaperSources));
        EXPECT_EQ((std::vector<std::string>{kProgramUtf8}), f.settings.excludedPrograms);
        EXPECT_EQ(kTableUtf8 + "\\", f.settings.wallpaperFolder);

        const std::string out = f.written();
        EXPECT_TRUE(stored_text::isUtf8(out));
        // The first group's line is 10 characters and a line break of 2. A mark of three bytes in
        // front would shift it and break the comparison.
        EXPECT_EQ("[Software]\r\n", out.substr(0, 12)) << "no byte-order mark";
        EXPECT_NE(std::string::npos, out.find("[FilePath]\r\n0=" + kPhotosUtf8 + "\r\n1=" + kTableUtf8 + "\\\r\n"));
        EXPECT_NE(std::string::npos, out.find("[Invalid soft]\r\n0=" + kProgramUtf8 + "\r\n"));
    }
}

TEST(SettingsFileText, AFileCommittedUnchangedKeepsItsBytesButTheMark) {
    legacy_text::Cp932Reading cp932;
    // Comments, blank lines, loose layout, unknown groups and keys: the
    // store changes none of it. An ASCII file and a UTF-8 file come back
    // byte for byte; a byte-order mark is the one thing left out.
    const std::string ascii =
        "; my settings\r\n\r\n  [app] tail\r\n nIndex = 3 \r\nflag\r\n[extra]\r\nk=\"v\"\r\n\x1A\r\n\r\n";
    const std::string utf8 = "; " + kPhotosUtf8 + "\r\n[app]\r\nszTempPath=" + kTableUtf8 + "\r\n";
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"ASCII", ascii, ascii},
        {"UTF-8", utf8, utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, utf8},
        {"code page 932", "; " + kPhotosSjis + "\r\n[app]\r\nszTempPath=" + kTableSjis + "\r\n", utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem fs;
        fs.files["s.ini"] = c.before;
        IniProfileStore store(fs, "s.ini", "app");
        ASSERT_TRUE(store.loaded());
        // Committing without having written a value still saves the file: the mark has to go and
        // the code page 932 text has to be converted, as the last two cases expect.
        ASSERT_TRUE(store.commit());
        EXPECT_EQ(c.after, fs.files["s.ini"]);
    }
}

TEST(SettingsFileText, ALegacyFileUpdatedInPlaceKeepsEveryOtherName) {
    legacy_text::Cp932Reading cp932;
    // One value changes; every other line, in whatever group, comes back in
    // UTF-8 with its name whole, the lines with a trail byte 0x5C among
    // them, in the order and layout it had.
    const auto file = [](const std::string& photos, const std::string& table, const std::string& program,
                         const std::string& comment) {
        return "; " + comment + "\r\n[FilePath]\r\n0=" + photos + "\r\n1=" + table + "\r\n\r\n[Invalid soft]\r\n0=" +
               program + "\r\n[app]\r\nnIndex=4\r\nszTempPath=C:\\old\\\r\nszFileWhenEnd=" + table +
               "\\a.bmp\r\n[" + comment + "]\r\n" + comment + "=" + photos + "\r\n";
    };
    const std::string commentSjis = "\x90\xDD\x92\xE8";  // 設定
    FakeFileSystem fs;
    fs.files["s.ini"] = file(kPhotosSjis, kTableSjis, kProgramSjis, commentSjis);
    {
        IniProfileStore store(fs, "s.ini", "app");
        EXPECT_EQ(kTableUtf8 + "\\a.bmp", store.GetString("szFileWhenEnd", ""));
        // The new value is UTF-8 while the file was read from code page 932. The result has to be
        // in one encoding throughout, or the old lines and the new one could not be read together.
        ASSERT_TRUE(store.WriteString("szTempPath", "E:\\新しい\\"));
        ASSERT_TRUE(store.commit());
    }
    std::string expected = file(kPhotosUtf8, kTableUtf8, kProgramUtf8, "設定");
    const std::string oldLine = "szTempPath=C:\\old\\";
    // Just this one line of the expected text changes. The comparison that follows therefore also
    // catches a line that was moved, dropped or laid out differently.
    expected.replace(expected.find(oldLine), oldLine.size(), "szTempPath=E:\\新しい\\");
    EXPECT_EQ(expected, fs.files["s.ini"]);

    // Read again, the file is UTF-8 and every name reads as it did.
    IniProfileStore again(fs, "s.ini", "設定");
    // Group and key are both looked up by their UTF-8 name, which works only if the names were
    // converted along with the values.
    EXPECT_EQ(kPhotosUtf8, again.GetString("設定", ""));
}

// The path read must be UTF-8 in the three cases. Saving then replaces the value and gives one
// identical text, so neither the mark nor the old code page outlives the first save.
TEST(SettingsFileText, PointerFileReadsInEveryEncoding) {
    legacy_text::Cp932Reading cp932;
    const EncodedSettings files[] = {
        {"code page 932", "[public]\r\nszDefaultIniFileName=" + kPhotosSjis + "\\my.ini\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[public]\r\nszDefaultIniFileName=" + kPhotosUtf8 + "\\my.ini\r\n"},
        {"UTF-8", "[public]\r\nszDefaultIniFileName=" + kPhotosUtf8 + "\\my.ini\r\n"},
    };
    for (const EncodedSettings& file : files) {
        SCOPED_TRACE(file.what);
        FakeApp f;
        f.session.programFolder = P({"prog", ""});
        f.fs.files[P({"prog", "public.dat"})] = file.bytes;
        f.session.loadSettingsPath(f.fs);
        EXPECT_EQ(kPhotosUtf8 + "\\my.ini", f.session.settingsPath);

        f.session.settingsPath = kTableUtf8 + "\\new.ini";
        ASSERT_TRUE(f.session.saveSettingsPath(f.fs));
        EXPECT_EQ("[public]\r\nszDefaultIniFileName=" + kTableUtf8 + "\\new.ini\r\n",
                  f.fs.files[P({"prog", "public.dat"})]);
    }
}

// A file is adopted when it has a group the settings use, or when it holds nothing but blanks.
// Another document's group or loose text is refused. The mark must be passed over before this is
// judged: left in place, it would hide the bracket of the first group and make a file with the
// mark alone look like text.
TEST(SettingsFileText, AdoptsAFileByItsGroupsWhateverItsEncoding) {
    legacy_text::Cp932Reading cp932;
    const struct {
        const char* what;
        std::string bytes;
        bool adopt;
    } cases[] = {
        {"byte-order mark before the first group", "\xEF\xBB\xBF[app]\r\nnIndex=1\r\n", true},
        {"byte-order mark alone", "\xEF\xBB\xBF", true},
        {"byte-order mark and blanks", "\xEF\xBB\xBF\r\n  \r\n", true},
        {"byte-order mark before another document", "\xEF\xBB\xBF[other]\r\nk=v\r\n", false},
        {"code page 932 settings", "[FilePath]\r\n0=" + kTableSjis + "\r\n", true},
        {"code page 932 text", kTableSjis + "\r\n", false},
    };
    for (const auto& c : cases) {
        FakeFileSystem fs;
        fs.files["chosen.ini"] = c.bytes;
        EXPECT_EQ(c.adopt, MayAdoptSettingsFile("chosen.ini", fs)) << c.what;
    }
}

}  // namespace
