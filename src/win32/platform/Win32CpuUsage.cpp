#include "win32/platform/Win32CpuUsage.h"

#include "win32/platform/NtSystemTimes.h"
#include "win32/platform/PlatformId.h"
#include "win32/platform/RegKey.h"

namespace {

const wchar_t kUsageValue[] = L"KERNEL\\CPUUsage";

}  // namespace

int ReadCpuUsage9x() { return ReadCpuUsage9x(SystemPlatformId()); }

int ReadCpuUsage9x(DWORD platformId) {
    if (platformId == VER_PLATFORM_WIN32_NT) return kCpuUsageNotThisFamily;

    // Reading a value under StartStat is what starts the kernel's statistics;
    // what it answers means nothing. A failed open or read anywhere answers
    // "could not be measured": a negative figure never holds a change back,
    // which is the right outcome for a probe that cannot see.
    RegKey key;
    if (!key.openForReading(HKEY_DYN_DATA, L"PerfStats\\StartStat")) return kCpuUsageUnreadable;
    DWORD started = 0;
    DWORD size = sizeof started;
    if (RegQueryValueExW(key.get(), kUsageValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&started), &size) !=
        ERROR_SUCCESS)
        return kCpuUsageUnreadable;
    key.close();

    if (!key.openForReading(HKEY_DYN_DATA, L"PerfStats\\StatData")) return kCpuUsageUnreadable;
    DWORD usage = 0;
    size = sizeof usage;
    if (RegQueryValueExW(key.get(), kUsageValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&usage), &size) !=
            ERROR_SUCCESS ||
        size != sizeof usage)
        return kCpuUsageUnreadable;
    return static_cast<int>(usage);
}

Win32CpuUsage::Win32CpuUsage() : Win32CpuUsage(SystemPlatformId(), NtSystemTimesSource()) {}

Win32CpuUsage::Win32CpuUsage(DWORD platformId, SystemTimes* ntSource)
    : platformId_(platformId), sampler_(ntSource) {}

int Win32CpuUsage::percent() {
    if (platformId_ == VER_PLATFORM_WIN32_NT) return sampler_.Sample();
    return ReadCpuUsage9x(platformId_);
}
