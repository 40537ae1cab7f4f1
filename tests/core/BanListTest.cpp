// The pictures never to be shown again: the ban file as a person writes it,
// its writing, every order and folder jump passing over banned pictures (one
// picture for all monitors and a set for each), and bans kept across a
// rescan and a new reading of the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Fakes.h"
#include "core/catalogue/BanList.h"
#include "core/catalogue/PathParts.h"
#include "core/catalogue/PictureSets.h"
#include "core/settings_window/PictureListRows.h"
#include "core/text/Utf8Text.h"
#include "core/util/Random.h"

namespace {

// A case-blind comparison as the Windows side installs one: every letter
// folded, here ASCII and the few accented letters the cases use.
bool foldingEqual(const std::string& a, const std::string& b) {
    // The string is taken by value, so the folding changes a copy. asciiLower deals with A to Z
    // first and the loop then swaps the accented capitals, so ÉTÉ ends as été.
    auto fold = [](std::string s) {
        s = utf8_text::asciiLower(s);
        for (const auto& [upper, lower] : {std::pair<std::string, std::string>{u8"É", u8"é"}, {u8"Ł", u8"ł"}})
            for (std::size_t at = s.find(upper); at != std::string::npos; at = s.find(upper, at)) s.replace(at, upper.size(), lower);
        return s;
    };
    return fold(a) == fold(b);
}

// Sets the comparison shared by the whole program for one scope. The destructor sets nullptr even
// when nothing was installed, so no case or test inherits the comparison of another.
struct InstalledComparison {
    explicit InstalledComparison(bool install) {
        if (install) utf8_text::SetCaseBlindEqual(foldingEqual);
    }
    ~InstalledComparison() { utf8_text::SetCaseBlindEqual(nullptr); }
};

// Each case starts with a ban already in the list, to prove that a reading replaces what was there
// and does not add to it. Matching is exact, so the paths are compared byte for byte on every
// platform.
TEST(BanFile, HandWrittenFilesAreReadAsAPersonMeansThem) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> bans;
    } cases[] = {
        {"LF lines", "C:\\p\\a.jpg\nC:\\p\\b.jpg\n", {"C:\\p\\a.jpg", "C:\\p\\b.jpg"}},
        {"CRLF lines, the last without an end", "C:\\p\\a.jpg\r\nC:\\p\\b.jpg", {"C:\\p\\a.jpg", "C:\\p\\b.jpg"}},
        {"a byte-order mark", bom + u8"C:\\p\\Łódź.jpg\r\n", {u8"C:\\p\\Łódź.jpg"}},
        {"blank lines and lines of blanks", "\r\n\r\nC:\\p\\a.jpg\r\n   \r\n\t\r\n\nC:\\p\\b.jpg\r\n\r\n",
         {"C:\\p\\a.jpg", "C:\\p\\b.jpg"}},
        {"blanks and tabs around a path", "  C:\\p\\a b.jpg \t\r\n\tC:\\p\\c.jpg\n", {"C:\\p\\a b.jpg", "C:\\p\\c.jpg"}},
        {"the same path twice", "/p/a.jpg\n/p/a.jpg\n", {"/p/a.jpg"}},
        {"a lone CR ends a line too", "/p/a.jpg\r/p/b.jpg", {"/p/a.jpg", "/p/b.jpg"}},
        {"only a byte-order mark", bom, {}},
        {"an empty file", "", {}},
        {"a file with a NUL is not a ban file", std::string("C\0:\\a.jpg\r\n", 11), {}},
    };
    for (const Case& c : cases) {
        FakeFileSystem fs;
        fs.files["banned.txt"] = c.bytes;
        BanList bans(BanList::Matching::Exact);
        bans.add("left over from before");
        const bool read = bans.read("banned.txt", fs);
        // Only the last case holds a NUL, so it alone must report failure. Its expected list is
        // empty, which means that a refused file clears the earlier ban as well.
        EXPECT_EQ(c.bytes.find('\0') == std::string::npos, read) << c.what;
        EXPECT_EQ(c.bans, bans.paths()) << c.what;
        for (const std::string& p : c.bans) EXPECT_TRUE(bans.contains(p)) << c.what << ": " << p;
    }

    FakeFileSystem fs;
    BanList bans;
    bans.add("left over from before");
    // A missing file counts as a successful reading of no bans, while a file with a NUL makes read
    // return false. The list is empty after both.
    EXPECT_TRUE(bans.read("missing.txt", fs)) << "a missing file bans nothing";
    EXPECT_TRUE(bans.paths().empty());
}

TEST(BanFile, PathsMatchWithoutCaseOnlyWhereTheFileSystemIgnoresIt) {
    struct Case {
        const char* what;
        std::string banned, shown;
        // Matched case-blind with the Windows comparison installed, with
        // the default comparison of ASCII letters, and exactly.
        bool windows, asciiOnly, exact;
    } cases[] = {
        {"the same bytes", "C:\\Pics\\a.jpg", "C:\\Pics\\a.jpg", true, true, true},
        {"ASCII letters in other case", "C:\\Pics\\A.JPG", "c:\\pics\\a.jpg", true, true, false},
        {"accented letters in other case", u8"C:\\Pics\\ÉTÉ.jpg", u8"C:\\Pics\\été.jpg", true, false, false},
        {"another name of the same length", "C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", false, false, false},
        {"a name that only begins the same", "C:\\Pics\\a.jpg", "C:\\Pics\\a.jpg.bak", false, false, false},
    };
    for (const Case& c : cases) {
        // Way 0 is case-blind with foldingEqual installed, way 1 is case-blind with the default
        // comparison, and way 2 is exact. Way 1 relies on the round before it having taken
        // foldingEqual out again.
        for (int way = 0; way < 3; ++way) {
            // Declared before the list and so destroyed after it: the comparison stays in place
            // for the list's whole life.
            InstalledComparison installed(way == 0);
            BanList bans(way == 2 ? BanList::Matching::Exact : BanList::Matching::CaseBlind);
            bans.add(c.banned);
            const bool expected = way == 0 ? c.windows : way == 1 ? c.asciiOnly : c.exact;
            EXPECT_EQ(expected, bans.contains(c.shown)) << c.what << ", way " << way;
            // add returns false when the list already holds a match. When the two spellings do not
            // match it succeeds, and the list then holds two entries, which the next two checks
            // build on.
            EXPECT_EQ(expected, !bans.add(c.shown)) << c.what << ": a second ban of one picture adds nothing";
            // lift is the left side of the ||, so it runs in every case; only its result is
            // ignored when the spellings do not match. With A.JPG banned and a.jpg shown, way 0
            // lifts the one ban there is, while way 2 lifts just the a.jpg added above and A.JPG
            // stays banned.
            EXPECT_EQ(true, bans.lift(c.shown) || !expected) << c.what;
            EXPECT_EQ(!expected, bans.contains(c.banned)) << c.what << ": lifting by the other spelling";
        }
    }
#ifdef _WIN32
    EXPECT_EQ(BanList::Matching::CaseBlind, BanList().matching()) << "on Windows names are compared without case";
#else
    EXPECT_EQ(BanList::Matching::Exact, BanList().matching()) << "natively names are compared exactly";
#endif
}

TEST(BanFile, WrittenWholeAndReadBackTheSame) {
    FakeFileSystem fs;
    BanList bans;
    for (const std::string& p : {std::string(u8"/p/Москва.jpg"), std::string("/p/a b.jpg"), std::string("/q/c.png")}) bans.add(p);
    EXPECT_FALSE(bans.add("")) << "an empty path is no picture";
    // The file holds one path to a line, so this one would come back as two bans, "/p/two" and
    // "lines.jpg". add refuses it, and the file compared below has no trace of it.
    EXPECT_FALSE(bans.add("/p/two\nlines.jpg")) << "a path that cannot be one line";
    ASSERT_TRUE(bans.write("banned.txt", fs));
    // Writing keeps the order in which the bans were added, ends every line with CRLF, the last
    // one too, and puts no byte-order mark in front.
    EXPECT_EQ(u8"/p/Москва.jpg\r\n/p/a b.jpg\r\n/q/c.png\r\n", fs.files["banned.txt"]);
    BanList again;
    ASSERT_TRUE(again.read("banned.txt", fs));
    EXPECT_EQ(bans.paths(), again.paths());

    // BanFilePath swaps the name of the settings file for banned.txt and keeps its folder. A
    // settings name without a folder gives a bare file name.
    EXPECT_EQ(P({"", "home", "u", "banned.txt"}), BanFilePath(P({"", "home", "u", "corvella.ini"})));
    EXPECT_EQ("banned.txt", BanFilePath("default.ini"));
}

TEST(BanFile, TheSessionWritesEachBanAndKeepsTheOldListWhenTheWriteFails) {
    FakeFileSystem fs;
    Session session;
    // This session has read no ban file yet, so the list is written beside the settings file named
    // here.
    session.settingsPath = P({"cfg", "corvella.ini"});
    const std::string file = P({"cfg", "banned.txt"});
    EXPECT_TRUE(session.ban("/p/a.jpg", fs));
    EXPECT_TRUE(session.ban("/p/b.jpg", fs));
    EXPECT_EQ("/p/a.jpg\r\n/p/b.jpg\r\n", fs.files[file]);

    fs.failWrites = true;
    // List and file must agree after every call. When the file cannot be written, the list is left
    // as it was: c.jpg is not banned and a.jpg still is.
    EXPECT_FALSE(session.ban("/p/c.jpg", fs));
    EXPECT_FALSE(session.liftBan("/p/a.jpg", fs));
    EXPECT_EQ((std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"}), session.bans.paths()) << "as the file still says";
    EXPECT_EQ("/p/a.jpg\r\n/p/b.jpg\r\n", fs.files[file]);
    // Writes still fail at this point, so success can only mean that the ban was found in the list
    // and no write was needed.
    EXPECT_TRUE(session.ban("/p/a.jpg", fs)) << "a ban already made needs no write";

    fs.failWrites = false;
    EXPECT_TRUE(session.liftBan("/p/a.jpg", fs));
    EXPECT_EQ("/p/b.jpg\r\n", fs.files[file]);
    EXPECT_FALSE(session.bans.contains("/p/a.jpg"));

    // A ban file in UTF-16, as some editors save one, is not read and not
    // written over.
    const std::string utf16("\xFF\xFE/\0p\0/\0b\0\r\0\n\0", 14);
    fs.files[file] = utf16;
    // Writes work again by now, so the ban below is refused because of the failed reading alone.
    // The session keeps refusing until a later readBans succeeds; without that, a single ban would
    // overwrite a list that could not be read.
    EXPECT_FALSE(session.readBans(session.settingsPath, fs));
    EXPECT_FALSE(session.ban("/p/c.jpg", fs));
    EXPECT_EQ(utf16, fs.files[file]);
    fs.files[file] = "/p/b.jpg\n";
    EXPECT_TRUE(session.readBans(session.settingsPath, fs));
    EXPECT_TRUE(session.ban("/p/c.jpg", fs)) << "once mended";
    // The mended file ended its line with LF. Each write puts out the whole list, so that line now
    // ends with CRLF like the new one.
    EXPECT_EQ("/p/b.jpg\r\n/p/c.jpg\r\n", fs.files[file]);
}

// Nine pictures in three folders, and the moves of one picture for all.
struct OrderRig {
    // The folder heads are at 0, 3 and 6. The list has to be declared before state, which is built
    // from it, because members are initialised in the order of their declaration.
    std::vector<std::string> list{"A/0.jpg", "A/1.jpg", "A/2.jpg", "B/3.jpg", "B/4.jpg",
                                  "B/5.jpg", "C/6.jpg", "C/7.jpg", "C/8.jpg"};
    BanList bans{BanList::Matching::Exact};
    OrderState state{list};

    OrderRig(OrderKind kind, const std::vector<int>& banned) {
        // Seeded before the order is chosen, since a shuffled order draws its permutation from
        // this generator. Two rigs of one kind therefore get the same order.
        rng::seed(11);
        state.setOrder(kind);
        // The order is given the address of the ban list, not a copy, so bans added after this
        // line, here or in a test, count from the next move on.
        state.setBans(&bans);
        for (int i : banned) bans.add(list[static_cast<std::size_t>(i)]);
    }
    // The moves of OrderState write their result to state.index, where the tests read it. Here and
    // NamedFirst take no step of their own: they leave the picture they stand on only when it is
    // banned.
    void move(OrderMove how) {
        switch (how) {
            case OrderMove::Next: state.next(); break;
            case OrderMove::Previous: state.previous(); break;
            case OrderMove::Random: state.random(); break;
            case OrderMove::NextFolder: state.nextDirectory(); break;
            case OrderMove::PreviousFolder: state.previousDirectory(); break;
            case OrderMove::RandomFolder: state.randomDirectoryHead(); break;
            case OrderMove::Here:
            case OrderMove::NamedFirst:
                // As a set starts: an index outside the list stands for the
                // first entry.
                if (state.index < 0) state.index = 0;
                state.passOverBan();
                break;
        }
        // A folder jump back from no picture may leave the index outside
        // the list, which the change takes for the first entry, passing
        // over it when it is banned.
        if (state.index < 0) {
            state.index = 0;
            state.passOverBan();
        }
    }
    bool banned(int i) const { return bans.contains(list[static_cast<std::size_t>(i)]); }
    std::string folder(int i) const { return PathParts(list[static_cast<std::size_t>(i)]).folder(); }
};

const OrderKind kKinds[] = {OrderKind::Ascending, OrderKind::Reverse, OrderKind::Shuffled, OrderKind::ShuffledByFolder};
// The set test below draws from this table with a count of 7, which has to change with its length.
// NamedFirst is left out, because that test does not hold its first pick to the bans.
const OrderMove kMoves[] = {OrderMove::Next,       OrderMove::Previous,       OrderMove::Random,
                            OrderMove::NextFolder, OrderMove::PreviousFolder, OrderMove::RandomFolder,
                            OrderMove::Here};
// Each set has to leave at least one picture, or no move could satisfy the test. They cover a
// banned head, two banned at the start of a folder, bans in all three folders, a whole folder, and
// all but 6 and 8. The first number of a set also serves as a starting index.
const std::vector<int> kBanSets[] = {{0}, {3, 4}, {1, 5, 6, 8}, {0, 1, 2}, {0, 1, 2, 3, 4, 5, 7}};

TEST(OrdersPassOverBans, NoMoveOfAnyOrderLandsOnABannedPicture) {
    for (OrderKind kind : kKinds) {
        for (const std::vector<int>& banned : kBanSets) {
            for (OrderMove how : kMoves) {
                // From no picture yet, and from a picture banned while shown.
                for (int start : {-1, banned.front()}) {
                    OrderRig r(kind, banned);
                    r.state.index = start;
                    const std::string what = "kind " + std::to_string(int(kind)) + ", move " + std::to_string(int(how)) +
                                             ", first ban " + std::to_string(banned.front()) + ", from " + std::to_string(start);
                    std::set<int> reached;
                    // The folders that still have a picture to show. The last ban set leaves only
                    // 6 and 8, both in C, so a folder jump has nowhere else to go and the checks
                    // on where jumps land are skipped.
                    std::set<std::string> foldersLeft;
                    for (int i = 0; i < 9; ++i)
                        if (!r.banned(i)) foldersLeft.insert(r.folder(i));
                    // With one folder left a jump stays in it, where it was.
                    const bool jumps = kind == OrderKind::Ascending && foldersLeft.size() > 1 &&
                                       (how == OrderMove::NextFolder || how == OrderMove::PreviousFolder ||
                                        how == OrderMove::RandomFolder);
                    // At most eight pictures are left, so forty steps of Next or Previous go round
                    // at least five times. For a folder jump with 3 and 4 banned, landing in B has
                    // to mean landing on 5.
                    for (int k = 0; k < 40; ++k) {
                        const int before = r.state.index;
                        r.move(how);
                        const int i = r.state.index;
                        ASSERT_GE(i, 0) << what;
                        ASSERT_LT(i, 9) << what;
                        ASSERT_FALSE(r.banned(i)) << what << ": landed on " << r.list[std::size_t(i)];
                        reached.insert(i);
                        // In list order a folder jump lands on the first
                        // picture of its folder that is not banned.
                        if (jumps)
                            for (int j = i - 1; j >= 0 && r.folder(j) == r.folder(i); --j)
                                EXPECT_TRUE(r.banned(j)) << what << ": " << r.list[std::size_t(j)] << " comes first";
                        // folder() uses its argument as an index into the list, so a start at -1
                        // must not reach it.
                        if (jumps && how == OrderMove::NextFolder && before >= 0 && !r.banned(before)) {
                            EXPECT_NE(r.folder(before), r.folder(i)) << what;
                        }
                    }
                    // Next and Previous reach every picture that is not
                    // banned.
                    if (how == OrderMove::Next || how == OrderMove::Previous)
                        EXPECT_EQ(9u - banned.size(), reached.size()) << what;
                }
            }
        }
    }
}

TEST(OrdersPassOverBans, WithEveryPictureBannedAMoveComesRoundToWhereItStood) {
    for (OrderKind kind : kKinds) {
        for (OrderMove how : {OrderMove::Next, OrderMove::Previous, OrderMove::NextFolder, OrderMove::PreviousFolder}) {
            const std::string what = std::to_string(int(kind)) + "/" + std::to_string(int(how));
            // Both constructors seed the generator with the same number, so even the shuffled
            // kinds run alike in the two rigs and plain can foretell the steps of r.
            OrderRig r(kind, {});
            // The same order without bans, to tell where the next step goes.
            OrderRig plain(kind, {});
            for (int k = 0; k < 3; ++k) {
                r.state.next();
                plain.state.next();
            }
            const int at = r.state.index;
            // The bans come after three steps, so that the order has a place of its own to lose.
            for (const std::string& p : r.list) r.bans.add(p);
            EXPECT_TRUE(r.state.allBanned());
            // The search for a picture must also come to an end here: with nothing to land on, it
            // has to stop after one round.
            r.move(how);
            EXPECT_EQ(at, r.state.index) << what;
            // The orders that keep a position of their own kept it too.
            r.bans.clear();
            r.state.next();
            plain.state.next();
            // A shuffled order keeps its place in the permutation apart from index. If the
            // fruitless search had moved that place, index could still look right above, and only
            // this further step would differ.
            EXPECT_EQ(plain.state.index, r.state.index) << what;
        }
    }
}

// The sets of a picture for each monitor.
struct SetRig {
    std::vector<std::string> list{"A/0.jpg", "A/1.jpg", "A/2.jpg", "B/3.jpg", "B/4.jpg", "B/5.jpg"};
    BanList bans{BanList::Matching::Exact};
    OrderState state{list};
    // The sets taken so far. TakePictureSet is handed them on each call, and take() adds every set
    // that is not empty, so that Previous has something to go back to.
    ShownSets shown;

    explicit SetRig(OrderKind kind) {
        rng::seed(5);
        state.setOrder(kind);
        state.setBans(&bans);
    }
    std::vector<int> take(OrderMove move, std::size_t count, const SuitsMonitor& suits = {}) {
        const PictureSet set = TakePictureSet(state, move, shown, count, static_cast<int>(list.size()), suits);
        if (!set.picks.empty()) shown.shown(set);
        // A negative pick is no index into the list, so there is nothing to compare the order's
        // index with.
        if (!set.picks.empty() && set.picks.back() >= 0) {
            EXPECT_EQ(set.picks.back(), state.index) << "the index stands on the set's last pick";
        }
        return set.picks;
    }
    // A negative pick counts as not banned, which also keeps it from being used as an index.
    bool banned(int i) const { return i >= 0 && bans.contains(list[static_cast<std::size_t>(i)]); }
};

TEST(OrdersPassOverBans, EveryMonitorsPickOfEverySetPassesOverBans) {
    // The second monitor takes only pictures of odd number, as a portrait
    // monitor takes only tall pictures.
    const SuitsMonitor oddForTheSecond = [](int i, std::size_t monitor) { return monitor != 1 || i % 2 == 1; };
    for (OrderKind kind : kKinds) {
        for (bool matching : {false, true}) {
            for (std::size_t count : {1u, 2u, 3u}) {
                SetRig r(kind);
                // With 1 and 4 banned, pictures 0, 2, 3 and 5 are left. Of these only 3 and 5 suit
                // the second monitor when matching is on.
                r.bans.add("A/1.jpg");
                r.bans.add("B/4.jpg");
                const std::string what =
                    "kind " + std::to_string(int(kind)) + ", " + std::to_string(count) + (matching ? " matched" : "");
                // The moves below are drawn from the generator that the orders use too, so a fixed
                // seed makes a failing run repeatable.
                rng::seed(7);
                for (int k = 0; k < 60; ++k) {
                    const OrderMove how = kMoves[rng::draw(7)];
                    const std::vector<int> picks = r.take(how, count, matching ? oddForTheSecond : SuitsMonitor());
                    ASSERT_EQ(count, picks.size()) << what;
                    for (std::size_t m = 0; m < picks.size(); ++m) {
                        EXPECT_FALSE(r.banned(picks[m])) << what << ", move " << int(how) << ": monitor " << m;
                        // A negative pick gets through the check above but fails here, since -1 %
                        // 2 is -1 in C++ and not 1. The second monitor must really have been given
                        // 3 or 5.
                        if (matching && m == 1) EXPECT_EQ(1, picks[m] % 2) << what << ": the suited picture";
                    }
                }
                // The first pick is the named picture itself and is not checked against the bans;
                // the picks for the other monitors are.
                const std::vector<int> named = r.take(OrderMove::NamedFirst, count);
                for (std::size_t m = 1; m < named.size(); ++m) EXPECT_FALSE(r.banned(named[m])) << what;
            }
        }
    }
}

TEST(OrdersPassOverBans, PreviousDoesNotBringBackASetWithAPictureBannedSince) {
    SetRig r(OrderKind::Ascending);
    EXPECT_EQ((std::vector<int>{0, 1}), r.take(OrderMove::Next, 2));
    EXPECT_EQ((std::vector<int>{2, 3}), r.take(OrderMove::Next, 2));
    r.bans.add("A/1.jpg");
    // The set before was 0, 1, and 1 is banned now. Going back from 2 past the banned 1 come 0 and
    // then, round the start of the list, 5. A set keeps the order of the list, so it reads 5, 0.
    const std::vector<int> back = r.take(OrderMove::Previous, 2);
    EXPECT_EQ((std::vector<int>{5, 0}), back) << "the set before, made anew without the banned picture";

    r.bans.add("A/0.jpg");
    r.bans.add("A/2.jpg");
    r.bans.add("B/3.jpg");
    r.bans.add("B/4.jpg");
    r.bans.add("B/5.jpg");
    const int index = r.state.index;
    EXPECT_TRUE(r.take(OrderMove::Next, 2).empty()) << "every picture banned: no set";
    EXPECT_EQ(index, r.state.index) << "and the order stays";
}

TEST(OrdersPassOverBans, BansOutliveARescanAndANewReadingOfTheSettings) {
    FakeApp f;
    const std::string pics = P({"pics", ""});
    f.fs.addFolder(pics, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    const std::string ini = P({"cfg", "corvella.ini"});
    f.fs.files[ini] = "[FilePath]\r\n0=" + P({"pics"}) + "\r\n[app]\r\nnTurn=0\r\nnIndex=-1\r\n";
    // Written by hand: a BOM, a blank line, CRLF and LF.
    f.fs.files[P({"cfg", "banned.txt"})] = "\xEF\xBB\xBF" + pics + "b.jpg\r\n\r\n" + pics + "d.jpg\n";
    // Reading the settings reads the banned.txt in their folder as well, which is why the first
    // walk passes over b and d without a call to readBans.
    ASSERT_TRUE(f.readFile(ini));
    f.session.settingsPath = ini;

    // Six steps go three times round the two pictures left and end on c. The next walk therefore
    // begins at a again, whether the index was kept or set back to -1.
    auto walk = [&](const char* when) {
        std::vector<std::string> shown;
        for (int k = 0; k < 6; ++k) shown.push_back(f.session.wallpapers[std::size_t(f.session.order->next())]);
        EXPECT_EQ((std::vector<std::string>{pics + "a.jpg", pics + "c.jpg", pics + "a.jpg", pics + "c.jpg",
                                            pics + "a.jpg", pics + "c.jpg"}),
                  shown)
            << when;
    };
    walk("after start-up");
    f.session.rebuildWallpaperList(f.settings.wallpaperSources, f.fs);
    EXPECT_EQ(4u, f.session.wallpapers.size()) << "the list still holds the banned pictures";
    walk("after a rescan");
    ASSERT_TRUE(f.readFile(ini));
    walk("after the settings were read again");

    // The settings of another folder come with that folder's bans, which
    // are written there, whichever settings file is kept in use.
    const std::string other = P({"other", "corvella.ini"});
    // No banned.txt lies in this folder, so the bans read along with these settings are none, and
    // those of the first folder must not linger.
    f.fs.files[other] = f.fs.files[ini];
    ASSERT_TRUE(f.readFile(other));
    EXPECT_TRUE(f.session.bans.paths().empty());
    EXPECT_EQ(ini, f.session.settingsPath);
    ASSERT_TRUE(f.session.ban(pics + "a.jpg", f.fs));
    // The ban is written beside the settings read last and not beside settingsPath, which still
    // names the file in cfg.
    EXPECT_EQ(pics + "a.jpg\r\n", f.fs.files[P({"other", "banned.txt"})]);
}

TEST(ImageListRows, BannedPicturesAreListedMarkedAndTheirBansLifted) {
    FakeApp f;
    f.messages.words[UiText::BannedMark] = "banned";
    f.session.settingsPath = P({"cfg", "corvella.ini"});
    const std::string file = P({"cfg", "banned.txt"});
    f.session.wallpapers = {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"};
    f.session.startOrder(OrderKind::Ascending, -1);
    // Written by hand, with a path that is in no list.
    f.fs.files[file] = "/p/c.jpg\r\n/gone/x.jpg\r\n/p/a.jpg\r\n";
    ASSERT_TRUE(f.session.readBans(f.session.settingsPath, f.fs));

    PictureListRows rows(f.session);
    ASSERT_EQ(3u, rows.size()) << "banned pictures are listed too";
    std::vector<std::string> marks;
    // The rows follow the picture list, not the ban file, which names c before a. The banned path
    // that is in no list gets no row.
    for (std::size_t r = 0; r < rows.size(); ++r) marks.push_back(rows.path(r) + ":" + rows.banText(f.ports, r));
    EXPECT_EQ((std::vector<std::string>{"/p/a.jpg:banned", "/p/b.jpg:", "/p/c.jpg:banned"}), marks);

    f.fs.failWrites = true;
    // When the ban file cannot be written, the ban has to stay in the session and on the row
    // alike, and the message names the file and the system's error.
    EXPECT_EQ(PictureListRows::Lift::NotWritten, rows.liftBan(2, f.session, f.ports));
    EXPECT_EQ((std::vector<std::string>{"BanNotLifted: " + file + " | " + f.messages.lastError}), f.messages.shown);
    EXPECT_TRUE(rows.banned(2));
    EXPECT_TRUE(f.session.bans.contains("/p/c.jpg"));

    f.fs.failWrites = false;
    EXPECT_EQ(PictureListRows::Lift::Lifted, rows.liftBan(2, f.session, f.ports));
    EXPECT_FALSE(rows.banned(2));
    EXPECT_EQ("", rows.banText(f.ports, 2));
    EXPECT_EQ("/gone/x.jpg\r\n/p/a.jpg\r\n", f.fs.files[file]) << "the other bans stay, the one out of the list too";
    EXPECT_EQ(PictureListRows::Lift::NotBanned, rows.liftBan(1, f.session, f.ports));
    // The lifted picture comes round again.
    f.session.order->index = 1;
    // While c.jpg was banned, this step would have passed over it and over a.jpg, which still is,
    // and come round to 1.
    EXPECT_EQ(2, f.session.order->next());

    // A rescan since the page was filled: rows find their pictures by path.
    f.session.wallpapers = {"/p/c.jpg", "/p/a.jpg"};
    // Row 0 is a.jpg, which now stands at 1. Row 1 is b.jpg, which the new list no longer holds,
    // so it gives -1.
    EXPECT_EQ(1, rows.indexInList(0, f.session));
    EXPECT_EQ(-1, rows.indexInList(1, f.session));
}

}  // namespace
