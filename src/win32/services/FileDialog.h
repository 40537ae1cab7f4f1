#pragma once
// The common open and save dialogs; the chosen path is UTF-8.

#include <windows.h>

#include <string>

struct FileDialogOptions {
    HWND owner = nullptr;
    const wchar_t* filter = nullptr;      // pairs of NUL-ended texts, ended by an empty one
    const wchar_t* defaultExtension = nullptr;
    const wchar_t* initialFolder = nullptr;
    DWORD flags = 0;                      // OFN_NOCHANGEDIR is always added
    bool save = false;
};

// Shows the dialog; true with the chosen path.
bool ChooseFile(const FileDialogOptions& options, std::string& path);
