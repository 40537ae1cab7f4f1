#include "win32/services/ShellLink.h"

#include <cstring>

#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Text.h"

namespace {

// A list the shell may have allocated goes back to the shell's allocator,
// never to the runtime's free.
bool shellAllocator(ComPtr<IMalloc>& allocator) {
    return SUCCEEDED(SHGetMalloc(reinterpret_cast<IMalloc**>(allocator.put()))) && allocator;
}

// Bytes of a list, its terminating zero-length item included.
std::size_t listSize(LPCITEMIDLIST list) {
    // Each item starts with a 16-bit size that counts its own two bytes, so adding it steps to the
    // next item. Items of 20 and 12 bytes give 20 + 12 + 2 = 34. The size is copied out because an
    // item may start at an odd address.
    std::size_t size = 0;
    const BYTE* at = reinterpret_cast<const BYTE*>(list);
    for (;;) {
        USHORT cb;
        std::memcpy(&cb, at + size, sizeof cb);
        if (cb == 0) return size + sizeof cb;
        size += cb;
    }
}

}  // namespace

ShellItemList::~ShellItemList() { free(); }

ShellItemList::ShellItemList(const ShellItemList& other) { *this = other; }

ShellItemList& ShellItemList::operator=(const ShellItemList& other) {
    if (this == &other) return *this;
    // The old list goes first, so a failed allocation leaves this object empty, not holding the
    // previous list. SetProperties relies on that to notice a lost copy.
    free();
    ComPtr<IMalloc> allocator;
    if (!other.list_ || !shellAllocator(allocator)) return *this;
    const std::size_t size = listSize(other.list_);
    if (void* copy = allocator->Alloc(size)) {
        std::memcpy(copy, other.list_, size);
        list_ = static_cast<LPITEMIDLIST>(copy);
    }
    return *this;
}

void ShellItemList::adopt(LPITEMIDLIST list) {
    free();
    // The list held before is already freed here, so the argument must not be that same list.
    list_ = list;
}

void ShellItemList::free() {
    ComPtr<IMalloc> allocator;
    if (list_ && shellAllocator(allocator)) allocator->Free(list_);
    list_ = nullptr;
}

ShellLink::ShellLink(CreateInstance create) : create_(create) {}

bool ShellLink::Create() {
    if (creationTried_) return link_ && file_;
    creationTried_ = true;
    if (FAILED(create_(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link_.put()))) {
        link_.reset();
        return false;
    }
    if (FAILED(link_->QueryInterface(IID_IPersistFile, file_.put()))) {
        file_.reset();
        return false;
    }
    return true;
}

bool ShellLink::SetProperties(const ShellLinkProperties& properties) {
    if (!Create()) return false;
    static_cast<ShellLinkProperties&>(*this) = properties;
    // Without its copy of the item list the shortcut would quietly point at
    // the target path instead.
    return static_cast<bool>(itemList) == static_cast<bool>(properties.itemList);
}

bool ShellLink::SaveLink(const std::string& linkPath) {
    if (!Create()) return false;
    std::wstring widePath;
    if (!LinkPathToWide(linkPath, widePath)) return false;

    // The setters only store values in the link object, so their results are
    // not examined: the save below is what decides whether a shortcut exists.
    if (itemList)
        link_->SetIDList(itemList.get());
    else
        link_->SetPath(WideFromUtf8(targetPath).c_str());
    link_->SetWorkingDirectory(WideFromUtf8(workingFolder).c_str());
    link_->SetIconLocation(WideFromUtf8(iconPath).c_str(), iconIndex);
    link_->SetDescription(WideFromUtf8(description).c_str());
    link_->SetArguments(WideFromUtf8(arguments).c_str());
    link_->SetHotkey(hotkey);
    link_->SetShowCmd(showCommand);
    return SUCCEEDED(file_->Save(widePath.c_str(), TRUE));
}

bool LinkPathToWide(const std::string& path, std::wstring& wide) {
    if (!WideFromUtf8Exactly(path, wide)) return false;
    wide = LongPathForm(wide);
    return true;
}

namespace {

// The start-up folder through the known-folder call, where the shell has it
// (it is looked up, as older shells lack it): it has no MAX_PATH limit.
bool knownStartupFolder(std::wstring& folder) {
    using KnownFolderPath = HRESULT(WINAPI*)(REFGUID, DWORD, HANDLE, PWSTR*);
    static const KnownFolderPath knownFolderPath = [] {
        HMODULE shell = GetModuleHandleW(L"shell32.dll");
        return shell ? reinterpret_cast<KnownFolderPath>(
                           reinterpret_cast<void (*)()>(GetProcAddress(shell, "SHGetKnownFolderPath")))
                     : nullptr;
    }();
    if (!knownFolderPath) return false;
    // FOLDERID_Startup, spelt here so that no import library need carry it.
    static const GUID kStartup = {0xB97D20BB, 0xF46A, 0x4C97, {0xBA, 0x10, 0x5E, 0x36, 0x08, 0x43, 0x08, 0x54}};
    const DWORD kCreate = 0x00008000;  // KF_FLAG_CREATE
    PWSTR found = nullptr;
    const HRESULT hr = knownFolderPath(kStartup, kCreate, nullptr, &found);
    if (SUCCEEDED(hr) && found) folder = found;
    CoTaskMemFree(found);
    return SUCCEEDED(hr) && !folder.empty();
}

}  // namespace

bool StartupFolder(std::string& folder) {
    std::wstring wide;
    if (!knownStartupFolder(wide)) {
        wchar_t buffer[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_STARTUP, TRUE)) return false;
        wide = buffer;
    }
    folder = Utf8FromWide(wide);
    return !folder.empty();
}

bool StartupShortcutPath(std::string& path) {
    std::string folder;
    if (!StartupFolder(folder)) return false;
    path = folder + "\\corvel.lnk";
    return true;
}

ShellLinkProperties StartupShortcutProperties(const std::string& programFolder) {
    ShellLinkProperties properties;
    properties.targetPath = programFolder + "corvel.exe";
    properties.workingFolder = programFolder;
    return properties;
}
