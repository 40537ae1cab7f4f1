#include "win32/shell/ShellCommandMap.h"

#include "resource.h"

namespace {

// The command table with its menu items, those without one included.
constexpr MenuCommand kAllRows[] = {
#define CORVELLA_MENU_COMMAND(command, menuItem, slot, control, rule) {menuItem, ShellCommand::command},
    CORVELLA_SHELL_COMMANDS(CORVELLA_MENU_COMMAND)
#undef CORVELLA_MENU_COMMAND
};

constexpr std::size_t countMenuItems() {
    std::size_t n = 0;
    for (const MenuCommand& row : kAllRows) n += row.id != 0 ? 1 : 0;
    return n;
}

struct MenuItems {
    MenuCommand rows[countMenuItems()];
};

constexpr MenuItems menuItems() {
    MenuItems items{};
    std::size_t n = 0;
    for (const MenuCommand& row : kAllRows)
        if (row.id != 0) items.rows[n++] = row;
    return items;
}

constexpr MenuItems kMenuItems = menuItems();

}  // namespace

const MenuCommand* const kMenuCommands = kMenuItems.rows;
const std::size_t kMenuCommandCount = countMenuItems();

bool TrayClickFromMessage(UINT message, TrayClick& click) {
    switch (message) {
        case WM_LBUTTONUP: click = TrayClick::LeftUp; return true;
        case WM_LBUTTONDBLCLK: click = TrayClick::LeftDoubleClick; return true;
        case WM_RBUTTONUP: click = TrayClick::RightUp; return true;
        case WM_MBUTTONUP: click = TrayClick::MiddleUp; return true;
        default: return false;
    }
}
