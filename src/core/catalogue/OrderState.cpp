#include "core/catalogue/OrderState.h"

#include "core/catalogue/BanList.h"
#include "core/catalogue/PathParts.h"
#include "core/util/Random.h"

ChangeOrder& OrderState::setOrder(OrderKind kind) {
    const OrderKind wanted = (kind == OrderKind::Reverse || kind == OrderKind::Shuffled ||
                              kind == OrderKind::ShuffledByFolder)
                                 ? kind
                                 : OrderKind::Ascending;
    if (!order_ || order_->kind() != wanted) {
        order_.reset();
        order_ = MakeChangeOrder(wanted, *this, list_);
    }
    return *order_;
}

void OrderState::renewOrder() {
    const OrderKind kind = order_ ? order_->kind() : OrderKind::Ascending;
    order_.reset();
    order_ = MakeChangeOrder(kind, *this, list_);
}

bool OrderState::isBanned(int i) const {
    if (!bans_ || bans_->paths().empty() || i < 0 || i >= static_cast<int>(list_.size())) return false;
    return bans_->contains(list_[static_cast<std::size_t>(i)]);
}

bool OrderState::allBanned() const {
    const int n = static_cast<int>(list_.size());
    for (int i = 0; i < n; ++i)
        if (!isBanned(i)) return false;
    return true;
}

int OrderState::next(int* steps) { return stepOverBans(&ChangeOrder::next, steps); }
int OrderState::previous(int* steps) { return stepOverBans(&ChangeOrder::previous, steps); }

int OrderState::stepOverBans(int (ChangeOrder::*step)(), int* steps) {
    const int n = static_cast<int>(list_.size());
    for (int k = 0; k < n; ++k) {
        index = ((*order_).*step)();
        if (steps) ++*steps;
        if (!isBanned(index)) break;
    }
    return index;
}

int OrderState::random() {
    index = order_->random();
    passOverBan();
    return index;
}

void OrderState::passOverBan() {
    if (isBanned(index)) next();
}

std::string OrderState::folderOf(int i) const {
    if (i < 0 || i >= static_cast<int>(list_.size())) i = 0;
    return PathParts(list_[i]).folder();
}

// The folder walks below stop after one pass over the list at the most: an
// index outside the list never comes round again, and without the bound a
// list that lies in one folder would keep them walking for ever.

void OrderState::nextDirectory() {
    int n = static_cast<int>(list_.size());
    if (n == 0) return;
    const std::string key = folderOf(index);
    const int start = index;
    for (int step = 0; step < n; ++step) {
        next();
        order_->indexChanged();
        if (index == start || folderOf(index) != key) return;
    }
}

void OrderState::previousDirectory() {
    int n = static_cast<int>(list_.size());
    if (n == 0) return;
    std::string key = folderOf(index);
    // The order's step back is only looked at here: the index stays unless
    // it leads into another folder.
    const int at = index;
    const int q = previous();
    index = at;
    if (folderOf(q) != key) {
        index = q;
        key = folderOf(q);
    }
    const int start = index;
    int last = index;
    for (int step = 0; step < n; ++step) {
        previous();
        if (folderOf(index) != key) {
            index = last;
            order_->indexChanged();
            // Where the picture shown was banned and no other of its folder
            // came before it, the walk ends on it: the order goes on from
            // there instead.
            passOverBan();
            return;
        }
        if (index == start) break;
        last = index;
    }
    passOverBan();
}

void OrderState::randomDirectoryHead() {
    int n = static_cast<int>(list_.size());
    if (n == 0) return;
    if (order_->kind() == OrderKind::ShuffledByFolder) {
        static_cast<ShuffleDirectoryOrder&>(*order_).randomDirectoryHead();
        passOverBan();
        return;
    }
    const int r = rng::draw(n);
    const std::string key = folderOf(r);
    int last = r;
    int j = r;
    for (;;) {
        j = j == 0 ? n - 1 : j - 1;
        if (folderOf(j) != key) {
            index = last;
            order_->indexChanged();
            passOverBan();
            return;
        }
        if (j == r) {
            passOverBan();
            return;
        }
        last = j;
    }
}
