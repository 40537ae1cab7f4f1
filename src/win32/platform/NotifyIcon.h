#pragma once
// The icon in the notification area: one record of the shell's icon data
// that remembers what the icon shows, so that it can be put back after the
// shell restarted.

#include <windows.h>
#include <shellapi.h>

#include <string>

class NotifyIcon {
public:
    NotifyIcon();
    ~NotifyIcon();
    NotifyIcon(const NotifyIcon&) = delete;
    NotifyIcon& operator=(const NotifyIcon&) = delete;

    // Takes the owner, identifier, callback message, icon and tooltip; an
    // icon that is shown is removed first.
    void Set(HWND window, UINT id, UINT message, HICON icon, const std::wstring& tip);
    bool Add();
    bool Modify();
    bool Delete();
    // The previous icon is returned; with update the shown icon changes.
    HICON SetIcon(HICON icon, bool update);
    void SetTip(const std::wstring& tip, bool update);
    // Adds the icon again as it was; used when the shell has restarted and
    // forgotten it.
    bool Restore();

    bool added() const { return added_; }

private:
    NOTIFYICONDATAW data_;
    bool added_ = false;
};
