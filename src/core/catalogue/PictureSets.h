#pragma once
// The pictures of one change when every monitor shows a picture of its own:
// one pick of the order per monitor, the primary's first. The moves of the
// order (next, previous, random, the folder jumps) move by whole sets.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/catalogue/OrderState.h"

enum class OrderMove {
    Next,
    Previous,
    Random,
    NextFolder,
    PreviousFolder,
    RandomFolder,
    // The set starts at the order's index as it stands.
    Here,
    // The primary shows a named file; the other monitors take the next picks.
    NamedFirst,
};

struct PictureSet {
    // List indices, one per monitor in the order the monitors take their
    // pictures; -1 where the monitor shows a named file.
    std::vector<int> picks;
    // Steps of the order from the set's first pick out of the list to its
    // last, so that the set before it can be found.
    int steps = 0;
    // Steps forward from the last pick of the set before to this set's last,
    // for a set that Next made; -1 for one that a jump made.
    int advance = -1;
    // Taken back from the sets shown before rather than made anew.
    bool earlier = false;
};

// The sets shown, the current one last, for Previous to go back through
// exactly: a set made to suit the monitors cannot always be found again by
// walking back, as a picture skipped for one monitor may suit another. The
// history keeps at most kShownSetsKept sets.
struct ShownSets {
    std::vector<PictureSet> sets;
    static constexpr std::size_t kShownSetsKept = 64;

    const PictureSet& current() const;
    // Records the set that is now shown.
    void shown(const PictureSet& set);
    void clear() { sets.clear(); }
};

// Whether the list entry suits the monitor (the monitor's place in the
// set); an empty function takes every picture as it comes.
using SuitsMonitor = std::function<bool(int index, std::size_t monitor)>;

// Makes the next set of count pictures for the move, from the sets shown so
// far (none before the first), over a list of listSize entries, and leaves
// the order's index at the new set's last pick. Where a monitor is unsuited
// to the pick, the order goes on (backwards for Previous) to the first suited
// picture; when none in the whole list suits it, the pick is taken as it is.
// Banned pictures are never picked; when every picture is banned the set has
// no picks and the order stays. Previous after Next gives back the set shown
// before, unless a picture of it has been banned since.
PictureSet TakePictureSet(OrderState& state, OrderMove move, const ShownSets& shown, std::size_t count,
                          int listSize, const SuitsMonitor& suits);
