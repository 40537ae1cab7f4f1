#include "core/catalogue/PictureSets.h"

namespace {

// Moves the order, keeping the index with it as the orders expect, and
// counts the order's own steps, banned entries included, so that walking
// back over a count comes to the same place whatever was banned since.
class Walk {
public:
    Walk(OrderState& state, int listSize, const SuitsMonitor& suits) : state_(state), n_(listSize), suits_(suits) {}

    // To the next (previous) entry that is not banned.
    int next() { return state_.next(&steps); }
    int previous() { return state_.previous(&steps); }
    // One step of the order, banned or not.
    int stepForward() {
        ++steps;
        return state_.index = state_.order().next();
    }
    int stepBack() {
        ++steps;
        return state_.index = state_.order().previous();
    }

    // The picture for the monitor, starting from the candidate the order
    // stands on (one that is not banned) and going on in one direction over
    // the entries that are not banned. Every order is a cycle over the list,
    // so a full round of n steps comes back to the candidate, which is then
    // taken as it is.
    int settle(int candidate, std::size_t monitor, bool forward) {
        if (!suits_ || suits_(candidate, monitor)) return candidate;
        for (int k = 1; k < n_; ++k) {
            const int i = forward ? stepForward() : stepBack();
            if (!state_.isBanned(i) && suits_(i, monitor)) return i;
        }
        if (n_ > 1) forward ? stepForward() : stepBack();
        return state_.index = candidate;
    }

    int steps = 0;

private:
    OrderState& state_;
    int n_;
    const SuitsMonitor& suits_;
};

}  // namespace

const PictureSet& ShownSets::current() const {
    static const PictureSet none;
    return sets.empty() ? none : sets.back();
}

void ShownSets::shown(const PictureSet& set) {
    if (set.earlier) {
        if (!sets.empty()) sets.pop_back();
        return;
    }
    sets.push_back(set);
    if (sets.size() > kShownSetsKept) sets.erase(sets.begin());
}

PictureSet TakePictureSet(OrderState& state, OrderMove move, const ShownSets& history, std::size_t count,
                          int listSize, const SuitsMonitor& suits) {
    PictureSet set;
    // With every picture banned there is nothing to show.
    if (count == 0 || listSize <= 0 || state.allBanned()) return set;
    set.picks.assign(count, -1);
    Walk walk(state, listSize, suits);
    const PictureSet& shown = history.current();

    // Back over the steps Next took to the set shown before, which is shown
    // again as it was.
    if (move == OrderMove::Previous && history.sets.size() >= 2 && shown.advance >= 0) {
        const PictureSet& before = history.sets[history.sets.size() - 2];
        bool fits = before.picks.size() == count;
        for (int i : before.picks) fits = fits && i >= -1 && i < listSize && !state.isBanned(i);
        if (fits) {
            for (int s = 0; s < shown.advance; ++s) walk.stepBack();
            set = before;
            set.earlier = true;
            if (set.picks.back() >= 0) state.index = set.picks.back();
            return set;
        }
    }

    // Previous and the folder jumps start from the set's first pick, where
    // the primary's picture came from.
    const bool fromFirst = move == OrderMove::Previous || move == OrderMove::NextFolder ||
                           move == OrderMove::PreviousFolder || move == OrderMove::RandomFolder;
    if (fromFirst && !shown.picks.empty())
        for (int s = 0; s < shown.steps; ++s) walk.stepBack();

    if (move == OrderMove::Previous) {
        // The set before: each monitor, the last first, takes the nearest
        // suited picture before the one after it; then the order goes
        // forward again to the new set's last pick.
        std::vector<int> at(count, 0);
        for (std::size_t m = count; m-- > 0;) {
            set.picks[m] = walk.settle(walk.previous(), m, false);
            at[m] = walk.steps;
        }
        set.steps = at[0] - at[count - 1];
        for (int s = 0; s < set.steps; ++s) walk.stepForward();
        state.index = set.picks[count - 1];
        return set;
    }

    std::size_t m = 0;
    switch (move) {
        case OrderMove::Next: set.picks[m++] = walk.settle(walk.next(), 0, true); break;
        case OrderMove::Random:
            state.random();
            set.picks[m++] = walk.settle(state.index, 0, true);
            break;
        case OrderMove::NextFolder:
        case OrderMove::PreviousFolder:
        case OrderMove::RandomFolder:
            if (move == OrderMove::NextFolder) state.nextDirectory();
            else if (move == OrderMove::PreviousFolder) state.previousDirectory();
            else state.randomDirectoryHead();
            [[fallthrough]];
        case OrderMove::Here:
            if (state.index < 0 || state.index >= listSize) state.index = 0;
            state.passOverBan();
            set.picks[m++] = walk.settle(state.index, 0, true);
            break;
        case OrderMove::NamedFirst: m = 1; break;
        case OrderMove::Previous: break;
    }
    bool counting = m > 0;
    int from = walk.steps;
    for (; m < count; ++m) {
        set.picks[m] = walk.settle(walk.next(), m, true);
        if (!counting) {
            // A named primary: the set's first pick out of the list is this one.
            counting = true;
            from = walk.steps;
        }
    }
    set.steps = walk.steps - from;
    if (move == OrderMove::Next) set.advance = walk.steps;
    return set;
}
