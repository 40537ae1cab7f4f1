/*
 * Fills the shell's link object from a set of shortcut properties and saves it as a file. SaveLink
 * works from the properties held at that moment, set directly or through SetProperties, and both
 * methods call Create first, so callers need not. The item list goes through the shell's allocator
 * on every copy and release, which lets property sets be copied freely. The free functions at the
 * end supply the path and properties of the start-up shortcut.
 */
#include "win32/services/ShellLink.h"

#include <cstring>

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

ShellLink::ShellLink(CreateInstance create, UINT codePage) : create_(create), codePage_(codePage) {}

bool ShellLink::Create() {
    if (creationTried_) return link_ && file_;
    // Set before the attempt, so a failure is final: later calls return false without asking COM
    // again.
    creationTried_ = true;
    if (FAILED(create_(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link_.put()))) {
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
    if (!LinkPathToWide(linkPath, codePage_, widePath)) return false;

    // The setters only store values in the link object, so their results are
    // not examined: the save below is what decides whether a shortcut exists.
    if (itemList)
        link_->SetIDList(itemList.get());
    else
        link_->SetPath(targetPath.c_str());
    link_->SetWorkingDirectory(workingFolder.c_str());
    link_->SetIconLocation(iconPath.c_str(), iconIndex);
    link_->SetDescription(description.c_str());
    link_->SetArguments(arguments.c_str());
    link_->SetHotkey(hotkey);
    link_->SetShowCmd(showCommand);
    return SUCCEEDED(file_->Save(widePath.c_str(), TRUE));
}

bool LinkPathToWide(const std::string& path, UINT codePage, std::wstring& wide) {
    wide.clear();
    if (path.empty()) return false;
    const int length = static_cast<int>(path.size());
    // With an explicit length the count excludes a terminating zero, so 259 characters pass and
    // 260, which is MAX_PATH, fail.
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (n <= 0 || n >= MAX_PATH) return false;
    wide.assign(static_cast<std::size_t>(n), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, path.data(), length, &wide[0], n) != n) {
        wide.clear();
        return false;
    }
    return true;
}

bool StartupFolder(std::string& folder) {
    char buffer[MAX_PATH] = {};
    // TRUE has the shell create the folder when it is missing.
    if (!SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_STARTUP, TRUE)) return false;
    folder = buffer;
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
