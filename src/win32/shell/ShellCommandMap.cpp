/*
 * Translates Windows ids into the program's own terms: menu ids through a table, mouse messages
 * through a switch.
 */
#include "win32/shell/ShellCommandMap.h"

#include "resource.h"

const MenuCommand kMenuCommands[] = {
    {ID_SHOW_SETTINGS, ShellCommand::ShowSettings},
    {ID_UPDATE_FILE_LIST, ShellCommand::UpdateFileList},
    {ID_OPEN_SETTINGS_FILE, ShellCommand::OpenSettingsFile},
    {ID_SAVE_SETTINGS_FILE, ShellCommand::SaveSettingsFile},
    {ID_NEXT_WALLPAPER, ShellCommand::NextWallpaper},
    {ID_PREVIOUS_WALLPAPER, ShellCommand::PreviousWallpaper},
    {ID_RANDOM_WALLPAPER, ShellCommand::RandomWallpaper},
    {ID_NEXT_DIRECTORY, ShellCommand::NextFolder},
    {ID_PREVIOUS_DIRECTORY, ShellCommand::PreviousFolder},
    {ID_RANDOM_DIRECTORY, ShellCommand::RandomFolder},
    {ID_PAUSE, ShellCommand::Pause},
    {ID_CLEAR_WALLPAPER, ShellCommand::ClearWallpaper},
    {ID_VIEW_WALLPAPER, ShellCommand::ViewWallpaper},
    {ID_START_SLIDESHOW, ShellCommand::StartSlideshow},
    {ID_ABOUT, ShellCommand::About},
    {ID_EXIT, ShellCommand::Exit},
};
// The header declares the array without a size, so other files need this count to walk it; it
// follows the table by itself.
const std::size_t kMenuCommandCount = sizeof kMenuCommands / sizeof kMenuCommands[0];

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
