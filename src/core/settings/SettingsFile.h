#pragma once
// Reading and writing the settings file, row by row of the settings table.

#include <string>

#include "core/ports/Ports.h"

struct AppSettings;
class FileSystem;
class ProfileStore;
class Session;

// Reads every setting from the store, then starts the session on them: the
// order at its stored kind and index, paused as the start-up rule says, and
// the wallpaper list scanned afresh. Lists and hotkeys are added to and kept
// where the store has nothing; every other value the store lacks takes its
// default.
void ReadSettings(ProfileStore& store, AppSettings& settings, Session& session, const Ports& ports);
void WriteSettings(ProfileStore& store, const AppSettings& settings, const Session& session);

// Reads a settings file, and the ban file beside it; a missing one gives the
// defaults (no bans). False when the settings file could not be read.
bool ReadSettingsFile(const std::string& path, AppSettings& settings, Session& session, const Ports& ports);
// Writes the settings to path in full, as if the file had been deleted
// first. The new file replaces the old one in one step, so a failed write
// leaves the old settings whole.
bool WriteSettingsFile(const std::string& path, const AppSettings& settings, const Session& session, FileSystem& fs);

// Whether a file the user chose may be read as settings and later be
// rewritten by the program: one that is missing, empty, or holds at least
// one of the settings file's groups. Anything else is some other document,
// which the program would destroy at its next write.
bool MayAdoptSettingsFile(const std::string& path, FileSystem& fs);
