#pragma once
// The processor usage as each family of Windows measures it: the NT family
// from the system's idle time, the 95 family from the statistics the kernel
// publishes under HKEY_DYN_DATA.

#include <windows.h>

#include "core/ports/CpuUsage.h"
#include "core/scheduler/CpuUsageSampler.h"

// What ReadCpuUsage9x answers on the NT family, which has no such statistics.
const int kCpuUsageNotThisFamily = -2;
// What ReadCpuUsage9x answers when the statistics cannot be read.
const int kCpuUsageUnreadable = -1;

// The usage the 95 family's kernel reports, or one of the two figures above.
int ReadCpuUsage9x();
// The same for a platform id the caller has already asked for.
int ReadCpuUsage9x(DWORD platformId);

class Win32CpuUsage : public CpuUsage {
public:
    // Uses the system's platform id and ntdll's figures.
    Win32CpuUsage();
    // Lets a test choose the family and the NT family's source (null for a
    // system without the entry point).
    Win32CpuUsage(DWORD platformId, SystemTimes* ntSource);

    int percent() override;

private:
    DWORD platformId_;
    CpuUsageSampler sampler_;
};
