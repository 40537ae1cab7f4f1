#include "core/settings/IniProfileStore.h"

#include "core/ports/FileSystem.h"
#include "core/text/StoredText.h"

IniProfileStore::IniProfileStore(FileSystem& fs, std::string path, std::string group, Start start)
    : ProfileStore(std::move(group)), fs_(fs), path_(std::move(path)) {
    if (start == Start::Empty) return;
    std::string bytes;
    if (fs_.readFile(path_, bytes))
        doc_ = IniDocument::parse(stored_text::Utf8FromFile(bytes));
    else
        loaded_ = false;
}

int IniProfileStore::GetInt(const std::string& key, int def) { return doc_.getInt(group(), key, def); }

std::string IniProfileStore::GetString(const std::string& key, const std::string& def) {
    std::string value;
    // A key written as "key=" gives an empty string, not def; GetInt gives def for it.
    return doc_.getString(group(), key, value) ? value : def;
}

bool IniProfileStore::WriteInt(const std::string& key, int value) {
    return doc_.setString(group(), key, std::to_string(value));
}

bool IniProfileStore::WriteString(const std::string& key, const char* value) {
    if (value) return doc_.setString(group(), key, value);
    doc_.removeKey(group(), key);
    return true;
}

// The document holds UTF-8, whatever the file held when it was read: a file
// of the legacy code page is written back whole as UTF-8, every line of it,
// and one that began with a byte-order mark is written without it.
bool IniProfileStore::commit() { return fs_.replaceFile(path_, doc_.serialize()); }
