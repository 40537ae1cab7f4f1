// Drives the running resident program from outside, as the end-to-end tests
// need it: finds its hidden main window, posts the messages a user's clicks
// and keys would cause, and reads what the program shows (its windows,
// message boxes, the foreground window, the wallpaper value).
//
//   corvella_driver SUBCOMMAND [ARGS...]
//
// Results go to standard output as key=value lines, UTF-8, with "\n" line
// ends. Where a subcommand reports several windows, each gets one line of
// space-separated key=value fields, with the free text (title or caption)
// last so it may hold spaces. Line breaks inside texts are written as the
// two characters \n. Exit status: 0 done, 1 not found or failed (with a
// message on standard error), 2 wrong usage.
//
// The program is recognised by its process name (corvel.exe, as Toolhelp
// lists it) and its main window by its class (CorvellaMainFrame).
//
// Where a subcommand takes an ID (a command, a control, a button), it is a
// number or a name of resources/resource.h, or one of the standard dialog
// buttons IDOK, IDCANCEL, IDYES and IDNO.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "resource.h"

namespace {

const wchar_t kProcessName[] = L"corvel.exe";
const wchar_t kMainClass[] = L"CorvellaMainFrame";
const wchar_t kDialogClass[] = L"#32770";
const UINT kTrayMessage = WM_USER + 37;
const UINT kTrayIconId = 1;
const wchar_t kOwnWindowClass[] = L"CorvellaDriverWindow";
const wchar_t kOwnWindowTitle[] = L"corvella-driver-window";
// Asks a window of the driver's own to take the foreground itself: a
// process may bring its own window forward where another may not.
const wchar_t kActivateMessage[] = L"CorvellaDriverActivate";
// How long a cross-process text query may take before the window counts as
// hung; a test must not hang with it.
const UINT kSendTimeoutMs = 5000;

// Every identifier of resource.h by its name. The list is made from the
// header when the build is configured (tests/e2e/CMakeLists.txt), so that
// no identifier is written down a second time.
const struct {
    const wchar_t* name;
    unsigned id;
} kNamedIds[] = {
#include "resource_names.inc"
    {L"IDOK", IDOK},
    {L"IDCANCEL", IDCANCEL},
    {L"IDYES", IDYES},
    {L"IDNO", IDNO},
};

std::string utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// A text on one output line: line breaks become the two characters \n.
std::string oneLine(const std::wstring& text) {
    std::string out;
    for (char c : utf8(text)) {
        if (c == '\r') continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "corvella_driver: %s\n", message.c_str());
    return 1;
}

std::string hex(HWND window) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return buffer;
}

// A number in decimal or, with 0x, in hexadecimal; false when it is not one.
bool parseNumber(const wchar_t* text, unsigned long long& value) {
    if (!text || !*text) return false;
    wchar_t* end = nullptr;
    value = std::wcstoull(text, &end, 0);
    return end && *end == L'\0';
}

// An identifier given by its number or by its name.
bool parseId(const wchar_t* text, unsigned long long& value) {
    if (parseNumber(text, value)) return true;
    for (const auto& named : kNamedIds) {
        if (text && std::wcscmp(text, named.name) == 0) {
            value = named.id;
            return true;
        }
    }
    return false;
}

// The window's text, asked for with WM_GETTEXT: GetWindowText does not ask
// a control of another process and returns nothing for it.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length))
        return std::wstring();
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied))
        return std::wstring();
    return std::wstring(buffer.data(), copied < buffer.size() ? copied : buffer.size() - 1);
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

DWORD processOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Process ids whose executable has the given bare name, compared without
// regard to case.
std::set<DWORD> processesNamed(const wchar_t* exe) {
    std::set<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Toolhelp gives bare names under Wine; a full path would end in one.
        const wchar_t* name = std::wcsrchr(entry.szExeFile, L'\\');
        name = name ? name + 1 : entry.szExeFile;
        if (lstrcmpiW(name, exe) == 0) found.insert(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

std::wstring exeOf(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::wstring();
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    std::wstring name;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == pid) {
            name = entry.szExeFile;
            break;
        }
    }
    CloseHandle(snapshot);
    return name;
}

struct WindowQuery {
    std::set<DWORD> processes;
    std::vector<HWND> windows;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
    auto* query = reinterpret_cast<WindowQuery*>(data);
    if (query->processes.count(processOf(window))) query->windows.push_back(window);
    return TRUE;
}

// Top-level windows of the program's processes, topmost first (the order in
// which EnumWindows goes down the Z order).
std::vector<HWND> programWindows() {
    WindowQuery query;
    query.processes = processesNamed(kProcessName);
    if (!query.processes.empty()) EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&query));
    return query.windows;
}

std::vector<HWND> mainWindows() {
    std::vector<HWND> found;
    for (HWND window : programWindows())
        if (classOf(window) == kMainClass) found.push_back(window);
    return found;
}

std::vector<HWND> visibleDialogs() {
    std::vector<HWND> found;
    for (HWND window : programWindows())
        if (IsWindowVisible(window) && classOf(window) == kDialogClass) found.push_back(window);
    return found;
}

// The messages below go to exactly one main window: none or two mean the
// test is not where it thinks it is.
int withMainWindow(HWND& main) {
    const std::vector<HWND> found = mainWindows();
    if (found.empty()) return fail("no main window of corvel.exe");
    if (found.size() > 1) return fail(std::to_string(found.size()) + " main windows of corvel.exe; expected one");
    main = found.front();
    return 0;
}

int postToMain(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND main = nullptr;
    if (int status = withMainWindow(main)) return status;
    if (!PostMessageW(main, message, wParam, lParam)) return fail("PostMessage failed");
    say("hwnd=" + hex(main));
    return 0;
}

int usage() {
    std::fputs(
        "usage: corvella_driver SUBCOMMAND [ARGS]\n"
        "  main                       the main windows: hwnd= pid= per window, then count=\n"
        "  wait-main SECONDS          wait until a main window exists\n"
        "  wait-exit SECONDS          wait until no corvel.exe process is left\n"
        "  tray MOUSEMSG              post the tray notification (number, lbuttonup, lbuttondblclk,\n"
        "                             rbuttonup, mbuttonup)\n"
        "  hotkey SLOT                post WM_HOTKEY with the slot\n"
        "  command ID                 post WM_COMMAND with the command\n"
        "  post HWND MSG WPARAM LPARAM  post any message to any window\n"
        "  windows                    every top-level window of corvel.exe\n"
        "  messagebox                 caption, owner, texts and buttons of each visible dialog\n"
        "  press ID                   press button ID of the topmost visible dialog\n"
        "  filedialog PATH            type PATH into the open/save dialog and press OK\n"
        "  colourdialog R G B | cancel  type red, green and blue into the colour dialog and press\n"
        "                             OK, or press Cancel; says the colour it opened with\n"
        "  foreground                 the foreground window\n"
        "  broadcast-taskbarcreated   broadcast the TaskbarCreated message\n"
        "  tray-forget                remove the program's tray icon behind its back\n"
        "  sheet [count | apply-enabled | page N | set ID TEXT | click ID | get ID | hotkey ID WORD | command ID | ok | apply | cancel]\n"
        "                             the settings sheet and the controls of its current page\n"
        "  dialog TITLE set ID TEXT | click ID | get ID | command ID\n"
        "                             the controls of the program's dialog TITLE\n"
        "  regget                     HKCU\\Control Panel\\desktop wallpaper values\n"
        "  monitors                   each monitor as WxH+X+Y with primary=0|1, then count=\n"
        "  menu-shot FILE             the program's popup menu's pixels as a BMP, and its rect=\n"
        "  template-menu EXE ID LANGID X Y FILE  menu ID of EXE in that language shown at X,Y\n"
        "                             by the driver, its pixels saved as a BMP\n"
        "  own-window SECONDS [TITLE] show a window of the driver's own for SECONDS\n"
        "  setfocus-window TITLE      bring the driver's window TITLE to the foreground\n"
        "  enable-window TITLE 0|1    disable or enable the driver's window TITLE\n"
        "An ID is a number or a name of resource.h, IDOK, IDCANCEL, IDYES or IDNO.\n",
        stderr);
    return 2;
}

int cmdMain() {
    const std::vector<HWND> found = mainWindows();
    for (HWND window : found) say("hwnd=" + hex(window) + " pid=" + std::to_string(processOf(window)));
    say("count=" + std::to_string(found.size()));
    return 0;
}

int cmdWaitMain(double seconds) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        const std::vector<HWND> found = mainWindows();
        if (!found.empty()) {
            say("hwnd=" + hex(found.front()) + " pid=" + std::to_string(processOf(found.front())));
            return 0;
        }
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return fail("no main window appeared");
        Sleep(100);
    }
}

int cmdWaitExit(double seconds) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    while (!processesNamed(kProcessName).empty()) {
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return fail("corvel.exe is still running");
        Sleep(100);
    }
    say("exited=1");
    return 0;
}

int cmdTray(const wchar_t* argument) {
    const struct {
        const wchar_t* name;
        UINT message;
    } names[] = {
        {L"lbuttonup", WM_LBUTTONUP},
        {L"lbuttondblclk", WM_LBUTTONDBLCLK},
        {L"rbuttonup", WM_RBUTTONUP},
        {L"mbuttonup", WM_MBUTTONUP},
    };
    unsigned long long mouse = 0;
    bool known = parseNumber(argument, mouse);
    for (const auto& n : names) {
        if (lstrcmpiW(argument, n.name) == 0) {
            mouse = n.message;
            known = true;
        }
    }
    if (!known) return usage();
    return postToMain(kTrayMessage, kTrayIconId, static_cast<LPARAM>(mouse));
}

// A popup menu's pixels as the screen shows them, saved as a 24-bit BMP.
// Another process's menu cannot be read item by item (its handle means
// nothing here), so what it says is checked by how it looks.
bool saveWindowPixels(HWND window, const std::wstring& path) {
    RECT r = {};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
    }
    const DWORD rowBytes = (static_cast<DWORD>(w) * 3 + 3) & ~3u, imageBytes = rowBytes * static_cast<DWORD>(h);
    if (ok) {
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + imageBytes;
        FILE* out = _wfopen(path.c_str(), L"wb");
        ok = out && fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
             fwrite(bits, imageBytes, 1, out) == 1;
        if (out) ok = fclose(out) == 0 && ok;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

HWND visibleMenuOf(DWORD process) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (IsWindowVisible(w) && (process == 0 || owner == process)) return w;
    }
    return nullptr;
}

// menu-shot FILE: the program's popup menu (the tray icon's) on the screen.
int cmdMenuShot(const wchar_t* path) {
    HWND window = nullptr;
    for (const DWORD until = GetTickCount() + 5000;;) {
        if ((window = visibleMenuOf(0)) || static_cast<LONG>(GetTickCount() - until) >= 0) break;
        Sleep(100);
    }
    if (!window) return fail("no popup menu is shown");
    Sleep(300);  // drawn by now
    if (!saveWindowPixels(window, path)) return fail("the menu's pixels could not be saved");
    RECT r = {};
    GetWindowRect(window, &r);
    say("rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom));
    return 0;
}

// template-menu EXE ID LANGID X Y FILE: the first popup of menu ID from the
// program file's resources in that language, shown at X,Y by this process as
// the program shows its own, saved like menu-shot and closed.
const wchar_t* g_templateShot = nullptr;
bool g_templateSaved = false;

void CALLBACK shootTemplateMenu(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    if (HWND menu = visibleMenuOf(GetCurrentProcessId())) g_templateSaved = saveWindowPixels(menu, g_templateShot);
    EndMenu();
}

int cmdTemplateMenu(int argc, wchar_t** argv) {
    unsigned long long id = 0, language = 0, x = 0, y = 0;
    if (argc != 8 || !parseId(argv[3], id) || !parseNumber(argv[4], language) || !parseNumber(argv[5], x) ||
        !parseNumber(argv[6], y))
        return usage();
    HMODULE module = LoadLibraryExW(argv[2], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return fail("the program file cannot be read");
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(4), MAKEINTRESOURCEW(id), static_cast<WORD>(language));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    HMENU menu = loaded ? LoadMenuIndirectW(LockResource(loaded)) : nullptr;
    if (!menu) return fail("the program file has no such menu in that language");
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(owner);
    g_templateShot = argv[7];
    SetTimer(owner, 1, 1500, shootTemplateMenu);
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON | TPM_RETURNCMD, static_cast<int>(x), static_cast<int>(y), 0, owner,
                   nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    FreeLibrary(module);
    if (!g_templateSaved) return fail("the menu's pixels could not be saved");
    say("saved=1");
    return 0;
}

int cmdWindows() {
    const std::vector<HWND> found = programWindows();
    for (HWND window : found) {
        RECT r = {};
        GetWindowRect(window, &r);
        say("hwnd=" + hex(window) + " pid=" + std::to_string(processOf(window)) +
            " visible=" + (IsWindowVisible(window) ? "1" : "0") + " rect=" + std::to_string(r.left) + "," +
            std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) +
            " class=" + utf8(classOf(window)) + " title=" + oneLine(textOf(window)));
    }
    say("count=" + std::to_string(found.size()));
    return 0;
}

BOOL CALLBACK collectChild(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

int cmdMessageBox() {
    const std::vector<HWND> dialogs = visibleDialogs();
    for (HWND dialog : dialogs) {
        say("dialog=" + hex(dialog) + " caption=" + oneLine(textOf(dialog)));
        say("owner=" + hex(GetWindow(dialog, GW_OWNER)));
        for (HWND child : childrenOf(dialog)) {
            if (!IsWindowVisible(child)) continue;
            const std::wstring cls = classOf(child);
            if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
                const std::wstring text = textOf(child);
                if (!text.empty()) say("text=" + oneLine(text));
            } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
                say("button=" + std::to_string(GetDlgCtrlID(child)) + " " + oneLine(textOf(child)));
            }
        }
    }
    say("count=" + std::to_string(dialogs.size()));
    return 0;
}

int cmdPress(unsigned long long id) {
    const std::vector<HWND> dialogs = visibleDialogs();
    if (dialogs.empty()) return fail("no visible dialog of corvel.exe");
    HWND dialog = dialogs.front();
    HWND button = GetDlgItem(dialog, static_cast<int>(id));
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
        return fail("the dialog has no enabled button " + std::to_string(id));
    // Posted, not sent: the program may open its next modal window from the
    // handler of this click, and the driver must not wait inside it.
    if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)))
        return fail("PostMessage failed");
    say("dialog=" + hex(dialog) + " pressed=" + std::to_string(id));
    return 0;
}

// The file-name box of an open or save dialog: the combo box of the newer
// layout (0x47c), else the plain edit (0x480), else the edit inside a combo.
HWND fileNameBox(HWND dialog) {
    for (int id : {0x47c, 0x480}) {
        if (HWND box = GetDlgItem(dialog, id)) return box;
    }
    for (HWND child : childrenOf(dialog)) {
        if (lstrcmpiW(classOf(child).c_str(), L"ComboBoxEx32") == 0 ||
            lstrcmpiW(classOf(child).c_str(), L"ComboBox") == 0) {
            if (HWND edit = FindWindowExW(child, nullptr, L"Edit", nullptr)) return edit;
        }
    }
    return nullptr;
}

int cmdFileDialog(const wchar_t* path) {
    const DWORD until = GetTickCount() + 10000;
    for (;;) {
        for (HWND dialog : visibleDialogs()) {
            HWND box = fileNameBox(dialog);
            if (!box) continue;
            DWORD_PTR ignored = 0;
            if (!SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path), SMTO_ABORTIFHUNG,
                                     kSendTimeoutMs, &ignored))
                return fail("the file-name box did not take the text");
            say("dialog=" + hex(dialog) + " caption=" + oneLine(textOf(dialog)));
            say("set=" + oneLine(textOf(box)));
            if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK))))
                return fail("PostMessage failed");
            return 0;
        }
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return fail("no file dialog appeared within 10 s");
        Sleep(100);
    }
}

// colourdialog R G B | cancel: the system's colour dialog, opened whole: its
// boxes of red, green and blue (COLOR_RED, COLOR_GREEN, COLOR_BLUE of
// colordlg.h) take the numbers as typed ones, which the dialog reads when
// their text changes; then OK, or Cancel without typing.
int cmdColourDialog(int argc, wchar_t** argv) {
    const int boxIds[3] = {706, 707, 708};
    unsigned long long channel[3] = {};
    const bool cancel = argc == 3 && std::wstring(argv[2]) == L"cancel";
    if (!cancel) {
        if (argc != 5) return usage();
        for (int i = 0; i < 3; ++i)
            if (!parseNumber(argv[2 + i], channel[i]) || channel[i] > 255) return usage();
    }
    const DWORD until = GetTickCount() + 10000;
    for (;;) {
        for (HWND dialog : visibleDialogs()) {
            HWND boxes[3];
            bool all = true;
            for (int i = 0; i < 3; ++i) all = (boxes[i] = GetDlgItem(dialog, boxIds[i])) != nullptr && all;
            if (!all) continue;
            say("dialog=" + hex(dialog) + " caption=" + oneLine(textOf(dialog)));
            say("opened=" + utf8(textOf(boxes[0])) + "," + utf8(textOf(boxes[1])) + "," + utf8(textOf(boxes[2])));
            if (!cancel) {
                for (int i = 0; i < 3; ++i) {
                    const std::wstring number = std::to_wstring(channel[i]);
                    DWORD_PTR ignored = 0;
                    if (!SendMessageTimeoutW(boxes[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number.c_str()),
                                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &ignored))
                        return fail("the colour dialog's box did not take the number");
                }
                say("set=" + utf8(textOf(boxes[0])) + "," + utf8(textOf(boxes[1])) + "," + utf8(textOf(boxes[2])));
            }
            const int button = cancel ? IDCANCEL : IDOK;
            if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(dialog, button))))
                return fail("PostMessage failed");
            // Done when the dialog is gone and the page has its answer.
            for (const DWORD closeBy = GetTickCount() + 10000; IsWindow(dialog) && IsWindowVisible(dialog);) {
                if (static_cast<LONG>(GetTickCount() - closeBy) >= 0) return fail("the colour dialog stays open");
                Sleep(100);
            }
            say("closed=1");
            return 0;
        }
        if (static_cast<LONG>(GetTickCount() - until) >= 0) return fail("no colour dialog appeared within 10 s");
        Sleep(100);
    }
}

int cmdForeground() {
    HWND window = GetForegroundWindow();
    if (!window) return fail("no foreground window");
    const DWORD pid = processOf(window);
    say("hwnd=" + hex(window));
    say("pid=" + std::to_string(pid));
    say("exe=" + utf8(exeOf(pid)));
    say("class=" + utf8(classOf(window)));
    say("title=" + oneLine(textOf(window)));
    return 0;
}

// Takes the program's icon out of the notification area, as a shell that
// crashed and started again would have lost it.
int cmdTrayForget() {
    HWND main = nullptr;
    if (int status = withMainWindow(main)) return status;
    NOTIFYICONDATAW data = {};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = main;
    data.uID = kTrayIconId;
    if (!Shell_NotifyIconW(NIM_DELETE, &data)) return fail("NIM_DELETE failed");
    say("hwnd=" + hex(main));
    return 0;
}

int cmdBroadcastTaskbarCreated() {
    const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    if (!message) return fail("RegisterWindowMessage failed");
    if (!PostMessageW(HWND_BROADCAST, message, 0, 0)) return fail("PostMessage failed");
    say("message=" + std::to_string(message));
    return 0;
}

int cmdRegGet() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return fail("cannot open HKCU\\Control Panel\\desktop");
    int status = 1;
    for (const wchar_t* name : {L"WallPaper", L"TileWallpaper", L"WallpaperStyle"}) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) continue;
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        std::vector<wchar_t> value(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS)
            continue;
        say(utf8(name) + "=" + oneLine(value.data()));
        if (lstrcmpW(name, L"WallPaper") == 0) status = 0;
    }
    RegCloseKey(key);
    if (status) return fail("no WallPaper value");
    return 0;
}

// The monitors as the system lists them, in its own order, each as
// WxH+X+Y (the form the render command takes), the primary marked. The
// tests with several monitors check first that Wine reports the layout they
// set up, so that a wrong layout is told apart from a wrong wallpaper.
BOOL CALLBACK sayMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    char place[96];
    std::snprintf(place, sizeof place, "%ldx%ld%+ld%+ld", r.right - r.left, r.bottom - r.top, r.left, r.top);
    say(std::string("monitor=") + place + " primary=" + ((info.dwFlags & MONITORINFOF_PRIMARY) ? "1" : "0"));
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

int cmdMonitors() {
    int count = 0;
    if (!EnumDisplayMonitors(nullptr, nullptr, sayMonitor, reinterpret_cast<LPARAM>(&count)))
        return fail("EnumDisplayMonitors failed");
    say("count=" + std::to_string(count));
    return 0;
}

UINT gActivate = 0;

LRESULT CALLBACK ownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == gActivate && gActivate) {
        SetForegroundWindow(window);
        SetFocus(window);
        return GetForegroundWindow() == window;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A plain visible window that stands for the user's editor: a test makes
// it the foreground window, lets the program take the foreground, and then
// checks that it comes back here.
int cmdOwnWindow(double seconds, const wchar_t* title) {
    gActivate = RegisterWindowMessageW(kActivateMessage);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ownWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kOwnWindowClass;
    if (!RegisterClassW(&wc)) return fail("RegisterClass failed");
    HWND window = CreateWindowExW(0, kOwnWindowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return fail("CreateWindow failed");
    SetForegroundWindow(window);
    say("hwnd=" + hex(window) + " pid=" + std::to_string(GetCurrentProcessId()));
    SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == window) {
            DestroyWindow(window);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int cmdSetFocusWindow(const wchar_t* title) {
    HWND window = FindWindowW(kOwnWindowClass, title);
    if (!window) return fail("no driver window titled " + utf8(title) + " (start one with own-window)");
    const UINT activate = RegisterWindowMessageW(kActivateMessage);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, activate, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result);
    if (GetForegroundWindow() != window) return fail("the window did not come to the foreground");
    say("hwnd=" + hex(window));
    say("foreground=1");
    return 0;
}

// Enables or disables a window of the driver's own. When a window that has
// the foreground closes, the system picks another to activate, and which
// one varies; it never picks a disabled window. So a test disables the
// window that had the foreground before a full-screen window opens: if it
// has the foreground again after the close, it was handed back on purpose.
int cmdEnableWindow(const wchar_t* title, bool enable) {
    HWND window = FindWindowW(kOwnWindowClass, title);
    if (!window) return fail("no driver window titled " + utf8(title) + " (start one with own-window)");
    EnableWindow(window, enable ? TRUE : FALSE);
    if ((IsWindowEnabled(window) != FALSE) != enable) return fail("the window kept its state");
    say("hwnd=" + hex(window));
    say(std::string("enabled=") + (enable ? "1" : "0"));
    return 0;
}

// The settings sheet: the program's visible dialog that holds a tab control.
// It is known by that control rather than by its caption, which is 設定 in
// Japanese and another word in another language; no other dialog of the
// program has tabs.
bool isSettingsSheet(HWND dialog) { return FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr) != nullptr; }

HWND settingsSheet() {
    for (HWND dialog : visibleDialogs()) {
        if (isSettingsSheet(dialog)) return dialog;
    }
    return nullptr;
}

HWND sendForWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return nullptr;
    return reinterpret_cast<HWND>(result);
}

// The verbs that work on the controls of a page or a dialog: argv[first] is
// the verb, and its arguments follow. -1 when the verb is not one of them.
int controlVerb(HWND container, int argc, wchar_t** argv, int first) {
    const std::wstring verb = argv[first];
    const int rest = argc - first;  // the verb and its arguments
    unsigned long long n = 0, word = 0;
    auto control = [&](HWND& out) {
        if (rest < 2 || !parseId(argv[first + 1], n) || !container) return false;
        out = GetDlgItem(container, static_cast<int>(n));
        return out != nullptr;
    };
    HWND item = nullptr;
    if (verb == L"set" && rest == 3) {
        if (!control(item)) return fail("no such control");
        sendForWindow(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[first + 2]));
        say("text=" + oneLine(textOf(item)));
        return 0;
    }
    if (verb == L"click" && rest == 2) {
        if (!control(item)) return fail("no such control");
        sendForWindow(item, BM_CLICK, 0, 0);
        say("clicked=1");
        return 0;
    }
    if (verb == L"get" && rest == 2) {
        if (!control(item)) return fail("no such control");
        RECT r = {};
        GetWindowRect(item, &r);
        say("rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom));
        say("text=" + oneLine(textOf(item)));
        say("checked=" + std::to_string(reinterpret_cast<UINT_PTR>(sendForWindow(item, BM_GETCHECK, 0, 0))));
        say("enabled=" + std::string(IsWindowEnabled(item) ? "1" : "0"));
        return 0;
    }
    if (verb == L"hotkey" && rest == 3 && parseNumber(argv[first + 2], word)) {
        if (!control(item)) return fail("no such control");
        sendForWindow(item, HKM_SETHOTKEY, static_cast<WPARAM>(word), 0);
        say("hotkey=" + std::to_string(reinterpret_cast<UINT_PTR>(sendForWindow(item, HKM_GETHOTKEY, 0, 0))));
        return 0;
    }
    if (verb == L"command" && rest == 2 && parseId(argv[first + 1], n)) {
        // Posted: the command may open a dialog or a message box.
        if (!container || !PostMessageW(container, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(n), 0), 0))
            return fail("PostMessage failed");
        say("posted=" + std::to_string(n));
        return 0;
    }
    return -1;
}

// sheet                  the sheet, its caption, its page count and the current page
// sheet page N           select page N
// sheet set ID TEXT      put TEXT into control ID of the current page
// sheet click ID         click button ID of the current page
// sheet get ID           the text and check state of control ID
// sheet hotkey ID WORD   set hotkey control ID (key in the low byte)
// sheet command ID       post menu command ID to the current page, as the
//                        page's popup menu does
// sheet ok|apply|cancel  press the sheet's button
// sheet count            how many settings sheets are shown
int cmdSheet(int argc, wchar_t** argv) {
    if (argc >= 3 && std::wstring(argv[2]) == L"count") {
        int n = 0;
        for (HWND dialog : visibleDialogs())
            if (isSettingsSheet(dialog)) ++n;
        say("count=" + std::to_string(n));
        return 0;
    }
    // A program busy with a page of a loaded machine may not answer the
    // question for its caption at once: a sheet is looked for a little while.
    HWND sheet = nullptr;
    for (const DWORD until = GetTickCount() + 5000;;) {
        if ((sheet = settingsSheet()) || static_cast<LONG>(GetTickCount() - until) >= 0) break;
        Sleep(200);
    }
    if (!sheet) return fail("no settings sheet is shown");
    const std::wstring verb = argc >= 3 ? argv[2] : L"";
    unsigned long long n = 0;
    HWND tab = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    HWND page = sendForWindow(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    if (argc == 2) {
        DWORD_PTR pages = 0, current = 0;
        SendMessageTimeoutW(tab, TCM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &pages);
        SendMessageTimeoutW(tab, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &current);
        RECT r = {};
        GetWindowRect(sheet, &r);
        say("sheet=" + hex(sheet));
        say("caption=" + oneLine(textOf(sheet)));
        say("rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom));
        say("pages=" + std::to_string(pages));
        say("current=" + std::to_string(current));
        say("page=" + hex(page));
        say("title=" + oneLine(textOf(page)));
        return 0;
    }
    if (verb == L"page" && argc == 4 && parseNumber(argv[3], n)) {
        sendForWindow(sheet, PSM_SETCURSEL, static_cast<WPARAM>(n), 0);
        say("page=" + hex(sendForWindow(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
        return 0;
    }
    const int status = controlVerb(page, argc, argv, 2);
    if (status >= 0) return status;
    if (verb == L"apply-enabled" && argc == 3) {
        HWND apply = GetDlgItem(sheet, 0x3021);  // the sheet's Apply button
        say(std::string("enabled=") + (apply && IsWindowEnabled(apply) ? "1" : "0"));
        return 0;
    }
    const int button = verb == L"ok" ? PSBTN_OK : verb == L"apply" ? PSBTN_APPLYNOW : verb == L"cancel" ? PSBTN_CANCEL : -1;
    if (button >= 0 && argc == 3) {
        // Posted: the sheet may answer with a message box of its own.
        if (!PostMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0)) return fail("PostMessage failed");
        say("pressed=" + oneLine(verb));
        return 0;
    }
    return usage();
}

// dialog TITLE VERB ...  the controls of the program's visible dialog with
//                        that caption, by the verbs of a sheet page
int cmdDialog(int argc, wchar_t** argv) {
    if (argc < 4) return usage();
    for (HWND dialog : visibleDialogs()) {
        if (textOf(dialog) != argv[2]) continue;
        const int status = controlVerb(dialog, argc, argv, 3);
        return status >= 0 ? status : usage();
    }
    return fail("no dialog titled " + utf8(argv[2]) + " is shown");
}

int run(int argc, wchar_t** argv) {
    if (argc < 2) return usage();
    const std::wstring command = argv[1];
    auto argument = [&](int i) -> const wchar_t* { return i < argc ? argv[i] : nullptr; };
    auto seconds = [&](int i, double& value) {
        const wchar_t* text = argument(i);
        if (!text) return false;
        wchar_t* end = nullptr;
        value = std::wcstod(text, &end);
        return end && *end == L'\0' && value >= 0;
    };
    unsigned long long number = 0;
    double wait = 0;

    if (command == L"main" && argc == 2) return cmdMain();
    if (command == L"wait-main" && argc == 3 && seconds(2, wait)) return cmdWaitMain(wait);
    if (command == L"wait-exit" && argc == 3 && seconds(2, wait)) return cmdWaitExit(wait);
    if (command == L"tray" && argc == 3) return cmdTray(argv[2]);
    if (command == L"hotkey" && argc == 3 && parseNumber(argv[2], number))
        return postToMain(WM_HOTKEY, static_cast<WPARAM>(number), 0);
    if (command == L"command" && argc == 3 && parseId(argv[2], number))
        return postToMain(WM_COMMAND, static_cast<WPARAM>(number), 0);
    if (command == L"post" && argc == 6) {
        unsigned long long window = 0, message = 0, wParam = 0, lParam = 0;
        if (!parseNumber(argv[2], window) || !parseNumber(argv[3], message) || !parseNumber(argv[4], wParam) ||
            !parseNumber(argv[5], lParam))
            return usage();
        HWND target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        if (!PostMessageW(target, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                          static_cast<LPARAM>(lParam)))
            return fail("PostMessage failed");
        say("posted=1");
        return 0;
    }
    if (command == L"windows" && argc == 2) return cmdWindows();
    if (command == L"messagebox" && argc == 2) return cmdMessageBox();
    if (command == L"press" && argc == 3 && parseId(argv[2], number)) return cmdPress(number);
    if (command == L"filedialog" && argc == 3) return cmdFileDialog(argv[2]);
    if (command == L"colourdialog") return cmdColourDialog(argc, argv);
    if (command == L"foreground" && argc == 2) return cmdForeground();
    if (command == L"broadcast-taskbarcreated" && argc == 2) return cmdBroadcastTaskbarCreated();
    if (command == L"tray-forget" && argc == 2) return cmdTrayForget();
    if (command == L"sheet") return cmdSheet(argc, argv);
    if (command == L"dialog") return cmdDialog(argc, argv);
    if (command == L"regget" && argc == 2) return cmdRegGet();
    if (command == L"monitors" && argc == 2) return cmdMonitors();
    if (command == L"menu-shot" && argc == 3) return cmdMenuShot(argv[2]);
    if (command == L"template-menu") return cmdTemplateMenu(argc, argv);
    if (command == L"own-window" && (argc == 3 || argc == 4) && seconds(2, wait))
        return cmdOwnWindow(wait, argc == 4 ? argv[3] : kOwnWindowTitle);
    if (command == L"setfocus-window" && argc == 3) return cmdSetFocusWindow(argv[2]);
    if (command == L"enable-window" && argc == 4 && parseNumber(argv[3], number) && number <= 1)
        return cmdEnableWindow(argv[2], number == 1);
    return usage();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Plain "\n" line ends, whatever reads the output.
    _setmode(_fileno(stdout), _O_BINARY);
    return run(argc, argv);
}
