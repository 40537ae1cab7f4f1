#pragma once
// The settings file described once: one row per setting, in the order the
// program writes the file. Reading, writing, the check of a value read from
// the file and the ranges of the settings pages all come from these rows.

#include <climits>
#include <string>
#include <vector>

#include "core/settings/AppSettings.h"

class ProfileStore;

// The session's values that the settings file keeps across runs. They are
// read first and take effect once the whole file is read, because the order
// is made from its kind and its index together.
struct StoredSession {
    int orderIndex = -1;
    int orderKind = 0;
    int paused = 0;
};

struct SettingRow {
    enum class Kind { Integer, Text, Custom };
    Kind kind = Kind::Integer;
    const char* group = "";
    const char* key = "";  // as stored; a custom row names its first key or group

    // Integer rows. A value read from the file outside [min, max] becomes the
    // replacement where the row has one; otherwise it is kept as read, and
    // the range only binds what the settings pages accept.
    int AppSettings::*integer = nullptr;
    int defaultValue = 0;
    int min = INT_MIN, max = INT_MAX;
    bool replacesOutOfRange = false;
    int replacement = 0;

    // Text rows.
    std::string AppSettings::*text = nullptr;
    const char* defaultText = "";

    // Custom rows: the lists, the hotkeys, the timed changes and the
    // session's values, each with a reader and a writer of its own.
    void (*read)(ProfileStore&, AppSettings&, StoredSession&) = nullptr;
    void (*write)(ProfileStore&, const AppSettings&, const StoredSession&) = nullptr;
};

// Every row, in the order of the file.
const std::vector<SettingRow>& SettingsTable();

// The row of an integer setting; null for a member the table does not hold.
const SettingRow* FindSetting(int AppSettings::*member);
