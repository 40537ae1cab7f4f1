#pragma once
// Whether an entry of the excluded-program list names a program the system
// lists as running. The settings page stores each entry as the full path the
// user chose; the system names a running program by its executable's file
// name (some systems by its full path). Both are UTF-8. They name the same
// program when their file names are equal, extension included, without
// regard to case (utf8_text::equalIgnoringCase: on Windows every letter
// folded as the file system folds it, natively ASCII letters only); folders
// play no part, so a program started from another copy of the same file
// still counts. Names are compared as they are spelt, without normalising.

#include <string>

// What follows the last '\\' or '/' of path (bytes that occur in UTF-8 only
// as themselves). On every platform, since the paths are Windows paths and
// the page may store either separator.
std::string ProgramFileName(const std::string& path);

// True when entry and processName have the same, non-empty file name.
bool SameProgramName(const std::string& entry, const std::string& processName);
