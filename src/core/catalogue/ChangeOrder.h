#pragma once
// The change orders: each turns the current position in the wallpaper list
// into the next, the previous or a random index.

#include <memory>
#include <string>
#include <vector>

#include "core/settings/SettingChoices.h"

class OrderState;

class ChangeOrder {
public:
    virtual ~ChangeOrder() = default;
    virtual int next() = 0;
    virtual int previous() = 0;
    virtual int random() = 0;
    virtual bool isAtEnd() = 0;
    virtual OrderKind kind() const = 0;
    // Told when a caller has set the index directly; no order needs it yet.
    virtual void indexChanged() {}

protected:
    ChangeOrder(OrderState& state, const std::vector<std::string>& list) : state_(state), list_(list) {}
    int count() const { return static_cast<int>(list_.size()); }

    OrderState& state_;
    const std::vector<std::string>& list_;
};

class AscendingOrder : public ChangeOrder {
public:
    AscendingOrder(OrderState& state, const std::vector<std::string>& list) : ChangeOrder(state, list) {}
    int next() override;
    int previous() override;
    int random() override;
    bool isAtEnd() override;
    OrderKind kind() const override { return OrderKind::Ascending; }
};

class ReverseOrder : public ChangeOrder {
public:
    ReverseOrder(OrderState& state, const std::vector<std::string>& list) : ChangeOrder(state, list) {}
    int next() override;
    int previous() override;
    int random() override;
    bool isAtEnd() override;
    OrderKind kind() const override { return OrderKind::Reverse; }
};

// A fixed permutation of the list, walked with a position of its own.
class PermutationOrder : public ChangeOrder {
public:
    int next() override;
    int previous() override;
    int random() override;
    bool isAtEnd() override;

    const std::vector<int>& permutation() const { return permutation_; }
    int position() const { return position_; }

protected:
    using ChangeOrder::ChangeOrder;
    std::vector<int> permutation_;
    int position_ = -1;
};

class ShuffleOrder : public PermutationOrder {
public:
    ShuffleOrder(OrderState& state, const std::vector<std::string>& list);
    OrderKind kind() const override { return OrderKind::Shuffled; }
};

// Folders in random order, the files of each folder together and in list
// order.
class ShuffleDirectoryOrder : public PermutationOrder {
public:
    ShuffleDirectoryOrder(OrderState& state, const std::vector<std::string>& list);
    OrderKind kind() const override { return OrderKind::ShuffledByFolder; }
    virtual void randomDirectoryHead();
};

// The order of the kind; a number no kind names is ascending.
std::unique_ptr<ChangeOrder> MakeChangeOrder(OrderKind kind, OrderState& state, const std::vector<std::string>& list);
