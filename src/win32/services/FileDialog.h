#pragma once
// The common open and save dialogs, for files named in the system's ANSI
// code page.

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

// Shows the dialog; true with the chosen path. A name the code page cannot
// spell would come back as another file: it is refused with a message.
bool ChooseFile(const FileDialogOptions& options, std::string& path);
