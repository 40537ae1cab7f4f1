#include "win32/platform/NtSystemTimes.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

using QuerySystemInformation = LONG(WINAPI*)(ULONG infoClass, PVOID buffer, ULONG length, PULONG returned);

// The information classes and the layouts of their answers. The basic
// information holds pointer-sized fields before the processor count, so its
// size and the count's place depend on the build; the call refuses any other
// size.
const ULONG kBasicInformation = 0;
const ULONG kPerformanceInformation = 2;
const ULONG kTimeOfDayInformation = 3;

const ULONG kBasicSize = sizeof(void*) == 8 ? 64 : 44;
const std::size_t kProcessorCountAt = sizeof(void*) == 8 ? 56 : 40;
const ULONG kPerformanceSize = 312;
const std::size_t kIdleTimeAt = 0;
const ULONG kTimeOfDaySize = 32;
const std::size_t kCurrentTimeAt = 8;

std::uint64_t read64(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

class NtSystemTimes : public SystemTimes {
public:
    explicit NtSystemTimes(QuerySystemInformation query) : query_(query) {}

    Reading read() override {
        Reading r;
        // Sized for the largest of the three answers, and aligned for the
        // 64-bit counts in them.
        alignas(8) unsigned char buffer[kPerformanceSize];

        std::memset(buffer, 0, sizeof buffer);
        if (query_(kBasicInformation, buffer, kBasicSize, nullptr) != 0) return r;
        r.processors = buffer[kProcessorCountAt];

        std::memset(buffer, 0, sizeof buffer);
        if (query_(kTimeOfDayInformation, buffer, kTimeOfDaySize, nullptr) != 0) return r;
        r.systemTime = read64(buffer + kCurrentTimeAt);

        std::memset(buffer, 0, sizeof buffer);
        if (query_(kPerformanceInformation, buffer, kPerformanceSize, nullptr) != 0) return r;
        r.idleTime = read64(buffer + kIdleTimeAt);

        r.ok = true;
        return r;
    }

private:
    QuerySystemInformation query_;
};

QuerySystemInformation FindQuery() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll");
    if (!ntdll) return nullptr;
    FARPROC proc = GetProcAddress(ntdll, "NtQuerySystemInformation");
    // The detour through void (*)() is the conversion between function
    // pointer types that the compiler accepts without a warning.
    return reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

SystemTimes* NtSystemTimesSource() {
    static const QuerySystemInformation query = FindQuery();
    if (!query) return nullptr;
    static NtSystemTimes source(query);
    return &source;
}
