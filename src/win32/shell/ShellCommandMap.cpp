#include "win32/shell/ShellCommandMap.h"

#include "resource.h"
#include "win32/platform/Win32Text.h"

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

static_assert(ID_PICTURE_CHOICE_FIRST + kCommandRowCount * kPictureChoices - 1 <= ID_PICTURE_CHOICE_LAST,
              "a block of picture choices for every command fits the range of ids");

}  // namespace

const MenuCommand* const kMenuCommands = kMenuItems.rows;
const std::size_t kMenuCommandCount = countMenuItems();

UINT PictureChoiceId(ShellCommand command, std::size_t picture) {
    return static_cast<UINT>(ID_PICTURE_CHOICE_FIRST + static_cast<std::size_t>(command) * kPictureChoices + picture);
}

bool PictureChoiceOfId(UINT id, ShellCommand& command, std::size_t& picture) {
    if (id < ID_PICTURE_CHOICE_FIRST || id > ID_PICTURE_CHOICE_LAST) return false;
    const std::size_t offset = id - ID_PICTURE_CHOICE_FIRST;
    const std::size_t row = offset / kPictureChoices;
    if (row >= kCommandRowCount || !ActsOnPicture(kCommandRows[row].command)) return false;
    command = kCommandRows[row].command;
    picture = offset % kPictureChoices;
    return true;
}

void AddPictureChoices(HMENU trayMenu, const std::vector<std::string>& names) {
    if (names.empty()) return;
    for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
        const ShellCommand command = kMenuCommands[i].command;
        if (!ActsOnPicture(command)) continue;
        const UINT id = kMenuCommands[i].id;
        wchar_t text[256] = {};
        if (GetMenuStringW(trayMenu, id, text, 256, MF_BYCOMMAND) <= 0) continue;
        HMENU choices = CreatePopupMenu();
        if (!choices) continue;
        for (std::size_t k = 0; k < names.size() && k < kPictureChoices; ++k) {
            // The number is the item's mnemonic; an ampersand of the file
            // name is shown as itself.
            std::wstring label = (k < 9 ? L"&" : L"") + std::to_wstring(k + 1) + L"  ";
            for (wchar_t c : WideFromUtf8(names[k])) label += c == L'&' ? std::wstring(L"&&") : std::wstring(1, c);
            AppendMenuW(choices, MF_STRING, PictureChoiceId(command, k), label.c_str());
        }
        if (!ModifyMenuW(trayMenu, id, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(choices), text))
            DestroyMenu(choices);
    }
}

// When the result is false, click is left as it was. Windows sends a button-up before the
// double-click message, so a double click first comes through as LeftUp.
bool TrayClickFromMessage(UINT message, TrayClick& click) {
    switch (message) {
        case WM_LBUTTONUP: click = TrayClick::LeftUp; return true;
        case WM_LBUTTONDBLCLK: click = TrayClick::LeftDoubleClick; return true;
        case WM_RBUTTONUP: click = TrayClick::RightUp; return true;
        case WM_MBUTTONUP: click = TrayClick::MiddleUp; return true;
        default: return false;
    }
}
