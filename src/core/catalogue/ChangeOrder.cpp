/*
 * Decides which list index comes next, before or at random for each kind of order. The ascending
 * and reverse orders compute it from the shared state's current index, whereas the shuffled ones
 * walk a permutation fixed at construction and keep their own position in it. Except for
 * randomDirectoryHead, which sets the state's index itself, the methods here return an index and
 * leave storing it to the caller.
 */
#include "core/catalogue/ChangeOrder.h"

#include <utility>

#include "core/catalogue/OrderState.h"
#include "core/catalogue/PathParts.h"
#include "core/util/Random.h"

namespace {

int ascendingNext(int i, int n) {
    // An index of -1 means there is no current picture, so stepping forward starts at the front.
    // With n = 3, the steps from -1 are 0, 1, 2 and then 0 again.
    if (i == -1) return 0;
    return i < n - 1 ? i + 1 : 0;
}

int ascendingPrevious(int i, int n) { return (i == -1 || i == 0) ? n - 1 : i - 1; }

}  // namespace

int AscendingOrder::next() { return ascendingNext(state_.index, count()); }
int AscendingOrder::previous() { return ascendingPrevious(state_.index, count()); }
int AscendingOrder::random() { return rng::draw(count()); }
bool AscendingOrder::isAtEnd() { return state_.index == count() - 1; }

// The same two helpers with their roles exchanged, so going forward counts down and the end is
// index 0.
int ReverseOrder::next() { return ascendingPrevious(state_.index, count()); }
int ReverseOrder::previous() { return ascendingNext(state_.index, count()); }
int ReverseOrder::random() { return rng::draw(count()); }
bool ReverseOrder::isAtEnd() { return state_.index == 0; }

// The permutation always covers the list as it was when the order was made;
// every rebuild of the list makes a new order. An empty permutation answers 0
// and keeps its position.
int PermutationOrder::next() {
    int n = static_cast<int>(permutation_.size());
    if (n == 0) return 0;
    // From -1 this moves to the first entry. The step starts from position_, not from the state's
    // index.
    position_ = position_ == n - 1 ? 0 : position_ + 1;
    return permutation_[position_];
}

int PermutationOrder::previous() {
    int n = static_cast<int>(permutation_.size());
    if (n == 0) return 0;
    position_ = (position_ == 0 || position_ == -1) ? n - 1 : position_ - 1;
    return permutation_[position_];
}

int PermutationOrder::random() {
    int n = static_cast<int>(permutation_.size());
    if (n == 0) return 0;
    // The position moves too, so a following next continues from the drawn entry.
    position_ = rng::draw(n);
    return permutation_[position_];
}

bool PermutationOrder::isAtEnd() { return position_ == static_cast<int>(permutation_.size()) - 1; }

ShuffleOrder::ShuffleOrder(OrderState& state, const std::vector<std::string>& list)
    : PermutationOrder(state, list) {
    int n = count();
    permutation_.resize(n);
    for (int i = 0; i < n; ++i) permutation_[i] = i;
    // Two draws per swap, 2n swaps: changing their number or order gives another permutation for
    // the same seed.
    for (int s = 0; s < 2 * n; ++s) {
        int a = rng::draw(n);
        int b = rng::draw(n);
        std::swap(permutation_[a], permutation_[b]);
    }
}

ShuffleDirectoryOrder::ShuffleDirectoryOrder(OrderState& state, const std::vector<std::string>& list)
    : PermutationOrder(state, list) {
    int n = count();
    if (n == 0) return;
    std::vector<std::string> folders;
    folders.reserve(n);
    for (const std::string& path : list_) folders.push_back(PathParts(path).folder());

    // The first entry heads a run even when its folder is the empty string.
    std::vector<int> heads{0};
    for (int i = 1; i < n; ++i)
        if (folders[i] != folders[i - 1]) heads.push_back(i);

    int h = static_cast<int>(heads.size());
    for (int s = 0; s < 2 * h; ++s) {
        int a = rng::draw(h);
        int b = rng::draw(h);
        std::swap(heads[a], heads[b]);
    }
    permutation_.reserve(n);
    // Runs are moved whole and keep their inner order. With heads shuffled to 2, 0, 3, the example
    // gives the permutation 2, 0, 1, 3, each index once.
    for (int head : heads) {
        permutation_.push_back(head);
        for (int i = head + 1; i < n && folders[i] == folders[head]; ++i) permutation_.push_back(i);
    }
}

void ShuffleDirectoryOrder::randomDirectoryHead() {
    int n = static_cast<int>(permutation_.size());
    if (n == 0) return;
    auto folderAt = [&](int pos) { return PathParts(list_[permutation_[pos]]).folder(); };
    int p = rng::draw(n);
    position_ = p;
    std::string key = folderAt(p);
    int last = p;
    // Walks back from the drawn position to the first entry of its run, wrapping at the front. For
    // folders A, A, B, B, B and p = 3, it passes 2, meets A at 1 and settles on 2.
    for (;;) {
        position_ = position_ == 0 ? n - 1 : position_ - 1;
        if (folderAt(position_) != key) {
            position_ = last;
            state_.index = permutation_[last];
            // Called after the index is stored, so that it sees the new value.
            indexChanged();
            return;
        }
        // Back at the start, so everything lies in one folder; without this test the loop would
        // never end.
        if (position_ == p) return;
        last = position_;
    }
}

std::unique_ptr<ChangeOrder> MakeChangeOrder(OrderKind kind, OrderState& state, const std::vector<std::string>& list) {
    switch (kind) {
    case OrderKind::Reverse: return std::make_unique<ReverseOrder>(state, list);
    case OrderKind::Shuffled: return std::make_unique<ShuffleOrder>(state, list);
    case OrderKind::ShuffledByFolder: return std::make_unique<ShuffleDirectoryOrder>(state, list);
    // Leaves the switch for the final return, so a value outside the enumeration also gets an
    // ascending order.
    case OrderKind::Ascending: break;
    }
    return std::make_unique<AscendingOrder>(state, list);
}
