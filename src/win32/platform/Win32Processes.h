#pragma once
// Whether a program of the excluded list runs. The 95 family lists its
// processes with their full paths through Toolhelp, so an entry is matched
// whole there; the NT family's performance data names processes by their bare
// file name without ".exe", so there only the entry's file name counts.

#include <windows.h>

#include <string>

#include "core/ports/Processes.h"
#include "win32/platform/PlatformId.h"

// Looks the entry up the way the family does; any family but the two answers
// false.
bool IsProgramRunning(const std::string& entry, DWORD platformId);

// The two routes on their own. Each answers false when it cannot look.
bool IsRunningInProcessSnapshot(const std::string& entry);
bool IsRunningInPerformanceData(const std::string& entry);

class Win32Processes : public Processes {
public:
    using PlatformIdSource = DWORD (*)();

    // The family is asked for on every look-up; tests name one of their own.
    explicit Win32Processes(PlatformIdSource platformId = SystemPlatformId) : platformId_(platformId) {}

    bool isRunning(const std::string& entry) override { return IsProgramRunning(entry, platformId_()); }

private:
    PlatformIdSource platformId_;
};
