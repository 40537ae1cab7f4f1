/*
 * Two wrappers run the shell's folder dialog, each handing its static callback, through lParam,
 * what it needs to preselect a folder once the dialog is initialized. The item list the dialog
 * returns becomes a UTF-8 path in FolderPathOfItem, and ItemList frees the lists on every way out.
 */
#include "win32/services/FolderPicker.h"

#include <shlobj.h>

#include "win32/platform/Win32Text.h"
#include "win32/platform/UiTexts.h"

namespace {

// An item list from the shell, freed with the shell's allocator.
struct ItemList {
    // Open to the callers so that shell calls can write the list straight into it.
    LPITEMIDLIST p = nullptr;
    ~ItemList() {
        if (p) CoTaskMemFree(p);
    }
};

}  // namespace

bool FolderPathOfItem(LPCITEMIDLIST item, std::string& path) {
    if (!item) return false;
    // Where the shell has the call that takes a buffer's size, a path longer
    // than MAX_PATH comes back whole; the older call takes MAX_PATH only.
    using PathFromListEx = BOOL(WINAPI*)(LPCITEMIDLIST, PWSTR, DWORD, int);
    // Looked up on the first call only; the result, null included, is kept for later ones.
    static const PathFromListEx pathFromListEx = [] {
        HMODULE shell = GetModuleHandleW(L"shell32.dll");
        return shell ? reinterpret_cast<PathFromListEx>(
                           reinterpret_cast<void (*)()>(GetProcAddress(shell, "SHGetPathFromIDListEx")))
                     : nullptr;
    }();
    // The size has to suit the call made next: 32768 characters for the newer one, MAX_PATH (260)
    // for the older, which is told no size.
    std::wstring buf(pathFromListEx ? 32768 : MAX_PATH, L'\0');
    const BOOL got = pathFromListEx ? pathFromListEx(item, &buf[0], static_cast<DWORD>(buf.size()), 0)
                                    : SHGetPathFromIDListW(item, &buf[0]);
    if (!got || buf[0] == L'\0') return false;
    path = Utf8FromWide(buf.c_str());
    return true;
}

bool FolderPicker::Browse(const std::wstring& instruction, const std::string& initialFolder) {
    // An empty argument keeps the folder of an earlier call, so the same picker opens there again.
    if (!initialFolder.empty()) initialFolder_ = initialFolder;
    BROWSEINFOW info = {};
    info.hwndOwner = owner_;
    info.lpszTitle = instruction.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = Callback;
    // The dialog is modal, so this object outlives every callback that uses the pointer.
    info.lParam = reinterpret_cast<LPARAM>(this);
    ItemList chosen;
    chosen.p = SHBrowseForFolderW(&info);
    if (!chosen.p) return false;
    return FolderPathOfItem(chosen.p, selectedPath);
}

int CALLBACK FolderPicker::Callback(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    FolderPicker* self = reinterpret_cast<FolderPicker*>(data);
    if (message == BFFM_INITIALIZED && self && !self->initialFolder_.empty()) {
        const std::wstring folder = WideFromUtf8(self->initialFolder_);
        // TRUE says that the parameter is a path text, not an item list. The text need only last
        // until SendMessageW returns.
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    }
    return 0;
}

bool FolderBrowser::Browse() {
    // Both lists are declared ahead of the dialog call because it uses them until it closes.
    ItemList root, initial;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &root.p))) return false;
    if (!initial_.empty()) {
        IShellFolder* desktop = nullptr;
        if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
            std::wstring path = WideFromUtf8(initial_);
            // A path that cannot be converted, has 260 characters or more, or fails to parse
            // leaves the list null; the dialog then opens without a preselected folder.
            if (!path.empty() && path.size() < MAX_PATH &&
                FAILED(desktop->ParseDisplayName(nullptr, nullptr, &path[0], nullptr, &initial.p, nullptr)))
                initial.p = nullptr;
            desktop->Release();
        }
    }
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner_;
    info.pidlRoot = root.p;
    info.pszDisplayName = display;
    info.lpszTitle = title_.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = Callback;
    info.lParam = reinterpret_cast<LPARAM>(initial.p);
    ItemList chosen;
    chosen.p = SHBrowseForFolderW(&info);
    return chosen.p && FolderPathOfItem(chosen.p, result);
}

int CALLBACK FolderBrowser::Callback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        SetWindowTextW(hwnd, UiTextW(UiText::BrowseForFolder).c_str());
        // FALSE marks the data as an item list, here the one parsed in Browse; null means there is
        // nothing to select.
        if (data) SendMessageW(hwnd, BFFM_SETSELECTIONW, FALSE, data);
    } else if (message == BFFM_SELCHANGED) {
        // Only this message's parameter is an item; the others carry texts
        // or interfaces.
        wchar_t buf[MAX_PATH] = {};
        if (lParam && SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), buf))
            SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(buf));
    }
    return 0;
}
