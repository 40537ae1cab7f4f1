#pragma once
// The shell's folder browser, for choosing a folder of the file system. Paths
// are UTF-8.

#include <windows.h>
#include <shlobj.h>

#include <string>

// The file-system path of a shell item, every name of it as it is. False for
// an item that is no folder of the file system.
bool FolderPathOfItem(LPCITEMIDLIST item, std::string& path);

// For the folder list: the instruction text, and a folder to preselect.
class FolderPicker {
public:
    explicit FolderPicker(HWND owner) : owner_(owner) {}
    // True when the user confirmed a folder of the file system; its path is
    // then in selectedPath. Anything else counts as cancelled, for an empty
    // path would make the scan read the root of the drive.
    bool Browse(const std::wstring& instruction, const std::string& initialFolder);
    std::string selectedPath;

private:
    static int CALLBACK Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
    HWND owner_;
    std::string initialFolder_;
};

// For a single folder setting: the instruction text and an initial folder,
// which the dialog opens on; the status line shows the folder selected.
class FolderBrowser {
public:
    FolderBrowser(std::wstring title, std::string initialFolder, HWND owner)
        : title_(std::move(title)), initial_(std::move(initialFolder)), owner_(owner) {}
    bool Browse();
    std::string result;

    // The dialog's callback: it shows the selected folder in the status line.
    static int CALLBACK Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

private:
    std::wstring title_;
    std::string initial_;
    HWND owner_;
};
