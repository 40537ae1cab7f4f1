#include "core/settings/SettingsFile.h"

#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/settings/IniProfileStore.h"
#include "core/settings/Session.h"
#include "core/settings/SettingsTable.h"
#include "core/text/StoredText.h"
#include "core/text/Utf8Text.h"

void ReadSettings(ProfileStore& store, AppSettings& settings, Session& session, const Ports& ports) {
    StoredSession stored;
    for (const SettingRow& row : SettingsTable()) {
        store.setGroup(row.group);
        switch (row.kind) {
            case SettingRow::Kind::Integer: {
                int value = store.GetInt(row.key, row.defaultValue);
                if (row.replacesOutOfRange && (value < row.min || value > row.max)) value = row.replacement;
                row.set(settings, value);
                break;
            }
            case SettingRow::Kind::Text: settings.*row.text = store.GetString(row.key, row.defaultText); break;
            case SettingRow::Kind::Stored: stored.*row.stored = store.GetInt(row.key, row.defaultValue); break;
            case SettingRow::Kind::Custom: row.read(store, settings); break;
        }
    }
    if (settings.wallpaperFolder == "Empty") settings.wallpaperFolder = ports.desktop->tempFolder();

    session.paused = stored.paused;
    if (settings.pauseAtStartup == 1) session.paused = 0;
    else if (settings.pauseAtStartup == 2) session.paused = 1;

    session.startOrder(static_cast<OrderKind>(stored.orderKind), stored.orderIndex);
    session.rebuildWallpaperList(settings.wallpaperSources, *ports.fileSystem);
}

void WriteSettings(ProfileStore& store, const AppSettings& settings, const Session& session) {
    StoredSession stored;
    stored.orderIndex = session.order ? session.order->index : -1;
    stored.orderKind = static_cast<int>(session.order ? session.order->order().kind() : OrderKind::Ascending);
    stored.paused = session.paused;
    for (const SettingRow& row : SettingsTable()) {
        store.setGroup(row.group);
        switch (row.kind) {
            case SettingRow::Kind::Integer: store.WriteInt(row.key, row.get(settings)); break;
            case SettingRow::Kind::Text: store.WriteString(row.key, settings.*row.text); break;
            case SettingRow::Kind::Stored: store.WriteInt(row.key, stored.*row.stored); break;
            case SettingRow::Kind::Custom: row.write(store, settings); break;
        }
    }
}

bool ReadSettingsFile(const std::string& path, AppSettings& settings, Session& session, const Ports& ports) {
    // The bans that go with these settings, read before the list is scanned
    // so that the first change already passes over them. A ban file that
    // cannot be read bans nothing; the settings are read as ever.
    session.readBans(path, *ports.fileSystem);
    IniProfileStore store(*ports.fileSystem, path, "");
    ReadSettings(store, settings, session, ports);
    return store.loaded();
}

bool WriteSettingsFile(const std::string& path, const AppSettings& settings, const Session& session, FileSystem& fs) {
    IniProfileStore store(fs, path, "", IniProfileStore::Start::Empty);
    WriteSettings(store, settings, session);
    return store.commit();
}

bool MayAdoptSettingsFile(const std::string& path, FileSystem& fs) {
    std::string bytes;
    if (!fs.readFile(path, bytes)) return true;
    // Read as the settings would be read, so that the byte-order mark of a
    // UTF-8 file neither hides its first group nor makes an empty file look
    // like some other document.
    const std::string text = stored_text::Utf8FromFile(bytes);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    static const char* const kGroups[] = {"software", "filepath", "filepathsubfolders", "hotkey", "invalid soft", "timechange", "app"};
    // Group names are compared as the profile functions compare them,
    // without regard to the case of ASCII letters.
    for (const std::string& name : IniDocument::parse(text).groupNames()) {
        const std::string folded = utf8_text::asciiLower(name);
        for (const char* g : kGroups)
            if (folded == g) return true;
        // The timed changes are numbered groups: Clock0, Clock1 and so on.
        if (folded.size() > 5 && folded.compare(0, 5, "clock") == 0 &&
            folded.find_first_not_of("0123456789", 5) == std::string::npos)
            return true;
    }
    return false;
}
