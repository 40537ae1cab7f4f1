#pragma once
// The start-up shortcut writer: the properties of one shell shortcut, and an
// object that fills the shell's link object from them and saves it as a .lnk
// file. COM must already be initialised on the calling thread.

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>

// Owns one COM interface pointer and releases it once.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the slot to a function that returns an interface through it.
    void** put() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

// A shell item identifier list, allocated with and freed by the shell's
// allocator. Copies are deep, so that each owner frees only its own list.
class ShellItemList {
public:
    ShellItemList() = default;
    ~ShellItemList();
    ShellItemList(const ShellItemList& other);
    ShellItemList& operator=(const ShellItemList& other);

    // Takes ownership of a list the shell allocated.
    void adopt(LPITEMIDLIST list);
    LPCITEMIDLIST get() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }

private:
    void free();
    LPITEMIDLIST list_ = nullptr;
};

class ShellLinkProperties {
public:
    std::string targetPath;
    ShellItemList itemList;  // used instead of the target path when set
    std::string arguments;
    std::string description;
    WORD hotkey = 0;
    std::string iconPath;
    int iconIndex = 0;
    int showCommand = SW_SHOW;
    std::string workingFolder;
};

class ShellLink : public ShellLinkProperties {
public:
    // How the shell's link object is made; the tests count and fail it.
    using CreateInstance = HRESULT(STDAPICALLTYPE*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);

    // Paths and texts are UTF-8.
    explicit ShellLink(CreateInstance create = CoCreateInstance);
    ShellLink(const ShellLink&) = delete;
    ShellLink& operator=(const ShellLink&) = delete;

    // Makes the link object on the first call. True only when both the link
    // and its file interface exist: without the second, nothing can be saved.
    bool Create();
    bool SetProperties(const ShellLinkProperties& properties);
    // Writes the shortcut to linkPath, replacing a file that is there. A path
    // that is not valid UTF-8 fails rather than saving under a name with a
    // replacement character in it.
    bool SaveLink(const std::string& linkPath);

private:
    CreateInstance create_;
    // A derived object's members go before its base: the interfaces are
    // released before the properties are freed.
    ComPtr<IShellLinkW> link_;
    ComPtr<IPersistFile> file_;
    bool creationTried_ = false;
};

// The path of a shortcut file for the system: false for an empty path and
// for one that is not valid UTF-8; a long path in the system's long form.
bool LinkPathToWide(const std::string& path, std::wstring& wide);

// The user's start-up folder, created if missing, without a trailing
// backslash.
bool StartupFolder(std::string& folder);
// The start-up folder + "\corvel.lnk": where the start-up shortcut lives.
bool StartupShortcutPath(std::string& path);
// The shortcut that starts the program: programFolder + "corvel.exe", started in
// programFolder. programFolder ends in a backslash.
ShellLinkProperties StartupShortcutProperties(const std::string& programFolder);
