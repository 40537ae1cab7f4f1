#pragma once
// The current index into the wallpaper list and the order in force, with the
// three folder commands. Every move passes over the banned pictures.

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/ChangeOrder.h"

class BanList;

class OrderState {
public:
    // The list is read at every call, so it must outlive the state.
    explicit OrderState(const std::vector<std::string>& list) : list_(list) {}
    virtual ~OrderState() = default;
    OrderState(const OrderState&) = delete;
    OrderState& operator=(const OrderState&) = delete;

    // Keeps the order in force when it is already of this kind; otherwise makes
    // a new one on the list as it is now. The index is not touched. A number
    // no kind names makes the order ascending.
    ChangeOrder& setOrder(OrderKind kind);
    // Replaces the order by a new one of the same kind, after the list changed.
    void renewOrder();

    ChangeOrder& order() { return *order_; }

    // The bans the moves pass over, read at every move (none when null); they
    // must outlive the state.
    void setBans(const BanList* bans) { bans_ = bans; }
    // Whether the entry at i is banned; an index outside the list is not.
    bool isBanned(int i) const;
    // Whether no entry may be shown: the list is empty or all of it banned.
    bool allBanned() const;

    // The order's moves, passing over banned entries: each sets the index to
    // the entry it lands on and returns it. Every order is a cycle over the
    // list, so when all of it is banned the move comes round to where it
    // started after one pass. steps, when given, counts the order's own
    // steps, banned entries included.
    int next(int* steps = nullptr);
    int previous(int* steps = nullptr);
    int random();
    // From a banned index on to the next entry of the order that is not
    // banned; any other index stays.
    void passOverBan();

    // The folder commands land on the first picture of the folder that is
    // not banned.
    void nextDirectory();
    void previousDirectory();
    void randomDirectoryHead();

    int index = -1;

private:
    // The folder of the entry at i. An index outside the list (none chosen
    // yet, or the list shrank) stands for the first entry, as the change does.
    std::string folderOf(int i) const;
    // Takes steps of the order until one lands on an entry that is not
    // banned, or one pass over the list has been made.
    int stepOverBans(int (ChangeOrder::*step)(), int* steps);

    const std::vector<std::string>& list_;
    std::unique_ptr<ChangeOrder> order_;
    const BanList* bans_ = nullptr;
};
