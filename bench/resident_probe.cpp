// The Windows side of bench/resident_bench.sh: speaks to the running
// corvel.exe from inside the Wine session, so that no Wine process start-up
// lands inside a figure.
//
//   resident_probe counts COUNTER_DLL [UNIX_PID]
//       one line of what corvel.exe holds now
//   resident_probe soak CHANGES TEMP_FOLDER COUNTER_DLL [UNIX_PID]
//       CHANGES wallpaper changes by posted hotkeys and menu commands, each
//       awaited; what the program holds after the first change, at 10, 25,
//       50 and 75 % and at the end
//   resident_probe latency SLOT REPS TEMP_FOLDER
//       REPS times: post hotkey SLOT, then wait for the new bitmap and the
//       WallPaper value; the milliseconds of each and their medians
//   resident_probe selfcheck COUNTER_DLL
//       shows that the counter sees objects that are made
//
// Memory is the Windows figure for the process's private bytes and, when the
// process's Linux pid is given, the Linux one (Private_Clean plus
// Private_Dirty of /proc/PID/smaps_rollup, read through Wine's Z: drive).
// Handles, GDI and USER objects are counted by COUNTER_DLL loaded into
// corvel.exe for a moment (see resident_counter.cpp): Wine answers 0 for
// GetGuiResources and GetProcessHandleCount.

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resource.h"

namespace {

const char kProcessName[] = "corvel.exe";
const char kMainClass[] = "CorvellaMainFrame";
const char kDesktopKey[] = "Control Panel\\desktop";
// The commands of the tray menu that change the wallpaper: next, previous,
// random, and the next, previous and random folder.
const WPARAM kCommands[] = {ID_NEXT_WALLPAPER, ID_PREVIOUS_WALLPAPER, ID_RANDOM_WALLPAPER,
                            ID_NEXT_DIRECTORY, ID_PREVIOUS_DIRECTORY, ID_RANDOM_DIRECTORY};
// A change of a 24-megapixel photo takes well under a second; a change
// that has not ended after this long is stuck (a message box, a hang).
const DWORD kChangeTimeoutMs = 60000;

int fail(const char* format, const char* detail = "") {
    std::fprintf(stderr, "resident_probe: ");
    std::fprintf(stderr, format, detail);
    std::fprintf(stderr, "\n");
    return 1;
}

DWORD findProcess() {
    DWORD found = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        const char* name = std::strrchr(entry.szExeFile, '\\');
        if (lstrcmpiA(name ? name + 1 : entry.szExeFile, kProcessName) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

struct MainSearch {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK findMain(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MainSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (pid == search->pid && lstrcmpA(name, kMainClass) == 0) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

// Any visible window of the program other than its hidden frame: after a
// change that did not end, this is the message box that holds it.
BOOL CALLBACK findVisible(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MainSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid && IsWindowVisible(window)) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

struct Target {
    DWORD pid = 0;
    HWND main = nullptr;
    HANDLE process = nullptr;
};

bool openTarget(Target& t) {
    t.pid = findProcess();
    if (!t.pid) return false;
    MainSearch search{t.pid, nullptr};
    EnumWindows(findMain, reinterpret_cast<LPARAM>(&search));
    t.main = search.window;
    t.process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, t.pid);
    return t.main && t.process;
}

// Returns when the program takes sent messages again: when it is idle, or
// at the end of a change, while the system tells every window about the new
// wallpaper. Either way the change's bitmap is written, and a message posted
// next waits in the queue until the handler has returned.
bool waitIdle(const Target& t) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(t.main, WM_NULL, 0, 0, SMTO_NORMAL, kChangeTimeoutMs, &ignored) != 0;
}

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

unsigned long long stamp(const std::string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

struct Usage {
    long windowsKb = -1;  // the system's private bytes of the process
    long linuxKb = -1;    // private pages of its Linux process
    std::string counts;   // the counter library's line
};

long linuxPrivateKb(const char* unixPid) {
    if (!unixPid) return -1;
    const std::string path = std::string("Z:\\proc\\") + unixPid + "\\smaps_rollup";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    long total = 0;
    bool seen = false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long kb = 0;
        if (std::sscanf(line, "Private_Clean: %ld kB", &kb) == 1 || std::sscanf(line, "Private_Dirty: %ld kB", &kb) == 1) {
            total += kb;
            seen = true;
        }
    }
    std::fclose(f);
    return seen ? total : -1;
}

// Loads the counter library into the target with a thread of its own there
// that calls LoadLibrary; the library counts, writes its file and refuses
// to stay. LoadLibraryA lies at the same offset from kernel32's base in
// both processes, so the address is moved by the difference of the bases.
std::string countInside(const Target& t, const std::string& library) {
    const std::string output = library + ".counts";
    DeleteFileA(output.c_str());
    HMODULE local = GetModuleHandleA("kernel32.dll");
    HMODULE modules[1024];
    DWORD needed = 0;
    ULONG_PTR remoteBase = 0;
    if (EnumProcessModules(t.process, modules, sizeof modules, &needed)) {
        for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 1024; ++i) {
            char name[MAX_PATH] = {};
            if (GetModuleBaseNameA(t.process, modules[i], name, MAX_PATH) && lstrcmpiA(name, "kernel32.dll") == 0)
                remoteBase = reinterpret_cast<ULONG_PTR>(modules[i]);
        }
    }
    if (!remoteBase) return "counts=unavailable (kernel32 not found in corvel.exe)";
    const ULONG_PTR loadLibrary = reinterpret_cast<ULONG_PTR>(GetProcAddress(local, "LoadLibraryA")) -
                                  reinterpret_cast<ULONG_PTR>(local) + remoteBase;

    void* remoteName = VirtualAllocEx(t.process, nullptr, library.size() + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remoteName) return "counts=unavailable (VirtualAllocEx failed)";
    std::string result = "counts=unavailable (the library wrote nothing)";
    if (WriteProcessMemory(t.process, remoteName, library.c_str(), library.size() + 1, nullptr)) {
        HANDLE thread = CreateRemoteThread(t.process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(loadLibrary),
                                           remoteName, 0, nullptr);
        if (thread) {
            WaitForSingleObject(thread, 120000);
            CloseHandle(thread);
            if (FILE* f = std::fopen(output.c_str(), "r")) {
                char line[256] = {};
                if (std::fgets(line, sizeof line, f)) {
                    result = line;
                    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
                }
                std::fclose(f);
            }
        }
    }
    VirtualFreeEx(t.process, remoteName, 0, MEM_RELEASE);
    return result;
}

// Memory first: loading the counter briefly touches the target's heap.
Usage measure(const Target& t, const std::string& library, const char* unixPid) {
    Usage u;
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(t.process, &pmc, sizeof pmc)) u.windowsKb = long(pmc.PagefileUsage / 1024);
    u.linuxKb = linuxPrivateKb(unixPid);
    u.counts = countInside(t, library);
    return u;
}

void printHeader() {
    std::printf("%-6s %7s %14s %14s  %s\n", "", "changes", "win private KB", "linux priv KB", "objects in corvel.exe");
}

void printRow(const char* label, long changes, const Usage& u) {
    std::printf("%-6s %7ld %14ld %14ld  %s\n", label, changes, u.windowsKb, u.linuxKb, u.counts.c_str());
    std::fflush(stdout);
}

int cmdCounts(const std::string& library, const char* unixPid) {
    Target t;
    if (!openTarget(t)) return fail("corvel.exe or its main window was not found");
    printHeader();
    printRow("now", 0, measure(t, library, unixPid));
    return 0;
}

// One change asked for by a posted message; returns when the bitmap was
// written again and the program has reached the end of the change.
bool changeOnce(const Target& t, UINT message, WPARAM wParam, const std::string& bitmap) {
    const unsigned long long before = stamp(bitmap);
    if (!PostMessageA(t.main, message, wParam, 0)) return false;
    const double until = nowMs() + kChangeTimeoutMs;
    while (stamp(bitmap) == before) {
        if (nowMs() > until) return false;
        Sleep(2);
    }
    return waitIdle(t);
}

int cmdSoak(long changes, std::string folder, const std::string& library, const char* unixPid) {
    Target t;
    if (!openTarget(t)) return fail("corvel.exe or its main window was not found");
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string bitmap = folder + "corvella.bmp";
    printHeader();
    const long checkpoints[] = {changes / 10, changes / 4, changes / 2, changes * 3 / 4, changes};
    const char* const labels[] = {"10%", "25%", "50%", "75%", "end"};
    std::size_t next = 0;
    long byHotKey = 0, byCommand = 0;
    // The first count costs the program some memory of its own (the loader
    // and the window manager keep what they set up for the counter's thread),
    // so it is made before the first change and its row shows the program
    // with that cost already paid.
    measure(t, library, unixPid);
    printRow("start", 0, measure(t, library, unixPid));
    const double started = nowMs();
    for (long i = 1; i <= changes; ++i) {
        // Two hotkey changes (next, previous, random in turn) for every menu
        // command (the six in turn).
        UINT message;
        WPARAM wParam;
        if (i % 3 == 0) {
            message = WM_COMMAND;
            wParam = kCommands[byCommand % 6];
            ++byCommand;
        } else {
            message = WM_HOTKEY;
            wParam = 2 + WPARAM(byHotKey % 3);
            ++byHotKey;
        }
        if (!changeOnce(t, message, wParam, bitmap)) {
            MainSearch search{t.pid, nullptr};
            EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
            std::printf("change %ld (message 0x%x, wParam %u) did not end within %lu s%s\n", i, message,
                        unsigned(wParam), kChangeTimeoutMs / 1000,
                        search.window ? "; corvel.exe shows a window (a message box?)" : "");
            return 1;
        }
        if (i == 1) printRow("first", i, measure(t, library, unixPid));
        while (next < 5 && i == checkpoints[next]) {
            printRow(labels[next], i, measure(t, library, unixPid));
            ++next;
        }
    }
    const double seconds = (nowMs() - started) / 1000;
    std::printf("%ld changes (%ld by hotkey, %ld by menu command) in %.0f s, %.0f ms a change with the counts\n",
                changes, byHotKey, byCommand, seconds, seconds * 1000 / double(changes));
    return 0;
}

std::string wallPaperValue(HKEY key) {
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, "WallPaper", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
        return std::string();
    return value;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The WallPaper value names the same bitmap after every change, so it is
// set to a mark before each press; the change is seen when the bitmap's
// name is back. That is the moment the system installs the new wallpaper
// (it writes the value itself) and the program's last steps follow at once.
// The poll sleeps a millisecond between questions, so as not to take a core
// from the program on a two-core machine.
//
// Whether the handler has returned cannot be asked: while the system tells
// every window that the wallpaper changed, the program answers sent
// messages, so a WM_NULL sent to it comes back before the handler ends. So
// each press is followed by a pause long enough for the rest of the
// handler, and a change that comes without a press is reported.
int cmdLatency(int slot, int reps, std::string folder) {
    Target t;
    if (!openTarget(t)) return fail("corvel.exe or its main window was not found");
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string bitmap = folder + "corvella.bmp";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return fail("cannot open HKCU\\%s", kDesktopKey);
    const char mark[] = "resident-bench-mark";
    std::vector<double> toValue, toBitmap;
    std::printf("%4s %12s %14s\n", "rep", "bitmap ms", "WallPaper ms");
    for (int rep = 1; rep <= reps; ++rep) {
        Sleep(1000);
        RegSetValueExA(key, "WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(mark), sizeof mark);
        const unsigned long long before = stamp(bitmap);
        Sleep(500);
        // Nothing may change the wallpaper unasked; should something, the
        // press below would be timed against the wrong change.
        if (stamp(bitmap) != before || wallPaperValue(key) != mark) {
            std::printf("%4d the wallpaper changed while nothing was pressed; repetition skipped\n", rep);
            continue;
        }
        const double t0 = nowMs();
        if (!PostMessageA(t.main, WM_HOTKEY, WPARAM(slot), 0)) return fail("PostMessage failed");
        double bitmapAt = -1, valueAt = -1;
        while (valueAt < 0) {
            const double now = nowMs();
            if (now - t0 > kChangeTimeoutMs) return fail("the WallPaper value did not come back");
            if (bitmapAt < 0 && stamp(bitmap) != before) bitmapAt = now - t0;
            const std::string value = wallPaperValue(key);
            if (!value.empty() && value != mark) valueAt = nowMs() - t0;
            else Sleep(1);
        }
        if (bitmapAt < 0 && stamp(bitmap) != before) bitmapAt = valueAt;
        if (bitmapAt < 0) {
            std::printf("%4d the WallPaper value came back without a new bitmap; repetition skipped\n", rep);
            continue;
        }
        std::printf("%4d %12.1f %14.1f\n", rep, bitmapAt, valueAt);
        std::fflush(stdout);
        toBitmap.push_back(bitmapAt);
        toValue.push_back(valueAt);
    }
    RegCloseKey(key);
    if (toValue.empty()) return fail("no repetition was timed");
    std::printf("%4s %12.1f %14.1f\n", "med", median(toBitmap), median(toValue));
    return 0;
}

// Shows that the counter sees objects come and go: counts in this process,
// makes handles, GDI and USER objects of known numbers, counts again, and
// prints the differences, which must equal the numbers made.
int cmdSelfCheck(const std::string& library) {
    const std::string output = library + ".counts";
    auto count = [&]() {
        DeleteFileA(output.c_str());
        // The library refuses to stay, so LoadLibrary returns nothing here.
        LoadLibraryA(library.c_str());
        long v[6] = {-1, -1, -1, -1, -1, -1};
        if (FILE* f = std::fopen(output.c_str(), "r")) {
            if (std::fscanf(f, "handles=%ld gdi=%ld user=%ld windows=%ld menus=%ld icons=%ld", &v[0], &v[1], &v[2], &v[3],
                            &v[4], &v[5]) != 6)
                v[0] = -1;
            std::fclose(f);
        }
        return std::vector<long>(v, v + 6);
    };
    // The first window, icon and menu of a process set up what every later
    // one shares; that happens here, before the first count. The first
    // window stays: the thread's input-method window lives as long as it.
    HWND first = CreateWindowA("STATIC", "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyIcon(CopyIcon(LoadIcon(nullptr, IDI_APPLICATION)));
    DestroyMenu(CreatePopupMenu());
    DeleteObject(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    CloseHandle(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    count();
    const std::vector<long> before = count();
    if (before[0] < 0) return fail("the counter library wrote no counts");
    std::vector<HANDLE> events;
    for (int i = 0; i < 7; ++i) events.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    std::vector<HGDIOBJ> pens;
    for (int i = 0; i < 10; ++i) pens.push_back(CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
    std::vector<HMENU> menus;
    for (int i = 0; i < 5; ++i) menus.push_back(CreatePopupMenu());
    HICON icon = CopyIcon(LoadIcon(nullptr, IDI_APPLICATION));
    HWND window = CreateWindowA("STATIC", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!window) return fail("the check could not make its window (is there a desktop?)");
    const std::vector<long> after = count();
    std::printf("counter check, made 7 handles, 10 GDI objects (and an icon's bitmaps), 5 menus, 1 icon, 1 window; counted "
                "handles %+ld, GDI %+ld, menus %+ld, icons %+ld, windows %+ld\n",
                after[0] - before[0], after[1] - before[1], after[4] - before[4], after[5] - before[5],
                after[3] - before[3]);
    DestroyWindow(window);
    DestroyWindow(first);
    DestroyIcon(icon);
    for (HMENU m : menus) DestroyMenu(m);
    for (HGDIOBJ p : pens) DeleteObject(p);
    for (HANDLE e : events) CloseHandle(e);
    const bool exact = after[0] - before[0] == 7 && after[1] - before[1] >= 10 && after[4] - before[4] == 5 &&
                       after[5] - before[5] >= 1 && after[3] - before[3] == 1;
    return exact ? 0 : fail("the counter missed objects");
}

int usage() {
    std::fputs("usage: resident_probe counts COUNTER_DLL [UNIX_PID]\n"
               "       resident_probe soak CHANGES TEMP_FOLDER COUNTER_DLL [UNIX_PID]\n"
               "       resident_probe latency SLOT REPS TEMP_FOLDER\n"
               "       resident_probe selfcheck COUNTER_DLL\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "counts" && (argc == 3 || argc == 4)) return cmdCounts(argv[2], argc == 4 ? argv[3] : nullptr);
    if (command == "soak" && (argc == 5 || argc == 6) && std::atol(argv[2]) > 0)
        return cmdSoak(std::atol(argv[2]), argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (command == "selfcheck" && argc == 3) return cmdSelfCheck(argv[2]);
    if (command == "latency" && argc == 5 && std::atoi(argv[3]) > 0)
        return cmdLatency(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    return usage();
}
