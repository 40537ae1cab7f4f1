// "Never show this picture again" through the change, with the desktop, the
// monitors and the file system faked: the ban written and the next picture
// shown at once, on one monitor and on each; a ban file that cannot be
// written; every picture banned; and banned named files passed over. The
// pictures are real files: the change decodes from the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "Fakes.h"
#include "TempFolder.h"
#include "core/render/NeverShowAgain.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/TimedChange.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

// Each test gets a fresh rig: fakes joined through ports, six small bitmaps on disk and an
// ascending order over them. The desktop and the window share one log, from which installs()
// counts.
struct BanRig : testing::Test {
    // Two folders of three pictures, the tests' own.
    TempFolder folderA{"corvella-bans-a"}, folderB{"corvella-bans-b"};
    EventLog log;
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeMainWindow window;
    FakeMessages messages;
    FakeMonitors monitors;
    Ports ports;
    AppSettings settings;
    Session session;
    // Built from the members above, which are initialised first because they are declared first.
    // The constructor body fills ports and session only afterwards, so the tests rely on change
    // working with these very objects.
    WallpaperChange change{settings, session, ports};
    const std::string work = P({"work", ""});
    const std::string banFile = P({"cfg", "banned.txt"});
    // In list order, so an index into pics is also the order's index: 0 to 2 lie in folder A, 3 to
    // 5 in folder B.
    std::vector<std::string> pics;

    BanRig() {
        desktop.log = window.log = &log;
        desktop.screen = {32, 24};
        ports.fileSystem = &fs;
        ports.desktop = &desktop;
        ports.mainWindow = &window;
        ports.messages = &messages;
        ports.monitors = &monitors;
        fs.addFolder(work, {});
        settings.wallpaperFolder = work;
        settings.intervalMs = 600000;
        session.settingsPath = P({"cfg", "corvella.ini"});
        for (const char* name : {"a0.bmp", "a1.bmp", "a2.bmp", "b3.bmp", "b4.bmp", "b5.bmp"}) {
            const std::string path = (name[0] == 'a' ? folderA : folderB).file(name);
            Image im;
            im.Create(8, 6, 24);
            // pics grows by one each round, so the first channel runs 0, 40, 80 up to 200. An
            // eighth picture would give 280 and wrap to 24 in the byte.
            const RGBQuad colour{static_cast<std::uint8_t>(40 * pics.size()), 0, 0, 0};
            for (std::uint32_t y = 0; y < 6; ++y)
                for (std::uint32_t x = 0; x < 8; ++x) im.SetPixelColor(x, y, colour);
            std::ofstream(path, std::ios::binary) << im.EncodeBmp();
            pics.push_back(path);
        }
        session.wallpapers = pics;
        // Index -1 stands before the list, so the first Next lands on pics[0].
        session.startOrder(OrderKind::Ascending, -1);
    }
    std::string shown() const { return session.shownPictures.empty() ? "" : session.shownPictures[0]; }
    // rfind with position 0 matches only at the start of an entry, so this is a prefix test. The
    // count covers the whole log; clear it first to count one step alone.
    std::size_t installs() const {
        return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("install ", 0) == 0; }));
    }
};

TEST_F(BanRig, TheShownPictureIsBannedWrittenAndNeverShownAgain) {
    change.move(OrderMove::Next, false);
    ASSERT_EQ(pics[0], shown());
    EXPECT_EQ(BanOutcome::Banned, NeverShowAgain(change, session, ports, 0));
    EXPECT_EQ(pics[0] + "\r\n", fs.files[banFile]);
    EXPECT_EQ(pics[1], shown()) << "the next picture at once";

    const OrderMove moves[] = {OrderMove::Next,       OrderMove::Previous,       OrderMove::Random,
                               OrderMove::NextFolder, OrderMove::PreviousFolder, OrderMove::RandomFolder};
    // Thirty moves take each of the six kinds five times in either order. The ban must outlast
    // setOrder, which changes the order on the same session.
    for (OrderKind kind : {OrderKind::Ascending, OrderKind::Shuffled}) {
        session.order->setOrder(kind);
        for (int k = 0; k < 30; ++k) {
            const OrderMove how = moves[k % 6];
            change.move(how, false);
            EXPECT_NE(pics[0], shown()) << "move " << int(how);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(BanOutcome::NothingShown, NeverShowAgain(change, session, ports, 1)) << "one picture for all";
}

TEST_F(BanRig, ABanFileThatCannotBeWrittenBansNothingAndSaysSo) {
    change.move(OrderMove::Next, false);
    fs.failWrites = true;
    messages.lastError = "Access is denied.";
    EXPECT_EQ(BanOutcome::NotWritten, NeverShowAgain(change, session, ports, 0));
    EXPECT_EQ((std::vector<std::string>{"BanNotWritten: " + banFile + " | Access is denied."}), messages.shown);
    EXPECT_EQ(pics[0], shown()) << "the picture stays";
    // The bans in memory must agree with the file: one that was not saved would otherwise hold
    // until the program ends and then vanish.
    EXPECT_FALSE(session.bans.contains(pics[0]));
    // count is used because files[banFile] would itself create an empty entry.
    EXPECT_EQ(0u, fs.files.count(banFile));
}

TEST_F(BanRig, WithEveryPictureBannedTheWallpaperStaysAndTheUserIsToldOnce) {
    change.move(OrderMove::Next, false);
    // Five rounds ban pics[0] to pics[4], each moving on to the next, which leaves pics[5] on
    // screen as the last one allowed.
    for (std::size_t k = 0; k + 1 < pics.size(); ++k) ASSERT_EQ(BanOutcome::Banned, NeverShowAgain(change, session, ports, 0));
    ASSERT_EQ(pics.back(), shown());
    const std::size_t before = installs();
    // The sixth ban is still recorded, as the size of bans shows below; the outcome tells that no
    // picture can replace the one on screen.
    EXPECT_EQ(BanOutcome::NothingLeftToShow, NeverShowAgain(change, session, ports, 0));
    EXPECT_EQ((std::vector<std::string>{"EveryPictureBanned: " + banFile}), messages.shown);
    for (OrderMove how : {OrderMove::Next, OrderMove::Previous, OrderMove::Random, OrderMove::NextFolder, OrderMove::Here})
        change.move(how, false);
    change.changeToCurrent(false);
    EXPECT_EQ(before, installs()) << "nothing installed";
    EXPECT_EQ(pics.back(), shown());
    EXPECT_EQ(1u, messages.shown.size()) << "the changes after it stay quiet";
    EXPECT_EQ(pics.size(), session.bans.paths().size());
}

TEST_F(BanRig, ABannedNamedFileGivesWayToTheOrdersNextPicture) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> named;
        bool installed;
    } cases[] = {
        {"a named change", [&](const std::string& p) { EXPECT_TRUE(change.changeTo(p, false)); }, true},
        {"a timed change to a file",
         [&](const std::string& p) {
             TimedChange timed;
             timed.hour = -1;
             timed.minute = 5;
             timed.autoChange = 0;
             timed.path = p;
             EXPECT_TRUE(timed.Fire(Clock::LocalTime{12, 5}, change, session));
         },
         true},
        {"the shutdown's file, for the next logon", [&](const std::string& p) { EXPECT_TRUE(change.changeTo(p, true)); }, false},
    };
    for (const Case& c : cases) {
        session.bans.clear();
        session.startOrder(OrderKind::Ascending, 0);
        // From index 0 the order meets 1 and 2, both banned, and stops at 3. Naming pics[2]
        // therefore gives pics[3] and leaves the index there.
        ASSERT_TRUE(session.ban(pics[1], fs));
        ASSERT_TRUE(session.ban(pics[2], fs));
        log.clear();
        c.named(pics[2]);
        EXPECT_EQ(pics[3], shown()) << c.what << ": the order's next picture that is not banned";
        EXPECT_EQ(3, session.order->index) << c.what;
        EXPECT_EQ(c.installed ? 1u : 0u, installs()) << c.what;
        EXPECT_EQ(desktop.wallPaperValue, P({"work", "corvella.bmp"})) << c.what;
        c.named(pics[4]);
        EXPECT_EQ(pics[4], shown()) << c.what << ": a file that is not banned is shown";
        EXPECT_EQ(3, session.order->index) << c.what << ": without moving the order";
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BanRig, EachMonitorsPictureIsBannedOnItsOwnAndTheSetsPassOverIt) {
    settings.monitorMode = MonitorMode::EachMonitor;
    monitors.monitors = {{0, 0, 32, 24}, {32, 0, 32, 24}};
    change.move(OrderMove::Next, false);
    ASSERT_EQ((std::vector<std::string>{pics[0], pics[1]}), session.shownPictures);
    EXPECT_EQ(BanOutcome::Banned, NeverShowAgain(change, session, ports, 1));
    EXPECT_EQ(pics[1] + "\r\n", fs.files[banFile]) << "the second monitor's picture";
    EXPECT_EQ((std::vector<std::string>{pics[2], pics[3]}), session.shownPictures) << "the next set at once";
    // Going back would otherwise return the set {0, 1}. With 1 banned, a new set is counted back
    // from 2: 1 is passed over, 0 is taken, then the list wraps to 5. The comma operator makes the
    // move run before shownPictures is read.
    EXPECT_EQ((std::vector<std::string>{pics[5], pics[0]}), (change.move(OrderMove::Previous, false), session.shownPictures))
        << "the set before is made anew without the banned picture";
    for (int k = 0; k < 12; ++k) {
        change.move(k % 3 == 0 ? OrderMove::Random : OrderMove::Next, false);
        for (const std::string& p : session.shownPictures) EXPECT_NE(pics[1], p);
    }
    EXPECT_EQ(BanOutcome::NothingShown, NeverShowAgain(change, session, ports, 2));
    // A named primary: the other monitor's pick passes over bans too.
    ASSERT_TRUE(session.ban(pics[2], fs));
    // Restarting the order keeps the bans, so the second monitor's pick from index 0 passes over 1
    // and 2 and takes 3, while the primary shows the named pics[4].
    session.startOrder(OrderKind::Ascending, 0);
    EXPECT_TRUE(change.changeTo(pics[4], false));
    EXPECT_EQ((std::vector<std::string>{pics[4], pics[3]}), session.shownPictures);
}

}  // namespace
