#include "core/settings/SettingsTable.h"

#include <cstdio>
#include <type_traits>

#include "core/settings/ProfileStore.h"

namespace {

using S = AppSettings;

// A value a list reader can tell from every real entry.
const char kNoString[] = "There is no string";

// A size read from a damaged file must not make the reader build millions of
// entries; a day has only 1440 distinct minutes to change at.
constexpr int kMaxTimedChanges = 10000;

std::string numbered(const char* format, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// The accessors of a member of any type stored as a number: an enum class
// holds whatever number the file gave, and a bool is true for any number but 0.
template <typename T, T S::*member>
int getNumber(const S& s) {
    return static_cast<int>(s.*member);
}

template <typename T, T S::*member>
void setNumber(S& s, int value) {
    if constexpr (std::is_same_v<T, bool>) s.*member = value != 0;
    else s.*member = static_cast<T>(value);
}

template <typename T, T S::*member>
SettingRow Number(const char* key, int defaultValue) {
    SettingRow row;
    row.group = "app";
    row.key = key;
    row.get = &getNumber<T, member>;
    row.set = &setNumber<T, member>;
    row.defaultValue = defaultValue;
    if constexpr (std::is_same_v<T, int>) row.integer = member;
    if constexpr (std::is_same_v<T, bool>) {
        row.flag = true;
        row.min = 0;
        row.max = 1;
    }
    return row;
}

template <int S::*member>
SettingRow Integer(const char* key, int defaultValue) {
    return Number<int, member>(key, defaultValue);
}

// A range that binds the settings pages only; the file may hold other values.
SettingRow Ranged(SettingRow row, int min, int max) {
    row.min = min;
    row.max = max;
    return row;
}

SettingRow Clamped(SettingRow row, int min, int max, int replacement) {
    row = Ranged(row, min, max);
    row.replacesOutOfRange = true;
    row.replacement = replacement;
    return row;
}

SettingRow Text(const char* key, std::string S::*member, const char* defaultText) {
    SettingRow row;
    row.kind = SettingRow::Kind::Text;
    row.group = "app";
    row.key = key;
    row.text = member;
    row.defaultText = defaultText;
    return row;
}

SettingRow Custom(const char* group, const char* key, void (*read)(ProfileStore&, S&),
                  void (*write)(ProfileStore&, const S&)) {
    SettingRow row;
    row.kind = SettingRow::Kind::Custom;
    row.group = group;
    row.key = key;
    row.read = read;
    row.write = write;
    return row;
}

// A list is one group of keys 0, 1, 2 and so on; reading stops at the first
// missing number and adds to what the list holds.
void readList(ProfileStore& store, const char* group, std::vector<std::string>& list) {
    store.setGroup(group);
    for (int n = 0;; ++n) {
        std::string value = store.GetString(numbered("%d", n), kNoString);
        if (value == kNoString) break;
        list.push_back(std::move(value));
    }
}

// An entry the store refuses is left out and the next one takes its number:
// the reader stops at the first missing number, so a gap would lose every
// entry after it.
void writeList(ProfileStore& store, const char* group, const std::vector<std::string>& list) {
    store.setGroup(group);
    int n = 0;
    for (const std::string& item : list)
        if (store.WriteString(numbered("%d", n), item)) ++n;
}

template <std::vector<std::string> S::*list, const char* group>
SettingRow List() {
    return Custom(
        group, "0", [](ProfileStore& store, S& s) { readList(store, group, s.*list); },
        [](ProfileStore& store, const S& s) { writeList(store, group, s.*list); });
}

constexpr char kFilePath[] = "FilePath";
constexpr char kInvalidSoft[] = "Invalid soft";

// The version of the file's layout; written, never read.
SettingRow Version() {
    return Custom(
        "Software", "version", [](ProfileStore&, S&) {},
        [](ProfileStore& store, const S&) {
            store.setGroup("Software");
            store.WriteInt("version", 195);
        });
}

// A missing key keeps the hotkey the settings held before.
SettingRow HotKeys() {
    return Custom(
        "HotKey", "LOWORD0",
        [](ProfileStore& store, S& s) {
            store.setGroup("HotKey");
            for (int slot = 0; slot < kHotKeyCount; ++slot) {
                HotKeyBinding& b = s.hotKeys[static_cast<std::size_t>(slot)];
                b.key = static_cast<std::uint16_t>(store.GetInt(numbered("LOWORD%d", slot), b.key));
                b.modifiers = static_cast<std::uint16_t>(store.GetInt(numbered("HIWORD%d", slot), b.modifiers));
            }
        },
        [](ProfileStore& store, const S& s) {
            store.setGroup("HotKey");
            for (int slot = 0; slot < kHotKeyCount; ++slot) {
                const HotKeyBinding& b = s.hotKeys[static_cast<std::size_t>(slot)];
                store.WriteInt(numbered("LOWORD%d", slot), b.key);
                store.WriteInt(numbered("HIWORD%d", slot), b.modifiers);
            }
        });
}

// The count in group TimeChange, then one group Clock0, Clock1 … per entry.
SettingRow TimedChanges() {
    return Custom(
        "TimeChange", "size",
        [](ProfileStore& store, S& s) {
            store.setGroup("TimeChange");
            int count = store.GetInt("size", -1);
            if (count > kMaxTimedChanges) count = kMaxTimedChanges;
            for (int i = 0; i < count; ++i) {
                store.setGroup(numbered("Clock%d", i));
                s.timedChanges.emplace_back(store);
            }
        },
        [](ProfileStore& store, const S& s) {
            store.setGroup("TimeChange");
            store.WriteInt("size", static_cast<int>(s.timedChanges.size()));
            for (std::size_t i = 0; i < s.timedChanges.size(); ++i) {
                store.setGroup(numbered("Clock%d", static_cast<int>(i)));
                s.timedChanges[i].Write(store);
            }
        });
}

SettingRow Stored(const char* key, int StoredSession::*member, int defaultValue) {
    SettingRow row;
    row.kind = SettingRow::Kind::Stored;
    row.group = "app";
    row.key = key;
    row.stored = member;
    row.defaultValue = defaultValue;
    return row;
}

std::vector<SettingRow> makeTable() {
    std::vector<SettingRow> rows = {
        Version(),
        List<&S::sourceFolders, kFilePath>(),
        HotKeys(),
        List<&S::excludedPrograms, kInvalidSoft>(),
        TimedChanges(),
    };
#define CORVELLA_ROW_NUMBER(member, key, defaultValue) rows.push_back(Integer<&S::member>(key, defaultValue));
#define CORVELLA_ROW_RANGED(member, key, defaultValue, min, max) \
    rows.push_back(Ranged(Integer<&S::member>(key, defaultValue), min, max));
#define CORVELLA_ROW_CLAMPED(member, key, defaultValue, min, max, replacement) \
    rows.push_back(Clamped(Integer<&S::member>(key, defaultValue), min, max, replacement));
#define CORVELLA_ROW_ENUM(member, key, Type, defaultValue, last)                                  \
    rows.push_back(Ranged(Number<Type, &S::member>(key, static_cast<int>(Type::defaultValue)), 0, \
                          static_cast<int>(Type::last)));
#define CORVELLA_ROW_ENUM_CLAMPED(member, key, Type, defaultValue, last)                           \
    rows.push_back(Clamped(Number<Type, &S::member>(key, static_cast<int>(Type::defaultValue)), 0, \
                           static_cast<int>(Type::last), static_cast<int>(Type::defaultValue)));
#define CORVELLA_ROW_FLAG(member, key, defaultValue) \
    rows.push_back(Number<bool, &S::member>(key, (defaultValue) ? 1 : 0));
#define CORVELLA_ROW_TEXT(member, key, defaultText) rows.push_back(Text(key, &S::member, defaultText));
#define CORVELLA_ROW_STORED(member, key, defaultValue) \
    rows.push_back(Stored(key, &StoredSession::member, defaultValue));
    CORVELLA_APP_SETTINGS(CORVELLA_ROW_NUMBER, CORVELLA_ROW_RANGED, CORVELLA_ROW_CLAMPED, CORVELLA_ROW_TEXT,
                          CORVELLA_ROW_STORED, CORVELLA_ROW_ENUM, CORVELLA_ROW_ENUM_CLAMPED, CORVELLA_ROW_FLAG)
#undef CORVELLA_ROW_NUMBER
#undef CORVELLA_ROW_RANGED
#undef CORVELLA_ROW_CLAMPED
#undef CORVELLA_ROW_ENUM
#undef CORVELLA_ROW_ENUM_CLAMPED
#undef CORVELLA_ROW_FLAG
#undef CORVELLA_ROW_TEXT
#undef CORVELLA_ROW_STORED
    return rows;
}

}  // namespace

const std::vector<SettingRow>& SettingsTable() {
    static const std::vector<SettingRow> table = makeTable();
    return table;
}

const SettingRow* FindSetting(int AppSettings::*member) {
    if (!member) return nullptr;
    for (const SettingRow& row : SettingsTable())
        if (row.kind == SettingRow::Kind::Integer && row.integer == member) return &row;
    return nullptr;
}
