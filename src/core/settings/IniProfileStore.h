#pragma once
// ProfileStore over an INI file.
//
// The file is read as UTF-8, or in the legacy code page when it is not UTF-8
// (stored_text::Utf8FromFile), and written as UTF-8 without a byte-order
// mark; a file of ASCII text is written with the same bytes either way.
//
// The file is read once when the store is made and written once by commit():
// the Windows private-profile functions reopen the file on every call, which
// makes a settings file with thousands of sources slow to read and write.

#include <string>

#include "core/settings/IniDocument.h"
#include "core/settings/ProfileStore.h"

class FileSystem;

class IniProfileStore : public ProfileStore {
public:
    enum class Start { FromFile, Empty };

    // With Start::Empty the store ignores what the file holds now, so that
    // commit() writes exactly the keys written through the store: the file is
    // rewritten in full.
    IniProfileStore(FileSystem& fs, std::string path, std::string group, Start start = Start::FromFile);

    int GetInt(const std::string& key, int def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool WriteInt(const std::string& key, int value) override;
    bool WriteString(const std::string& key, const char* value) override;
    using ProfileStore::WriteString;

    // Puts the written file in place of the old one in one step. False when
    // it could not be written; the old file is then left as it was.
    bool commit();

    // False when the file was missing or could not be read.
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

private:
    FileSystem& fs_;
    std::string path_;
    IniDocument doc_;
    bool loaded_ = true;
};
