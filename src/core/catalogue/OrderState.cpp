#include "core/catalogue/OrderState.h"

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
        index = order_->next();
        order_->indexChanged();
        if (index == start || folderOf(index) != key) return;
    }
}

void OrderState::previousDirectory() {
    int n = static_cast<int>(list_.size());
    if (n == 0) return;
    std::string key = folderOf(index);
    int q = order_->previous();
    if (folderOf(q) != key) {
        index = q;
        key = folderOf(q);
    }
    const int start = index;
    int last = index;
    for (int step = 0; step < n; ++step) {
        index = order_->previous();
        if (folderOf(index) != key) {
            index = last;
            order_->indexChanged();
            return;
        }
        if (index == start) return;
        last = index;
    }
}

void OrderState::randomDirectoryHead() {
    int n = static_cast<int>(list_.size());
    if (n == 0) return;
    if (order_->kind() == OrderKind::ShuffledByFolder) {
        static_cast<ShuffleDirectoryOrder&>(*order_).randomDirectoryHead();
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
            return;
        }
        if (j == r) return;
        last = j;
    }
}
