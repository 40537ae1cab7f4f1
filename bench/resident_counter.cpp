// Counts what the process it is loaded into holds: kernel handles, GDI
// objects and USER objects (windows, menus, icons and cursors). The resident
// benchmark loads it into the running corvel.exe from outside, because Wine
// answers these questions for no process but the caller, and for the caller
// only when asked the long way round.
//
// The counting happens while the library is being loaded. The entry point
// then refuses the load, so the library leaves the process at once and the
// next count loads it afresh; a library that stayed would be counted once and
// never again. The figures go to a text file beside the library, named like
// it with ".counts" added:
//
//   handles=N gdi=N user=N windows=N menus=N icons=N

#include <windows.h>

#include <cstdio>

namespace {

// Kernel handles are multiples of four; every value that the system will
// describe is an open handle.
long countHandles() {
    long n = 0;
    for (ULONG_PTR v = 4; v < 0x10000; v += 4) {
        DWORD flags;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags)) ++n;
    }
    return n;
}

// Wine makes a GDI handle from its index in the process's table with a tag
// in the upper half, and takes a handle without the tag as naming the entry
// at that index; so one question per index finds every object.
long countGdiObjects() {
    long n = 0;
    for (ULONG_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++n;
    return n;
}

struct UserObjects {
    long windows = 0, menus = 0, icons = 0;
};

BOOL CALLBACK countOwnWindow(HWND window, LPARAM data) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId()) {
        ++*reinterpret_cast<long*>(data);
        EnumChildWindows(window, countOwnWindow, data);
    }
    return TRUE;
}

// Windows are found by walking them: the top-level ones, the message-only
// ones, and the children of both.
long countWindows() {
    long n = 0;
    EnumWindows(countOwnWindow, reinterpret_cast<LPARAM>(&n));
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        countOwnWindow(w, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Menus, icons and cursors are USER handles of Wine's own table: even
// values from 0x20 up, which, like GDI handles, are accepted without the
// generation in the upper half. GetIconInfo makes two bitmaps, given back
// at once; the GDI objects were counted before.
UserObjects countUserObjects() {
    UserObjects u;
    u.windows = countWindows();
    for (ULONG_PTR v = 0x20; v < 0x10000; v += 2) {
        HANDLE h = reinterpret_cast<HANDLE>(v);
        if (IsMenu(static_cast<HMENU>(h))) {
            ++u.menus;
            continue;
        }
        ICONINFO info = {};
        if (GetIconInfo(static_cast<HICON>(h), &info)) {
            ++u.icons;
            if (info.hbmMask) DeleteObject(info.hbmMask);
            if (info.hbmColor) DeleteObject(info.hbmColor);
        }
    }
    return u;
}

void writeCounts(HINSTANCE self) {
    const long handles = countHandles();
    const long gdi = countGdiObjects();
    const UserObjects user = countUserObjects();

    char path[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    lstrcatA(path, ".counts");
    char text[160];
    const int length =
        std::snprintf(text, sizeof text, "handles=%ld gdi=%ld user=%ld windows=%ld menus=%ld icons=%ld\n", handles, gdi,
                      user.windows + user.menus + user.icons, user.windows, user.menus, user.icons);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    writeCounts(self);
    return FALSE;
}
