#include "win32/platform/Win32Processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <cwchar>

#include "core/scheduler/ProgramName.h"
#include "win32/platform/Handles.h"
#include "win32/platform/Win32Text.h"

bool Win32Processes::isRunning(const std::string& entry) {
    // An entry without a file name names no program; the system need not be
    // asked.
    if (ProgramFileName(entry).empty()) return false;
    FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return false;
    PROCESSENTRY32W process;
    std::memset(&process, 0, sizeof process);
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot.get(), &process); more;
         more = Process32NextW(snapshot.get(), &process)) {
        // The name is copied with a bound, so that one the system left
        // unterminated cannot be read past its field.
        const std::wstring exeFile(process.szExeFile, wcsnlen(process.szExeFile, MAX_PATH));
        // Entries are UTF-8, as every name of the system converts to.
        if (SameProgramName(entry, Utf8FromWide(exeFile))) return true;
    }
    return false;
}
