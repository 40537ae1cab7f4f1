#pragma once
// ProfileStore over one registry key. The group name is not used.

#include <windows.h>

#include "core/settings/ProfileStore.h"

class RegistryProfileStore : public ProfileStore {
public:
    // Opens root\subKey with all access, creating it (non-volatile) when it
    // does not exist. Every operation fails when the key could not be opened.
    RegistryProfileStore(HKEY root, const std::string& subKey);
    ~RegistryProfileStore() override;
    RegistryProfileStore(const RegistryProfileStore&) = delete;
    RegistryProfileStore& operator=(const RegistryProfileStore&) = delete;

    bool isOpen() const { return key_ != nullptr; }

    int GetInt(const std::string& key, int def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool WriteInt(const std::string& key, int value) override;
    // A REG_SZ value; a null value removes it.
    bool WriteString(const std::string& key, const char* value) override;
    using ProfileStore::WriteString;

private:
    HKEY key_ = nullptr;
};
