/*
 * Keeps integers and strings as values of a single registry key, which is opened in the
 * constructor and held until destruction. If opening fails the handle stays null, and from then on
 * reads return the caller's default and writes return false. Reads also fall back to the default
 * when a value is missing or has another type.
 */
#include "win32/settings/RegistryProfileStore.h"

#include <cstring>
#include <vector>

RegistryProfileStore::RegistryProfileStore(HKEY root, const std::string& subKey) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) == ERROR_SUCCESS)
        key_ = key;
}

RegistryProfileStore::~RegistryProfileStore() {
    if (key_) RegCloseKey(key_);
}

int RegistryProfileStore::GetInt(const std::string& key, int def) {
    if (!key_) return def;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key_, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return def;
    // The bits are kept both ways: WriteInt stores -1 as 0xFFFFFFFF and it comes back as -1.
    return static_cast<int>(value);
}

std::string RegistryProfileStore::GetString(const std::string& key, const std::string& def) {
    if (!key_) return def;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key_, key.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return def;
    // The value may change between the two calls; ask again until it fits.
    std::vector<char> buf;
    LONG status;
    do {
        // After ERROR_MORE_DATA, size holds the length now needed, so the next round allocates
        // enough. The extra zero byte leaves room for a value stored without a terminator: "abc"
        // in 3 bytes gets a buffer of 4.
        buf.assign(size + 1, '\0');
        size = static_cast<DWORD>(buf.size());
        status = RegQueryValueExA(key_, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return def;
    return std::string(buf.data(), strnlen(buf.data(), size < buf.size() ? size : buf.size()));
}

bool RegistryProfileStore::WriteInt(const std::string& key, int value) {
    if (!key_) return false;
    DWORD v = static_cast<DWORD>(value);
    return RegSetValueExA(key_, key.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) ==
           ERROR_SUCCESS;
}

bool RegistryProfileStore::WriteString(const std::string& key, const char* value) {
    if (!key_) return false;
    if (!value) {
        LONG status = RegDeleteValueA(key_, key.c_str());
        // Removing a value that does not exist counts as success, since the result is the same.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    return RegSetValueExA(key_, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}
