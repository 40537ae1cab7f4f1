#include "win32/settings/RegistryProfileStore.h"

#include <cwchar>
#include <vector>

#include "win32/platform/Win32Text.h"

RegistryProfileStore::RegistryProfileStore(HKEY root, const std::string& subKey) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, WideFromUtf8(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) == ERROR_SUCCESS)
        key_ = key;
}

RegistryProfileStore::~RegistryProfileStore() {
    if (key_) RegCloseKey(key_);
}

int RegistryProfileStore::GetInt(const std::string& key, int def) {
    if (!key_) return def;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExW(key_, WideFromUtf8(key).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return def;
    return static_cast<int>(value);
}

std::string RegistryProfileStore::GetString(const std::string& key, const std::string& def) {
    if (!key_) return def;
    const std::wstring name = WideFromUtf8(key);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return def;
    // The value may change between the two calls; ask again until it fits.
    // The size is in bytes, and a value need not end in a zero.
    std::vector<wchar_t> buf;
    LONG status;
    do {
        buf.assign(size / sizeof(wchar_t) + 2, L'\0');
        size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return def;
    const std::size_t units = size / sizeof(wchar_t) < buf.size() ? size / sizeof(wchar_t) : buf.size();
    return Utf8FromWide(std::wstring(buf.data(), wcsnlen(buf.data(), units)));
}

bool RegistryProfileStore::WriteInt(const std::string& key, int value) {
    if (!key_) return false;
    DWORD v = static_cast<DWORD>(value);
    return RegSetValueExW(key_, WideFromUtf8(key).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                          sizeof v) == ERROR_SUCCESS;
}

bool RegistryProfileStore::WriteString(const std::string& key, const char* value) {
    if (!key_) return false;
    const std::wstring name = WideFromUtf8(key);
    if (!value) {
        LONG status = RegDeleteValueW(key_, name.c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring text = WideFromUtf8(value);
    return RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
