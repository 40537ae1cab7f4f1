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
template <typename Item, typename Make>
void readList(ProfileStore& store, const char* group, std::vector<Item>& list, Make make) {
    store.setGroup(group);
    for (int n = 0;; ++n) {
        std::string value = store.GetString(numbered("%d", n), kNoString);
        if (value == kNoString) break;
        list.push_back(make(std::move(value)));
    }
}

void readList(ProfileStore& store, const char* group, std::vector<std::string>& list) {
    readList(store, group, list, [](std::string value) { return value; });
}

// An entry the store refuses is left out and the next one takes its number:
// the reader stops at the first missing number, so a gap would lose every
// entry after it. Returns the number each item was written under, -1 for
// one left out.
template <typename Item, typename Text>
std::vector<int> writeList(ProfileStore& store, const char* group, const std::vector<Item>& list, Text text) {
    store.setGroup(group);
    std::vector<int> numbers;
    numbers.reserve(list.size());
    int n = 0;
    for (const Item& item : list) numbers.push_back(store.WriteString(numbered("%d", n), text(item)) ? n++ : -1);
    return numbers;
}

void writeList(ProfileStore& store, const char* group, const std::vector<std::string>& list) {
    writeList(store, group, list, [](const std::string& item) -> const std::string& { return item; });
}

template <std::vector<std::string> S::*list, const char* group>
SettingRow List() {
    return Custom(
        group, "0", [](ProfileStore& store, S& s) { readList(store, group, s.*list); },
        [](ProfileStore& store, const S& s) { writeList(store, group, s.*list); });
}

constexpr char kFilePath[] = "FilePath";
constexpr char kFilePathSubfolders[] = "FilePathSubfolders";
constexpr char kInvalidSoft[] = "Invalid soft";

// The sources' folders in group FilePath; in a group of its own, a 1 under
// the number of each source that takes its subfolders too. A file without
// that group lists plain folders, as files of earlier versions do, and a
// program that does not know the group passes it over.
SettingRow WallpaperSources() {
    return Custom(
        kFilePath, "0",
        [](ProfileStore& store, S& s) {
            // The numbers count from the first source of this file, which
            // is added below those the settings already hold.
            const std::size_t first = s.wallpaperSources.size();
            readList(store, kFilePath, s.wallpaperSources,
                     [](std::string folder) { return WallpaperSource{std::move(folder), false}; });
            store.setGroup(kFilePathSubfolders);
            for (std::size_t i = first; i < s.wallpaperSources.size(); ++i)
                s.wallpaperSources[i].withSubfolders =
                    store.GetInt(numbered("%d", static_cast<int>(i - first)), 0) != 0;
        },
        [](ProfileStore& store, const S& s) {
            const std::vector<int> numbers = writeList(store, kFilePath, s.wallpaperSources,
                                                       [](const WallpaperSource& w) -> const std::string& { return w.folder; });
            // A group gets into the file with its first key only, so a file
            // without such sources is the file an earlier version writes.
            store.setGroup(kFilePathSubfolders);
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (numbers[i] >= 0 && s.wallpaperSources[i].withSubfolders) store.WriteInt(numbered("%d", numbers[i]), 1);
        });
}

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
        WallpaperSources(),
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
