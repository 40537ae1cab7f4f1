#include "core/settings/SettingsTable.h"

#include <cstdio>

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

SettingRow Integer(const char* key, int S::*member, int defaultValue) {
    SettingRow row;
    row.group = "app";
    row.key = key;
    row.integer = member;
    row.defaultValue = defaultValue;
    return row;
}

// A range that binds the settings pages only; the file may hold other values.
SettingRow Integer(const char* key, int S::*member, int defaultValue, int min, int max) {
    SettingRow row = Integer(key, member, defaultValue);
    row.min = min;
    row.max = max;
    return row;
}

SettingRow Integer(const char* key, int S::*member, int defaultValue, int min, int max, int replacement) {
    SettingRow row = Integer(key, member, defaultValue, min, max);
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

SettingRow Custom(const char* group, const char* key, void (*read)(ProfileStore&, S&, StoredSession&),
                  void (*write)(ProfileStore&, const S&, const StoredSession&)) {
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
        group, "0", [](ProfileStore& store, S& s, StoredSession&) { readList(store, group, s.*list); },
        [](ProfileStore& store, const S& s, const StoredSession&) { writeList(store, group, s.*list); });
}

constexpr char kFilePath[] = "FilePath";
constexpr char kInvalidSoft[] = "Invalid soft";

// The version of the file's layout; written, never read.
SettingRow Version() {
    return Custom(
        "Software", "version", [](ProfileStore&, S&, StoredSession&) {},
        [](ProfileStore& store, const S&, const StoredSession&) {
            store.setGroup("Software");
            store.WriteInt("version", 195);
        });
}

// A missing key keeps the hotkey the settings held before.
SettingRow HotKeys() {
    return Custom(
        "HotKey", "LOWORD0",
        [](ProfileStore& store, S& s, StoredSession&) {
            store.setGroup("HotKey");
            for (int slot = 0; slot < kHotKeyCount; ++slot) {
                HotKeyBinding& b = s.hotKeys[static_cast<std::size_t>(slot)];
                b.key = static_cast<std::uint16_t>(store.GetInt(numbered("LOWORD%d", slot), b.key));
                b.modifiers = static_cast<std::uint16_t>(store.GetInt(numbered("HIWORD%d", slot), b.modifiers));
            }
        },
        [](ProfileStore& store, const S& s, const StoredSession&) {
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
        [](ProfileStore& store, S& s, StoredSession&) {
            store.setGroup("TimeChange");
            int count = store.GetInt("size", -1);
            if (count > kMaxTimedChanges) count = kMaxTimedChanges;
            for (int i = 0; i < count; ++i) {
                store.setGroup(numbered("Clock%d", i));
                s.timedChanges.emplace_back(store);
            }
        },
        [](ProfileStore& store, const S& s, const StoredSession&) {
            store.setGroup("TimeChange");
            store.WriteInt("size", static_cast<int>(s.timedChanges.size()));
            for (std::size_t i = 0; i < s.timedChanges.size(); ++i) {
                store.setGroup(numbered("Clock%d", static_cast<int>(i)));
                s.timedChanges[i].Write(store);
            }
        });
}

std::vector<SettingRow> makeTable() {
    std::vector<SettingRow> rows = {
        Version(),
        List<&S::sourceFolders, kFilePath>(),
        HotKeys(),
        List<&S::excludedPrograms, kInvalidSoft>(),
        TimedChanges(),
        Custom(
            "app", "nIndex", [](ProfileStore& store, S&, StoredSession& t) { t.orderIndex = store.GetInt("nIndex", -1); },
            [](ProfileStore& store, const S&, const StoredSession& t) { store.WriteInt("nIndex", t.orderIndex); }),
        Integer("nTimeSpan", &S::intervalMs, 600000, 0, INT_MAX, 600000),
        Integer("nMethod", &S::displayStyle, 0),
        Custom(
            "app", "nTurn", [](ProfileStore& store, S&, StoredSession& t) { t.orderKind = store.GetInt("nTurn", 0); },
            [](ProfileStore& store, const S&, const StoredSession& t) { store.WriteInt("nTurn", t.orderKind); }),
        Integer("nShikii", &S::sizeThresholdPercent, 30, 0, 100, 30),
        Integer("nDisableCPUUsage", &S::cpuLimitPercent, 80, 1, 100),
        Integer("nStartupPauseMethod", &S::pauseAtStartup, 0),
        Integer("nResizeMethod", &S::resizeMethod, 1),
        Integer("nSlideShowInterval", &S::slideshowIntervalMs, 3000, 0, 100000),
        Integer("nTileStartPoint", &S::tileStartPoint, 0),
        Integer("bGraphFlipLR", &S::mirror, 0),
        Integer("bGraphFlipUD", &S::flipVertical, 0),
        Integer("bGraphWhiteAndBlack", &S::grayscale, 0),
        Integer("bPanicChangeAndStop", &S::pauseAfterPanic, 1),
        Integer("bPanicChangeAndBlackOut", &S::blackOutDuringPanic, 1),
        Integer("bChangeWhenEnd", &S::changeAtShutdown, 0),
        Integer("bAutoChangeWhenEnd", &S::shutdownTakesNext, 1),
        Integer("bChangeWhenStart", &S::changeAtStartup, 0),
        Integer("bAutoChangeWhenStart", &S::startupTakesNext, 1),
        Integer("bGraphSepiaColor", &S::sepia, 0),
        Integer("bGraphNegative", &S::negative, 0),
        Integer("bGraphDitherType1", &S::ditherType1, 0),
        Integer("bGraphDitherType2", &S::ditherType2, 0),
        Integer("bGraphModifyBitDepth", &S::reduceBitDepth, 0),
        Integer("bDisableSecondExe", &S::singleInstance, 0),
        Integer("bGraphBlur", &S::blur, 0),
        Integer("bChangeAndExecute", &S::runProgramAfterChange, 0),
        Integer("bChangeAndPlaySound", &S::playSoundAfterChange, 0),
        Integer("bDisableInPaticularRunning", &S::holdWhileExcludedRuns, 0),
        Integer("bDisableWhenScreenSaver", &S::holdWhileScreenSaver, 0),
        Custom(
            "app", "bPaused", [](ProfileStore& store, S&, StoredSession& t) { t.paused = store.GetInt("bPaused", 0); },
            [](ProfileStore& store, const S&, const StoredSession& t) { store.WriteInt("bPaused", t.paused); }),
        Integer("bPreserveAspect", &S::keepAspectRatio, 0),
        Integer("bDisableCPUUsage", &S::holdWhileCpuBusy, 0),
        Integer("bCenterTile", &S::centreTile, 0),
        Integer("bClockChange", &S::timedChangesOn, 0),
        Integer("bTransIcon", &S::transparentIconText, 0),
        Integer("bSlideShowFullScreen", &S::slideshowFullScreen, 0),
        Integer("bSlideShowFitToGraph", &S::slideshowFitToPicture, 0),
        Integer("bEnableAutoChange", &S::intervalChangeOn, 1),
        Text("szPanicWallPaperFile", &S::panicFile, ""),
        Text("szFileWhenEnd", &S::shutdownFile, ""),
        Text("szFileWhenStart", &S::startupFile, ""),
        Text("szChangeAndExecutePath", &S::programAfterChange, ""),
        Text("szChangeAndPlaySound", &S::soundAfterChange, ""),
        Text("szChangeAndExecuteCommandLine", &S::programArguments, ""),
        // "Empty" stands for the system's temporary folder, looked up when
        // the file is read.
        Text("szTempPath", &S::wallpaperFolder, "Empty"),
    };
    return rows;
}

}  // namespace

const std::vector<SettingRow>& SettingsTable() {
    static const std::vector<SettingRow> table = makeTable();
    return table;
}

const SettingRow* FindSetting(int AppSettings::*member) {
    for (const SettingRow& row : SettingsTable())
        if (row.kind == SettingRow::Kind::Integer && row.integer == member) return &row;
    return nullptr;
}
