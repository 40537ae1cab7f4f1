#pragma once
// An open registry key, closed on every path out.

#include <windows.h>

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens subKey of parent for reading; false when it cannot be opened.
    bool openForReading(HKEY parent, const wchar_t* subKey) {
        close();
        HKEY key = nullptr;
        if (RegOpenKeyExW(parent, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        key_ = key;
        return true;
    }

    HKEY get() const { return key_; }

    void close() {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};
