#pragma once
// Where the tray menu's ids and the tray icon's window messages meet the
// resident program's own commands and clicks.

#include <windows.h>

#include <cstddef>

#include "core/shell/ShellCommands.h"

struct MenuCommand {
    UINT id;  // the menu item's id in the resources
    ShellCommand command;
};

// Every command of the tray menu, once, from the command table's rows that
// name a menu item.
extern const MenuCommand* const kMenuCommands;
extern const std::size_t kMenuCommandCount;

// The click that a mouse message of the tray icon's callback stands for;
// false for the messages the program does not answer (a move, a button
// going down).
bool TrayClickFromMessage(UINT message, TrayClick& click);
