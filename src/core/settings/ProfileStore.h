#pragma once
// A small key/value store with a current group, through which the settings
// are read and written.

#include <string>

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    void setGroup(const std::string& group) { group_ = group; }
    const std::string& group() const { return group_; }

    virtual int GetInt(const std::string& key, int def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    // False when the value was not stored; the INI store refuses a value
    // with a line break in it, which would make lines of its own in the file.
    virtual bool WriteInt(const std::string& key, int value) = 0;
    // A null value removes the key.
    virtual bool WriteString(const std::string& key, const char* value) = 0;
    bool WriteString(const std::string& key, const std::string& value) {
        return WriteString(key, value.c_str());
    }

protected:
    explicit ProfileStore(std::string group = std::string()) : group_(std::move(group)) {}

private:
    std::string group_;
};
