#pragma once
// Where the tray menu's ids and the tray icon's window messages meet the
// resident program's own commands and clicks.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/shell/ShellCommands.h"

struct MenuCommand {
    UINT id;  // the menu item's id in the resources
    ShellCommand command;
};

// Every command of the tray menu, once, from the command table's rows that
// name a menu item.
extern const MenuCommand* const kMenuCommands;
extern const std::size_t kMenuCommandCount;

// The submenu items that name each monitor's picture for a command acting
// on a picture: item k (the picture in place k, the primary's first) of the
// command's submenu has the id PictureChoiceId(command, k), for k below
// kPictureChoices; monitors past those have no item.
constexpr std::size_t kPictureChoices = 16;
UINT PictureChoiceId(ShellCommand command, std::size_t picture);
// The command and the picture's place of such an id; false for any other id.
bool PictureChoiceOfId(UINT id, ShellCommand& command, std::size_t& picture);

// Gives every item of the tray menu that a command acting on a picture owns
// a submenu in its place (its text kept) with an item for each name of
// names, the monitors' pictures as ResidentShell::PictureChoices names
// them, numbered from 1. With no names the menu stays as it is.
void AddPictureChoices(HMENU trayMenu, const std::vector<std::string>& names);

// The click that a mouse message of the tray icon's callback stands for;
// false for the messages the program does not answer (a move, a button
// going down).
bool TrayClickFromMessage(UINT message, TrayClick& click);
