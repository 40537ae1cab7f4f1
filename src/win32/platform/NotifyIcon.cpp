#include "win32/platform/NotifyIcon.h"

#include <cwchar>

namespace {

void copyTip(NOTIFYICONDATAW& data, const std::wstring& tip) {
    const std::size_t room = sizeof data.szTip / sizeof data.szTip[0] - 1;
    std::size_t n = tip.size() < room ? tip.size() : room;
    // A cut between the halves of a surrogate pair would leave half a
    // character.
    if (n < tip.size() && n > 0 && tip[n - 1] >= 0xD800 && tip[n - 1] <= 0xDBFF) --n;
    wmemcpy(data.szTip, tip.data(), n);
    data.szTip[n] = L'\0';
}

}  // namespace

NotifyIcon::NotifyIcon() {
    data_ = NOTIFYICONDATAW{};
    // The layout every system from Windows 2000 on reads; the size comes
    // from the structure, so it is right for either pointer size.
    data_.cbSize = NOTIFYICONDATAW_V2_SIZE;
}

NotifyIcon::~NotifyIcon() {
    if (added_) Delete();
}

void NotifyIcon::Set(HWND window, UINT id, UINT message, HICON icon, const std::wstring& tip) {
    if (added_) Delete();
    data_.hWnd = window;
    data_.uID = id;
    data_.uCallbackMessage = message;
    data_.hIcon = icon;
    data_.uFlags = (message ? NIF_MESSAGE : 0) | (icon ? NIF_ICON : 0) | NIF_TIP;
    copyTip(data_, tip);
}

bool NotifyIcon::Add() {
    if (added_) return Modify();
    if (!Shell_NotifyIconW(NIM_ADD, &data_)) return false;
    added_ = true;
    return true;
}

bool NotifyIcon::Modify() {
    if (!added_) return Add();
    return Shell_NotifyIconW(NIM_MODIFY, &data_) != FALSE;
}

bool NotifyIcon::Delete() {
    if (!Shell_NotifyIconW(NIM_DELETE, &data_)) return false;
    added_ = false;
    return true;
}

HICON NotifyIcon::SetIcon(HICON icon, bool update) {
    HICON previous = data_.hIcon;
    data_.uFlags |= NIF_ICON;
    data_.hIcon = icon;
    if (update) Modify();
    return previous;
}

void NotifyIcon::SetTip(const std::wstring& tip, bool update) {
    data_.uFlags |= NIF_TIP;
    copyTip(data_, tip);
    if (update) Modify();
}

bool NotifyIcon::Restore() {
    // The new shell knows nothing of the icon, so it is added, not modified.
    added_ = false;
    return Add();
}
