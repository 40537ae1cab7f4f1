/*
 * Checks how each order steps through a list, how folder jumps land, and that the random generator
 * gives fixed numbers. A test picks an order and a starting index on an OrderState, then either
 * asks order() for the next or previous index, which it has to store in index itself, or calls a
 * folder move, which changes index directly. The shuffled orders also keep a place of their own in
 * a permutation, so the number and order of calls matter there. Tests that depend on chance seed
 * the shared generator first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Fakes.h"
#include "core/catalogue/OrderState.h"
#include "core/util/Random.h"

namespace {

// The list A\1, A\2, B\1, B\2, B\3: two folders, indices 0 to 4.
struct Orders : testing::Test {
    std::vector<std::string> list{P({"A", "1"}), P({"A", "2"}), P({"B", "1"}), P({"B", "2"}), P({"B", "3"})};
    OrderState state{list};

    // Asking for the kind already in use keeps the order object and its permutation, so repeated
    // calls do not shuffle again.
    void use(int kind, int index) {
        state.setOrder(OrderKind(kind));
        state.index = index;
    }
    int at(int kind, int index, int (ChangeOrder::*op)()) {
        use(kind, index);
        return (state.order().*op)();
    }
};

TEST_F(Orders, ListOrdersNextAndPrevious) {
    // Index 9 lies outside the list of five: the next step goes to 0, while a step back only
    // subtracts one and gives 8. In reverse order the next step from -1 starts at 4, the last
    // entry.
    struct {
        int kind, index, next, previous;
    } cases[] = {
        {0, -1, 0, 4}, {0, 0, 1, 4}, {0, 1, 2, 0}, {0, 4, 0, 3}, {0, 9, 0, 8},
        {1, -1, 4, 0}, {1, 0, 4, 1}, {1, 3, 2, 4}, {1, 4, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.next, at(c.kind, c.index, &ChangeOrder::next)) << c.kind << "/" << c.index;
        EXPECT_EQ(c.previous, at(c.kind, c.index, &ChangeOrder::previous)) << c.kind << "/" << c.index;
    }
    use(0, 4);
    EXPECT_TRUE(state.order().isAtEnd());
    use(1, 0);
    EXPECT_TRUE(state.order().isAtEnd());
}

// 1, 3 and 4 are the other kinds with an order of their own. A number without one, such as 2, must
// still give a usable order.
TEST_F(Orders, UnknownKindsAreAscending) {
    for (int kind : {0, 2, 5, -1, 1000}) EXPECT_EQ(OrderKind::Ascending, state.setOrder(OrderKind(kind)).kind()) << kind;
}

// In reverse order the first picture met in a folder is its last in the list, so from 3 in B the
// jump lands on 1 and not on 0.
TEST_F(Orders, NextDirectory) {
    struct {
        int kind, from, to;
    } cases[] = {{0, 1, 2}, {0, 4, 0}, {0, 0, 2}, {1, 3, 1}, {1, 0, 4}};
    for (const auto& c : cases) {
        use(c.kind, c.from);
        state.nextDirectory();
        EXPECT_EQ(c.to, state.index) << c.kind << "/" << c.from;
    }
}

// From inside a folder the jump goes to that folder's own head, as 4 to 2. Only from the head does
// it go on to the folder before, as 2 to 0, or round the end, as 0 to 2.
TEST_F(Orders, PreviousDirectory) {
    struct {
        int kind, from, to;
    } cases[] = {{0, 4, 2}, {0, 3, 2}, {0, 2, 0}, {0, 0, 2}, {0, 1, 0}, {1, 0, 1}, {1, 2, 4}};
    for (const auto& c : cases) {
        use(c.kind, c.from);
        state.previousDirectory();
        EXPECT_EQ(c.to, state.index) << c.kind << "/" << c.from;
    }
}

// The heads are those of list order, 0 and 2, for the reverse and shuffled orders too.
TEST_F(Orders, RandomDirectoryHeadLandsOnAFolderHead) {
    rng::seed(7);
    std::set<int> seen;
    for (int kind : {0, 1, 3}) {
        for (int i = 0; i < 50; ++i) {
            use(kind, 3);
            state.randomDirectoryHead();
            seen.insert(state.index);
        }
    }
    EXPECT_EQ((std::set<int>{0, 2}), seen);
}

TEST_F(Orders, FolderCommandsInOneFolderKeepTheIndex) {
    std::vector<std::string> one{P({"A", "1"}), P({"A", "2"}), P({"A", "3"})};
    OrderState s(one);
    for (int kind : {0, 1, 3, 4}) {
        s.setOrder(OrderKind(kind));
        s.index = 1;
        s.nextDirectory();
        EXPECT_EQ(1, s.index) << kind;
        s.previousDirectory();
        EXPECT_EQ(1, s.index) << kind;
        s.randomDirectoryHead();
        EXPECT_EQ(1, s.index) << kind;
        // An index outside the list must not make the walks go on for ever.
        s.index = -1;
        s.nextDirectory();
        s.previousDirectory();
    }
}

TEST_F(Orders, ShuffleVisitsEveryIndexOncePerRound) {
    rng::seed(12345);
    std::vector<std::string> big;
    for (int i = 0; i < 97; ++i) big.push_back(P({"F" + std::to_string(i % 7), std::to_string(i)}));
    OrderState s(big);
    s.setOrder(OrderKind::Shuffled);
    std::vector<int> first, second;
    for (int i = 0; i < 97; ++i) first.push_back(s.index = s.order().next());
    for (int i = 0; i < 97; ++i) second.push_back(s.index = s.order().next());
    // The second round repeats the first: coming to the end of the permutation does not shuffle it
    // anew.
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 97; ++i) ASSERT_EQ(i, sorted[i]);
    EXPECT_FALSE(std::is_sorted(first.begin(), first.end()));
    // previous from the start wraps to the last place of the permutation.
    s.setOrder(OrderKind::Ascending);
    // Coming from another kind builds a new shuffled order, which stands at its start.
    s.setOrder(OrderKind::Shuffled);
    EXPECT_EQ(static_cast<ShuffleOrder&>(s.order()).permutation().back(), s.order().previous());
}

TEST_F(Orders, ShuffleDirectoryKeepsFoldersTogetherInListOrder) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        rng::seed(seed);
        use(4, -1);
        std::vector<int> seq;
        for (int i = 0; i < 5; ++i) seq.push_back(state.index = state.order().next());
        EXPECT_TRUE(seq == (std::vector<int>{0, 1, 2, 3, 4}) || seq == (std::vector<int>{2, 3, 4, 0, 1}));
        // Leaves the shuffled kind, so that use() in the next round builds a new permutation from
        // the new seed.
        state.setOrder(OrderKind::Ascending);
    }
}

TEST_F(Orders, ShuffleDirectoryRandomHeadThenNextContinuesTheGroup) {
    rng::seed(3);
    use(4, -1);
    for (int i = 0; i < 20; ++i) {
        state.randomDirectoryHead();
        ASSERT_TRUE(state.index == 0 || state.index == 2);
        int next = state.index = state.order().next();
        EXPECT_TRUE(next == 1 || next == 3);
    }
}

TEST_F(Orders, SetOrderOfTheSameKindKeepsThePermutation) {
    rng::seed(99);
    use(3, -1);
    state.index = state.order().next();
    state.index = state.order().next();
    auto& shuffle = static_cast<ShuffleOrder&>(state.order());
    // A copy, taken after two steps. Those used places 0 and 1, so the step after the repeated
    // setOrder has to give place 2.
    const std::vector<int> perm = shuffle.permutation();
    EXPECT_EQ(&shuffle, &state.setOrder(OrderKind::Shuffled));
    EXPECT_EQ(perm[2], state.order().next());
}

TEST_F(Orders, SingleAndEmptyLists) {
    std::vector<std::string> single{P({"A", "1"})};
    OrderState s(single);
    for (int kind : {0, 1, 3, 4}) {
        s.setOrder(OrderKind(kind));
        s.index = 0;
        EXPECT_EQ(0, s.order().next()) << kind;
        EXPECT_EQ(0, s.order().previous()) << kind;
        EXPECT_EQ(0, s.order().random()) << kind;
    }
    std::vector<std::string> none;
    OrderState e(none);
    e.setOrder(OrderKind::Ascending);
    // With no pictures the results are 0 or -1, neither of them a valid index, so a caller has to
    // check for an empty list before using one.
    EXPECT_EQ(0, e.order().next());
    EXPECT_EQ(-1, e.order().previous());
    EXPECT_EQ(0, e.order().random());
    e.setOrder(OrderKind::Reverse);
    EXPECT_EQ(-1, e.order().next());
    EXPECT_EQ(0, e.order().previous());
    e.index = 5;
    e.nextDirectory();
    e.previousDirectory();
    e.randomDirectoryHead();
    EXPECT_EQ(5, e.index);
}

TEST(Random, FollowsTheRuntimeFormula) {
    rng::seed(1);
    EXPECT_EQ(41, rng::next());
    EXPECT_EQ(18467, rng::next());
    EXPECT_EQ(6334, rng::next());
    EXPECT_EQ(26500, rng::next());
}

TEST(Random, DrawStaysBelowTheCount) {
    // Find a seed whose next value is the largest the generator gives.
    std::uint32_t s = 0;
    for (;; ++s) {
        rng::seed(s);
        if (rng::next() == 32767) break;
    }
    // The generator has 32768 different values, so for a large count the highest draw falls a
    // little short of the top. For 100000 the least allowed is 99999 - 3 = 99996.
    for (int k : {1, 2, 3, 10, 32767, 32768, 100000, 2147483647}) {
        rng::seed(s);
        int d = rng::draw(k);
        EXPECT_LT(d, k) << k;
        EXPECT_GE(d, k - 1 - k / 30000) << k;
    }
    rng::seed(5);
    EXPECT_EQ(0, rng::draw(0));
    for (int i = 0; i < 1000; ++i) {
        int d = rng::draw(5);
        ASSERT_TRUE(d >= 0 && d < 5);
    }
}

}  // namespace
