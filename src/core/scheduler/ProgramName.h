#pragma once
// Whether an entry of the excluded-program list names a program the system
// lists as running. The settings page stores each entry as the full path the
// user chose; the system names a running program by its executable's file
// name (some systems by its full path). Both are data text in the system's
// ANSI code page. They name the same program when their file names are
// equal, extension included, with ASCII letters compared without regard to
// case; folders play no part, so a program started from another copy of the
// same file still counts.

#include <string>

// What follows the last '\\' or '/' of path, looked for character by
// character, so that the second byte of a double-byte character is never
// taken for one. On every platform, since the paths are Windows paths and the
// page may store either separator.
std::string ProgramFileName(const std::string& path);

// True when entry and processName have the same, non-empty file name.
bool SameProgramName(const std::string& entry, const std::string& processName);
