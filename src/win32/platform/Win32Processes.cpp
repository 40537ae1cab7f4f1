#include "win32/platform/Win32Processes.h"

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "win32/platform/Handles.h"
#include "win32/platform/PerfDataProcesses.h"
#include "win32/platform/RegKey.h"

namespace {

const char kPerflib[] = "software\\microsoft\\windows nt\\currentversion\\perflib";
// The counter names are read from the Japanese list (language 0x011), the
// one the program was made for. Where a system lacks it, the look-up finds
// nothing and the route answers false, which lets the change go ahead.
const unsigned kCounterLanguage = 17;

// The first answer's size, the step it grows by while the system asks for
// more, and the most it may grow to: a system whose process data passes that
// is not one the walk should wait for.
const std::size_t kFirstPerformanceSize = 51200;
const std::size_t kPerformanceStep = 25600;
const std::size_t kMostPerformanceSize = 16 * 1024 * 1024;

// Asking HKEY_PERFORMANCE_DATA for a value opens the performance libraries;
// closing the key unloads them again, whatever the answer was.
class PerformanceDataSession {
public:
    PerformanceDataSession() = default;
    ~PerformanceDataSession() { RegCloseKey(HKEY_PERFORMANCE_DATA); }
    PerformanceDataSession(const PerformanceDataSession&) = delete;
    PerformanceDataSession& operator=(const PerformanceDataSession&) = delete;
};

// The names of the counters and objects in the language above; false when
// the list cannot be read.
bool ReadCounterNames(std::vector<char>& names) {
    char path[sizeof kPerflib + 8];
    std::snprintf(path, sizeof path, "%s\\%03x", kPerflib, kCounterLanguage);
    RegKey key;
    if (!key.openForReading(HKEY_LOCAL_MACHINE, path)) return false;

    DWORD size = 0;
    if (RegQueryValueExA(key.get(), "Counters", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    // Two nulls more than the value holds end the last string and the list
    // even when the value itself is not properly ended.
    names.assign(static_cast<std::size_t>(size) + 2, '\0');
    DWORD got = size;
    if (RegQueryValueExA(key.get(), "Counters", nullptr, nullptr, reinterpret_cast<BYTE*>(names.data()), &got) !=
        ERROR_SUCCESS)
        return false;
    return true;
}

// The performance data of the object with the given index; false when the
// system gives none.
bool ReadPerformanceData(const std::string& objectIndex, std::vector<unsigned char>& data) {
    PerformanceDataSession session;
    data.assign(kFirstPerformanceSize, 0);
    for (;;) {
        DWORD got = static_cast<DWORD>(data.size());
        LONG rc = RegQueryValueExA(HKEY_PERFORMANCE_DATA, objectIndex.c_str(), nullptr, nullptr, data.data(), &got);
        if (rc == ERROR_MORE_DATA) {
            if (data.size() + kPerformanceStep > kMostPerformanceSize) return false;
            data.assign(data.size() + kPerformanceStep, 0);
            continue;
        }
        if (rc != ERROR_SUCCESS || got == 0) return false;
        if (got < data.size()) data.resize(got);
        return true;
    }
}

}  // namespace

bool IsProgramRunning(const std::string& entry, DWORD platformId) {
    switch (platformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return IsRunningInProcessSnapshot(entry);
    case VER_PLATFORM_WIN32_NT:
        return IsRunningInPerformanceData(entry);
    default:
        return false;
    }
}

bool IsRunningInProcessSnapshot(const std::string& entry) {
    // An empty entry names no program; a process still starting or already
    // ending is listed without a name and must not match it.
    if (entry.empty()) return false;
    FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return false;
    PROCESSENTRY32 process;
    std::memset(&process, 0, sizeof process);
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(snapshot.get(), &process); more; more = Process32Next(snapshot.get(), &process)) {
        // The name is copied with a bound, so that one the system left
        // unterminated cannot be read past its field.
        const std::string exeFile(process.szExeFile, strnlen(process.szExeFile, sizeof process.szExeFile));
        if (lstrcmpiA(exeFile.c_str(), entry.c_str()) == 0) return true;
    }
    return false;
}

bool IsRunningInPerformanceData(const std::string& entry) {
    std::vector<char> names;
    if (!ReadCounterNames(names)) return false;
    const std::string objectIndex = ProcessObjectIndex(names.data(), names.size());
    if (objectIndex.empty()) return false;
    std::vector<unsigned char> data;
    if (!ReadPerformanceData(objectIndex, data)) return false;
    return PerfDataHasProcess(data.data(), data.size(), entry);
}
