#pragma once
// The settings file described once: one row per setting, in the order the
// program writes the file; the rows of the group "app" come from
// SettingsList.h. Reading, writing, the check of a value read from the file
// and the ranges of the settings pages all come from these rows.

#include <climits>
#include <string>
#include <vector>

#include "core/settings/AppSettings.h"

class ProfileStore;

// The session's values that the settings file keeps across runs (the STORED
// rows of SettingsList.h). They are read first and take effect once the
// whole file is read, because the order is made from its kind and its index
// together.
struct StoredSession {
#define CORVELLA_STORED_MEMBER(member, key, defaultValue) int member = defaultValue;
#define CORVELLA_STORED_NONE(...)
    CORVELLA_APP_SETTINGS(CORVELLA_STORED_NONE, CORVELLA_STORED_NONE, CORVELLA_STORED_NONE, CORVELLA_STORED_NONE,
                          CORVELLA_STORED_MEMBER, CORVELLA_STORED_NONE, CORVELLA_STORED_NONE, CORVELLA_STORED_NONE)
#undef CORVELLA_STORED_MEMBER
#undef CORVELLA_STORED_NONE
};

struct SettingRow {
    enum class Kind { Integer, Text, Stored, Custom };
    Kind kind = Kind::Integer;
    const char* group = "";
    const char* key = "";  // as stored; a custom row names its first key or group

    // Integer rows: numbers, choices and flags, each stored as a number. A
    // value read from the file outside [min, max] becomes the replacement
    // where the row has one; otherwise it is kept as read, and the range only
    // binds what the settings pages accept. A flag keeps only whether the
    // number was 0, so it is written 0 or 1.
    int (*get)(const AppSettings&) = nullptr;
    void (*set)(AppSettings&, int) = nullptr;
    // The member of a plain number; null for a choice or a flag.
    int AppSettings::*integer = nullptr;
    bool flag = false;
    int defaultValue = 0;
    int min = INT_MIN, max = INT_MAX;
    bool replacesOutOfRange = false;
    int replacement = 0;

    // Text rows.
    std::string AppSettings::*text = nullptr;
    const char* defaultText = "";

    // Stored rows: a number of the session.
    int StoredSession::*stored = nullptr;

    // Custom rows: the lists, the hotkeys and the timed changes, each with a
    // reader and a writer of its own.
    void (*read)(ProfileStore&, AppSettings&) = nullptr;
    void (*write)(ProfileStore&, const AppSettings&) = nullptr;
};

// Every row, in the order of the file.
const std::vector<SettingRow>& SettingsTable();

// The row of a plain number; null for a member the table does not hold.
const SettingRow* FindSetting(int AppSettings::*member);
