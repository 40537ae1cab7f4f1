/*
 * Fills the common dialog's structure from the options, runs the open or save dialog and converts
 * the chosen path.
 */
#include "win32/services/FileDialog.h"

#include <commdlg.h>

#include <vector>

#include "win32/platform/Win32Text.h"

bool ChooseFile(const FileDialogOptions& options, std::string& path) {
    // The dialog reads this buffer as its initial file name, so it starts zeroed.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = options.owner;
    ofn.lpstrFilter = options.filter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = options.initialFolder;
    ofn.lpstrDefExt = options.defaultExtension;
    // The program's working folder stays where it was.
    ofn.Flags = options.flags | OFN_NOCHANGEDIR;
    // Cancelling and a dialog error both end here, with path left untouched.
    if (!(options.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn))) return false;

    path = Utf8FromWide(file.data());
    return !path.empty();
}
