// The pictures of one change with a picture for each monitor: one pick of
// the order per monitor, moves by whole sets, and pictures chosen to suit
// the monitors' orientation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureSets.h"
#include "core/util/Random.h"

namespace {

// Six pictures in two folders.
struct Rig {
    std::vector<std::string> list{"A/0.jpg", "A/1.jpg", "A/2.jpg", "B/3.jpg", "B/4.jpg", "B/5.jpg"};
    OrderState state{list};
    ShownSets shown;

    explicit Rig(int kind) {
        rng::seed(5);
        state.setOrder(OrderKind(kind));
    }
    // Makes the move's set and records it as shown.
    std::vector<int> take(OrderMove move, std::size_t count = 2, const SuitsMonitor& suits = {}) {
        const PictureSet set = TakePictureSet(state, move, shown, count, static_cast<int>(list.size()), suits);
        shown.shown(set);
        EXPECT_EQ(set.picks.back(), state.index) << "the index stands on the set's last pick";
        return set.picks;
    }
};

using Picks = std::vector<int>;

TEST(PictureSets, MovesGoByWholeSetsInAscendingOrder) {
    Rig r(0);
    EXPECT_EQ((Picks{0, 1}), r.take(OrderMove::Next));
    EXPECT_EQ((Picks{2, 3}), r.take(OrderMove::Next));
    EXPECT_EQ((Picks{0, 1}), r.take(OrderMove::Previous));
    EXPECT_EQ((Picks{4, 5}), r.take(OrderMove::Previous)) << "before the first set comes the end of the list";
    EXPECT_EQ((Picks{0, 1}), r.take(OrderMove::Next));
    EXPECT_EQ((Picks{3, 4}), r.take(OrderMove::NextFolder)) << "the jump starts from the primary's folder";
    EXPECT_EQ((Picks{0, 1}), r.take(OrderMove::PreviousFolder));
    EXPECT_EQ((Picks{1, 2, 3}), r.take(OrderMove::Here, 3)) << "the set starts where the index stands";
    r.state.index = 4;
    EXPECT_EQ((Picks{4, 5, 0}), r.take(OrderMove::Here, 3)) << "a picked index starts the set";
    const Picks random = r.take(OrderMove::Random);
    EXPECT_EQ((random[0] + 1) % 6, random[1]) << "the others follow the random pick";
    const Picks named = r.take(OrderMove::NamedFirst, 3);
    EXPECT_EQ(-1, named[0]);
    EXPECT_EQ((random[1] + 1) % 6, named[1]);
}

TEST(PictureSets, PreviousGivesBackTheSetsShownBeforeInEveryOrder) {
    for (int kind : {0, 1, 3, 4}) {
        SCOPED_TRACE(kind);
        for (std::size_t count : {1u, 2u, 3u}) {
            Rig r(kind);
            std::vector<Picks> sets;
            for (int i = 0; i < 4; ++i) sets.push_back(r.take(OrderMove::Next, count));
            for (int i = 2; i >= 0; --i) EXPECT_EQ(sets[i], r.take(OrderMove::Previous, count)) << i;
            // Forward again from there gives the same sets.
            for (int i = 1; i < 4; ++i) EXPECT_EQ(sets[i], r.take(OrderMove::Next, count)) << i;
        }
    }
}

TEST(PictureSets, PreviousWithoutHistoryWalksBackAWholeSet) {
    for (int kind : {0, 1, 3}) {
        SCOPED_TRACE(kind);
        Rig r(kind);
        const Picks first = r.take(OrderMove::Next, 2);
        const Picks second = r.take(OrderMove::Next, 2);
        // A list rebuilt, or a program started, remembers only the last set.
        const PictureSet last = r.shown.current();
        r.shown.clear();
        r.shown.shown(last);
        EXPECT_EQ(first, r.take(OrderMove::Previous, 2));
        EXPECT_EQ(second, r.take(OrderMove::Next, 2));
    }
}

// Which list entries are taller than wide; a monitor 0 is wide, 1 tall.
SuitsMonitor shapes(const std::vector<char>& tall) {
    return [tall](int index, std::size_t monitor) {
        const char t = tall[static_cast<std::size_t>(index)];
        if (t == '?') return false;  // an unreadable header suits no monitor
        return (t == 'T') == (monitor == 1);
    };
}

TEST(PictureSets, MonitorsTakeTheNextPictureOfTheirOrientation) {
    struct Case {
        const char* name;
        std::vector<char> tall;
        std::vector<Picks> sets;  // three Next moves from the start
    };
    const std::vector<Case> cases = {
        {"alternating", {'W', 'T', 'W', 'T', 'W', 'T'}, {{0, 1}, {2, 3}, {4, 5}}},
        {"the tall one skips the wide ones", {'W', 'W', 'W', 'T', 'W', 'W'}, {{0, 3}, {4, 3}, {4, 3}}},
        {"only the last suits the tall monitor", {'W', 'W', 'W', 'W', 'W', 'T'}, {{0, 5}, {0, 5}, {0, 5}}},
        {"nothing suits the tall monitor: the next as it is", {'W', 'W', 'W', 'W', 'W', 'W'}, {{0, 1}, {2, 3}, {4, 5}}},
        {"nothing suits either", {'?', '?', '?', '?', '?', '?'}, {{0, 1}, {2, 3}, {4, 5}}},
        {"unreadable headers are passed over", {'?', 'T', '?', 'W', '?', 'T'}, {{3, 5}, {3, 5}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(0);
        std::vector<Picks> got;
        for (int i = 0; i < 3; ++i) got.push_back(r.take(OrderMove::Next, 2, shapes(c.tall)));
        EXPECT_EQ(c.sets, got);
        // And back again, exactly.
        EXPECT_EQ(got[1], r.take(OrderMove::Previous, 2, shapes(c.tall)));
        EXPECT_EQ(got[0], r.take(OrderMove::Previous, 2, shapes(c.tall)));
    }
}

}  // namespace
