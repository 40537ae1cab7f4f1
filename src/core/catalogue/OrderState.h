#pragma once
// The current index into the wallpaper list and the order in force, with the
// three folder commands.

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/ChangeOrder.h"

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

    void nextDirectory();
    void previousDirectory();
    void randomDirectoryHead();

    int index = -1;

private:
    // The folder of the entry at i. An index outside the list (none chosen
    // yet, or the list shrank) stands for the first entry, as the change does.
    std::string folderOf(int i) const;

    const std::vector<std::string>& list_;
    std::unique_ptr<ChangeOrder> order_;
};
