// Shows the settings sheet's thirteen page templates in a property sheet of
// their own, with no behaviour behind them, so that their layout can be
// looked at and photographed apart from the program.
//
//   PageGallery [FIRST]
//       shows the sheet with tab FIRST (0 to 12) selected, until it is closed.
//   PageGallery --tour FOLDER PAGE...
//       selects each tab PAGE in turn. When a tab has been drawn, it writes
//       FOLDER\page-NN.ready holding the sheet's window rectangle on the
//       screen ("left top right bottom"), and goes on to the next tab once
//       FOLDER\page-NN.done exists. After the last tab the sheet closes.
//       scripts/page-gallery.sh takes the screenshots in between.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "resource.h"

namespace {

// In the order of the tabs.
const WORD kPages[] = {
    IDD_PAGE_FOLDERS, IDD_PAGE_BASIC,    IDD_PAGE_SETTINGS2, IDD_PAGE_SETTINGS3, IDD_PAGE_RESIZE,
    IDD_PAGE_IMAGE,   IDD_PAGE_HOTKEYS,  IDD_PAGE_PANIC,     IDD_PAGE_STARTUP,   IDD_PAGE_SHUTDOWN,
    IDD_PAGE_SLIDESHOW, IDD_PAGE_IMAGE_LIST, IDD_PAGE_INFORMATION,
};
constexpr int kPageCount = static_cast<int>(sizeof kPages / sizeof kPages[0]);

// Claims the initial focus and does nothing else: the gallery shows layout,
// not behaviour.
INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The tour's state. It lives in the sheet's timer, which the modal loop of
// PropertySheetW keeps running.
struct Tour {
    std::wstring folder;
    std::vector<int> pages;
    std::size_t current = 0;
    enum { Select, Settle, AwaitShot } step = Select;
    DWORD selectedAt = 0;
};
Tour tour;
bool touring = false;

std::wstring flagFile(int page, const wchar_t* suffix) {
    wchar_t name[32];
    std::swprintf(name, 32, L"\\page-%02d.%ls", page, suffix);
    return tour.folder + name;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The ready file is written under another name and renamed, so the script
// never reads it half-written.
void announce(HWND sheet, int page) {
    RECT r = {};
    GetWindowRect(sheet, &r);
    const std::wstring ready = flagFile(page, L"ready");
    const std::wstring partial = ready + L".part";
    FILE* f = _wfopen(partial.c_str(), L"wb");
    if (!f) return;
    std::fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    std::fclose(f);
    MoveFileExW(partial.c_str(), ready.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void CALLBACK TourStep(HWND sheet, UINT, UINT_PTR timer, DWORD now) {
    const int page = tour.pages[tour.current];
    switch (tour.step) {
    case Tour::Select:
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
        tour.selectedAt = now;
        tour.step = Tour::Settle;
        break;
    case Tour::Settle:
        // Give the new page time to be created and painted completely.
        if (now - tour.selectedAt < 800) break;
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        announce(sheet, page);
        tour.step = Tour::AwaitShot;
        break;
    case Tour::AwaitShot:
        if (!exists(flagFile(page, L"done"))) break;
        if (++tour.current == tour.pages.size()) {
            KillTimer(sheet, timer);
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            break;
        }
        tour.step = Tour::Select;
        break;
    }
}

int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED && touring) SetTimer(sheet, 1, 100, TourStep);
    return 0;
}

bool parsePage(const wchar_t* text, int& page) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    if (end == text || *end || value < 0 || value >= kPageCount) return false;
    page = static_cast<int>(value);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: PageGallery [FIRST] | PageGallery --tour FOLDER PAGE...  (pages 0 to %d)\n",
                 kPageCount - 1);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 0;
    if (argc >= 2 && std::wcscmp(argv[1], L"--tour") == 0) {
        if (argc < 4) return usage();
        tour.folder = argv[2];
        for (int i = 3; i < argc; ++i) {
            int page = 0;
            if (!parsePage(argv[i], page)) return usage();
            tour.pages.push_back(page);
        }
        touring = true;
        first = tour.pages.front();
    } else if (argc == 2) {
        if (!parsePage(argv[1], first)) return usage();
    } else if (argc > 2) {
        return usage();
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    PROPSHEETPAGEW pages[kPageCount] = {};
    HPROPSHEETPAGE handles[kPageCount] = {};
    for (int i = 0; i < kPageCount; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].hInstance = GetModuleHandleW(nullptr);
        pages[i].pszTemplate = MAKEINTRESOURCEW(kPages[i]);
        pages[i].pfnDlgProc = PageProc;
        handles[i] = CreatePropertySheetPageW(&pages[i]);
        if (!handles[i]) {
            std::fprintf(stderr, "PageGallery: page template %u does not load\n", kPages[i]);
            return 1;
        }
    }

    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_USECALLBACK;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = L"設定";
    header.nPages = kPageCount;
    header.nStartPage = static_cast<UINT>(first);
    header.phpage = handles;
    header.pfnCallback = SheetCallback;
    return PropertySheetW(&header) < 0 ? 1 : 0;
}
