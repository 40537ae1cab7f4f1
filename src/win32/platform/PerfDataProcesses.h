#pragma once
// Reading the NT family's performance data for the process object: the
// index of the object in the counter names, and the walk over its instances.
// Both read data from outside the program and trust none of it.

#include <cstddef>
#include <string>

// The index text of the process object in a "Counters" list (pairs of an
// index and a name, each ended by a null, the list ended by an empty string):
// the string before the last name equal to "process", case ignored, cut to
// 128 characters. Empty when there is none. Nothing past size is read.
std::string ProcessObjectIndex(const char* counters, std::size_t size);

// True when the performance data in buffer (size bytes, as the registry
// returned it) holds an instance of its first object whose name, with ".exe"
// added, equals the file name of entry, case ignored. Data that is not
// performance data, or whose offsets and lengths lead outside the buffer,
// ends the walk without a match.
bool PerfDataHasProcess(const void* buffer, std::size_t size, const std::string& entry);
