// Every text of every dialog fits its control, in both languages and at the
// DPI the test runs at. A text that does not fit is cut off or wraps out of
// sight, and since the font grows with the DPI in steps that dialog units do
// not follow exactly, a text that fits at 96 DPI may not at 144.
//
// Each template is found in each language with FindResourceExW (the
// system's choice of language follows the locale Wine starts in, not the
// thread), made into a hidden dialog, and each static text, push button,
// check box, radio button and group box has its caption measured with the
// font the dialog gave it, against the room its control leaves for text.
// tests/CMakeLists.txt runs this at 96 and at 144 DPI, in a Japanese and in
// an English locale. This executable links resources/corvella.rc, and with
// it the program's manifest: it is per-monitor DPI aware as the program is.
//
// The English templates are also checked for the face they are drawn in.
//
// Texts that the program sets while it runs (the link labels of the
// information page, which size themselves to their text, and the contents of
// edits and lists) are not in the templates and not measured here.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "win32/platform/DpiScale.h"
#include "win32/platform/Win32Text.h"

namespace {

HINSTANCE self() { return GetModuleHandleW(nullptr); }

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::set<WORD>*>(ids)->insert(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

std::set<WORD> dialogIds() {
    std::set<WORD> ids;
    EnumResourceNamesW(self(), kDialogType, collectName, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

// A template in exactly the language asked for; null where the module has
// it only in another one (FindResourceExW would fall back to that).
const DLGTEMPLATE* templateOf(WORD id, WORD language) {
    HRSRC found = FindResourceExW(self(), kDialogType, MAKEINTRESOURCEW(id), language);
    if (!found) return nullptr;
    return static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(self(), found)));
}

INT_PTR CALLBACK bareDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    return lower;
}

std::wstring textOf(HWND window) {
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// The text as it is drawn: a single '&' marks the next letter and is not
// shown, "&&" shows one '&'.
std::wstring withoutMnemonics(const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

int scaled(int pixelsAt96, UINT dpi) { return MulDiv(pixelsAt96, static_cast<int>(dpi), 96); }

// What one control leaves for its text, and how the control lays the text
// out in it.
struct Room {
    const char* kind;
    int width;
    int height;
    bool wraps;
    bool prefixes;  // '&' marks a mnemonic
};

// The room of a control whose text is measured here; false for any other
// control (edits, lists, icons, spin and hotkey controls).
bool roomOf(HWND control, HDC dc, UINT dpi, Room& room) {
    const std::wstring windowClass = classOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client = {};
    GetClientRect(control, &client);
    room.width = client.right;
    room.height = client.bottom;
    room.prefixes = true;
    if (windowClass == L"static") {
        room.kind = "static text";
        room.prefixes = !(style & SS_NOPREFIX);
        switch (style & SS_TYPEMASK) {
            // These three break their text into lines at word boundaries.
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT: room.wraps = true; return true;
            case SS_LEFTNOWORDWRAP:
            case SS_SIMPLE: room.wraps = false; return true;
            default: return false;
        }
    }
    if (windowClass != L"button") return false;
    room.wraps = (style & BS_MULTILINE) != 0;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // The raised edge takes two pixels a side, and the focus
            // rectangle a third one with a pixel of space inside it.
            room.kind = "push button";
            room.width -= 2 * scaled(4, dpi);
            room.height -= 2 * scaled(2, dpi);
            return true;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            // The box or circle is as wide as a menu's check mark, and the
            // text keeps half a character's width away from it.
            room.kind = "check box or radio button";
            room.width -= SystemMetricForDpi(SM_CXMENUCHECK, dpi) + (metrics.tmAveCharWidth + 1) / 2;
            return true;
        case BS_GROUPBOX:
            // The caption sits in the top edge of the frame, a character's
            // width in from its corner, and may not run into the far corner.
            room.kind = "group box";
            room.wraps = false;
            room.width -= 2 * metrics.tmAveCharWidth;
            return true;
        default: return false;
    }
}

struct Measured {
    int width;
    int height;
};

Measured measure(HDC dc, const std::wstring& shown, const Room& room) {
    if (room.wraps) {
        // Lines are broken as the control breaks them; a word longer than
        // the line makes the rectangle wider than the room.
        RECT r = {0, 0, room.width, 0};
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        return {r.right - r.left, r.bottom - r.top};
    }
    SIZE size = {};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return {size.cx, size.cy};
}

// The controls of one dialog whose text does not fit, each with what it
// needs and what it has; and how many controls were measured.
struct DialogFit {
    bool made = false;
    int measured = 0;
    std::vector<std::string> tooSmall;
};

DialogFit fitOf(WORD id, WORD language, HWND parent) {
    DialogFit fit;
    const DLGTEMPLATE* dialogTemplate = templateOf(id, language);
    if (!dialogTemplate) return fit;
    // A page is a child window; the sheet is its parent. Neither is shown.
    HWND dialog = CreateDialogIndirectParamW(self(), dialogTemplate, parent, bareDialog, 0);
    if (!dialog) return fit;
    fit.made = true;
    const UINT dpi = DpiOfWindow(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const std::wstring text = textOf(control);
        if (text.empty()) continue;
        HDC dc = GetDC(control);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        Room room = {};
        if (roomOf(control, dc, dpi, room)) {
            ++fit.measured;
            const Measured needs = measure(dc, room.prefixes ? withoutMnemonics(text) : text, room);
            if (needs.width > room.width || needs.height > room.height) {
                fit.tooSmall.push_back(room.kind + std::string(" ") + std::to_string(GetDlgCtrlID(control)) + " \"" +
                                       Utf8FromWide(text) + "\" needs " + std::to_string(needs.width) + " x " +
                                       std::to_string(needs.height) + " px, has " + std::to_string(room.width) + " x " +
                                       std::to_string(room.height));
            }
        }
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
    }
    DestroyWindow(dialog);
    return fit;
}

class DialogTexts : public testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS |
                                                             ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, self(), nullptr);
        ASSERT_NE(nullptr, parent_);
    }
    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
    }
    HWND parent_ = nullptr;
};

// The DPI that tests/CMakeLists.txt set up for the run; a run meant for 144
// DPI that got 96 would measure nothing new.
TEST_F(DialogTexts, RunAtTheDpiTheTestWasGiven) {
    const char* expected = std::getenv("CORVELLA_EXPECTED_DPI");
    ASSERT_NE(nullptr, expected) << "CORVELLA_EXPECTED_DPI is not set";
    EXPECT_EQ(static_cast<UINT>(std::atoi(expected)), SystemDpi());
    EXPECT_EQ(static_cast<UINT>(std::atoi(expected)), DpiOfWindow(parent_));
}

TEST_F(DialogTexts, FitTheirControlsInBothLanguages) {
    const std::set<WORD> ids = dialogIds();
    ASSERT_FALSE(ids.empty());
    std::map<WORD, int> measuredIn[2];
    const WORD languages[] = {kJapanese, kEnglish};
    for (int l = 0; l < 2; ++l) {
        for (WORD id : ids) {
            SCOPED_TRACE("dialog " + std::to_string(id) + (languages[l] == kJapanese ? ", Japanese" : ", English") +
                         ", " + std::to_string(SystemDpi()) + " DPI");
            const DialogFit fit = fitOf(id, languages[l], parent_);
            ASSERT_TRUE(fit.made) << "the template cannot be made into a dialog";
            measuredIn[l][id] = fit.measured;
            for (const std::string& control : fit.tooSmall) ADD_FAILURE() << control;
        }
    }
    // Both languages have the same controls; a language whose texts were
    // not found measured fewer of them.
    EXPECT_EQ(measuredIn[0], measuredIn[1]);
    int total = 0;
    for (const auto& dialog : measuredIn[0]) total += dialog.second;
    EXPECT_GT(total, 100) << "far fewer texts than the pages have";
}

// A control that reaches past its dialog's edge is cut off, and two that
// overlap hide each other's texts or take each other's clicks; a template
// that grows must move its controls, not stack them. Group boxes frame
// other controls, and a spin control sits on its edit by design.
TEST_F(DialogTexts, ControlsLieInsideTheirDialogAndApart) {
    int checked = 0;
    for (WORD language : {kJapanese, kEnglish}) {
        for (WORD id : dialogIds()) {
            SCOPED_TRACE("dialog " + std::to_string(id) + (language == kJapanese ? ", Japanese" : ", English") + ", " +
                         std::to_string(SystemDpi()) + " DPI");
            const DLGTEMPLATE* dialogTemplate = templateOf(id, language);
            ASSERT_NE(nullptr, dialogTemplate);
            HWND dialog = CreateDialogIndirectParamW(self(), dialogTemplate, parent_, bareDialog, 0);
            ASSERT_NE(nullptr, dialog);
            RECT client = {};
            GetClientRect(dialog, &client);
            struct Placed {
                int id;
                RECT rect;
            };
            std::vector<Placed> placed;
            for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
                RECT r = {};
                GetWindowRect(control, &r);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                if (IsRectEmpty(&r)) continue;
                const int controlId = GetDlgCtrlID(control);
                RECT inside = {};
                IntersectRect(&inside, &r, &client);
                EXPECT_TRUE(EqualRect(&inside, &r))
                    << "control " << controlId << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
                    << " reaches past the dialog's " << client.right << " x " << client.bottom;
                const bool frame = classOf(control) == L"button" &&
                                   (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
                if (frame || classOf(control) == L"msctls_updown32") continue;
                for (const Placed& other : placed) {
                    RECT both = {};
                    EXPECT_FALSE(IntersectRect(&both, &r, &other.rect))
                        << "controls " << other.id << " and " << controlId << " overlap";
                }
                placed.push_back({controlId, r});
                ++checked;
            }
            DestroyWindow(dialog);
        }
    }
    EXPECT_GT(checked, 100);
}

// Whether a font draws two characters with the same pixels.
bool drawnAlike(HDC reference, HFONT font, wchar_t a, wchar_t b) {
    const int side = 64;
    const auto draw = [&](wchar_t c) {
        std::vector<COLORREF> pixels;
        HDC dc = CreateCompatibleDC(reference);
        HBITMAP bitmap = CreateCompatibleBitmap(reference, side, side);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        RECT all = {0, 0, side, side};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutW(dc, 4, 4, &c, 1);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    return draw(a) == draw(b);
}

// An English page may be shown on a Japanese system. The face the system
// prefers there draws a path's backslashes as yen signs; the English
// templates name a Western face that keeps them backslashes, in any locale.
TEST_F(DialogTexts, EnglishOnesAreDrawnInAWesternFaceInEveryLocale) {
    int checked = 0;
    for (WORD id : dialogIds()) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        const DLGTEMPLATE* dialogTemplate = templateOf(id, kEnglish);
        ASSERT_NE(nullptr, dialogTemplate);
        HWND dialog = CreateDialogIndirectParamW(self(), dialogTemplate, parent_, bareDialog, 0);
        ASSERT_NE(nullptr, dialog);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(nullptr, font);
        HDC dc = GetDC(dialog);
        HGDIOBJ previous = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        FONTSIGNATURE signature = {};
        const int charset = GetTextCharsetInfo(dc, &signature, 0);
        EXPECT_EQ(L"Tahoma", std::wstring(face)) << "the face the system chose: " << Utf8FromWide(face);
        EXPECT_NE(SHIFTJIS_CHARSET, charset);
        EXPECT_FALSE(signature.fsCsb[0] & FS_JISJAPAN) << "a face made for the Japanese code page";
        EXPECT_FALSE(drawnAlike(dc, font, L'\\', 0x00A5)) << "the backslash looks like a yen sign";
        SelectObject(dc, previous);
        ReleaseDC(dialog, dc);
        DestroyWindow(dialog);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
