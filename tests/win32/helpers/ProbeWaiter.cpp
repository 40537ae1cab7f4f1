// A process for the process probe to find. It tells its parent it has
// started by setting the event whose inherited handle it is given, then waits
// until it is ended, or until the parent process itself ends, so that a test
// that dies half way leaves nothing behind.
//
//   corvella_probe_waiter.exe PARENT-PID EVENT-HANDLE

#include <windows.h>

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const DWORD parentId = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
    const std::uintptr_t event = static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 10));
    HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, parentId);
    if (!parent) return 3;
    if (!SetEvent(reinterpret_cast<HANDLE>(event))) return 4;
    WaitForSingleObject(parent, INFINITE);
    CloseHandle(parent);
    return 0;
}
