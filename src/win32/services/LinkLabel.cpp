/*
 * Turns a static control into a web link with an underlined font, a tooltip and a hand cursor.
 * Attach() prepares the control and installs a window subclass, whose procedure tracks hovering
 * and clicks, repaints and opens the target. The colours are applied separately, when the owner of
 * the dialog passes a colour request to ColourRequest(). The subclass keeps a raw pointer to this
 * object, so the object must stay at its address while attached; the destructor removes the
 * subclass.
 */
#include "win32/services/LinkLabel.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

namespace {

// The default value of a key below HKEY_CLASSES_ROOT.
bool ReadDefaultValue(const std::wstring& key, std::wstring& value) {
    wchar_t buffer[1024] = {};
    // The size is in bytes, not characters. A value too long for the buffer makes the query fail,
    // and the function returns false.
    LONG size = sizeof buffer;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS) return false;
    buffer[sizeof buffer / sizeof buffer[0] - 1] = L'\0';
    value = buffer;
    return true;
}

}  // namespace

LinkLabel::~LinkLabel() {
    // control_ is null if the control was destroyed first, since WM_NCDESTROY clears it.
    if (control_) RemoveWindowSubclass(control_, Subclass, 1);
    if (tooltip_) DestroyWindow(tooltip_);
    if (font_) DeleteObject(font_);
}

bool LinkLabel::Attach(HWND control, const std::wstring& target) {
    if (!control) return false;
    control_ = control;
    // Clicks are reported only with this style.
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | SS_NOTIFY);
    const int n = GetWindowTextLengthW(control);
    std::vector<wchar_t> text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(control, text.data(), n + 1);
    // Caption and target stand in for each other: without a target the caption is the address, and
    // an empty caption shows the target.
    target_ = target.empty() ? std::wstring(text.data()) : target;
    if (n == 0) SetWindowTextW(control, target_.c_str());

    // The font must be set before resizeToText(), which measures with it.
    underline(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    resizeToText();

    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, GetParent(control), nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (tooltip_) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        // IDISHWND makes uId a window handle, so the tool covers the whole control without a
        // rectangle. SUBCLASS lets the tooltip watch the control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(control);
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = &target_[0];
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The result depends on the subclass alone; a missing tooltip or underlined font does not make
    // Attach() fail.
    return SetWindowSubclass(control, Subclass, 1, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

bool LinkLabel::ColourRequest(HWND control, HDC dc, HBRUSH& brush) const {
    if (control != control_) return false;
    // Hovering takes precedence over visited, and visited over the plain link colour.
    SetTextColor(dc, hovering_ ? hoverColour : visited_ ? visitedColour : linkColour);
    SetBkMode(dc, TRANSPARENT);
    // A stock brush that paints nothing, so the parent's background shows through; the caller need
    // not delete it.
    brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return true;
}

// Makes an underlined copy of base and gives it to the control. If a step fails, the font in use
// stays.
void LinkLabel::underline(HFONT base) {
    if (!base) base = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW face = {};
    if (!GetObjectW(base, sizeof face, &face)) return;
    face.lfUnderline = TRUE;
    HFONT font = CreateFontIndirectW(&face);
    if (!font) return;
    SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The control no longer uses the one before.
    if (font_) DeleteObject(font_);
    font_ = font;
}

void LinkLabel::repaint() {
    // The label draws no background of its own: the parent repaints what
    // lies under it first.
    RECT r;
    GetWindowRect(control_, &r);
    HWND parent = GetParent(control_);
    // The two points are the rectangle's corners, converted from screen to parent coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(parent, &r, TRUE);
    // Paints now instead of when the message queue is empty, so a click shows its colour before
    // open() starts.
    UpdateWindow(parent);
}

// Fits the control to its text, so that only the text itself reacts to the mouse, while keeping
// the place the alignment gave it.
void LinkLabel::resizeToText() {
    const int n = GetWindowTextLengthW(control_);
    std::vector<wchar_t> text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(control_, text.data(), n + 1);
    HDC dc = GetDC(control_);
    if (!dc) return;
    // A new device context has the system font selected, which would give the wrong size.
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : reinterpret_cast<HFONT>(SendMessageW(control_, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    const BOOL measured = GetTextExtentPoint32W(dc, text.data(), n, &extent);
    SelectObject(dc, old);
    ReleaseDC(control_, dc);
    if (!measured) return;

    RECT r;
    GetWindowRect(control_, &r);
    MapWindowPoints(nullptr, GetParent(control_), reinterpret_cast<POINT*>(&r), 2);
    const LONG_PTR style = GetWindowLongPtrW(control_, GWL_STYLE);
    // Keeps vertically centred text in place: a 20-pixel control with 14-pixel text moves its top
    // down by 3.
    if (style & SS_CENTERIMAGE) r.top += ((r.bottom - r.top) - extent.cy) / 2;
    r.bottom = r.top + extent.cy;
    // The type bits are a number, not separate flags, so they are masked and compared whole. For
    // centred text 80 wide in a control 200 wide, left moves by 60 and right becomes left + 80.
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: r.left += ((r.right - r.left) - extent.cx) / 2; break;
        case SS_RIGHT: r.left = r.right - extent.cx; break;
        default: break;
    }
    r.right = r.left + extent.cx;
    SetWindowPos(control_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Cuts the command at its file placeholder and appends the target, so '"b.exe" -u "%1"' with
// target x gives '"b.exe" -u  x'. The quoted form is sought first, as finding %1 alone would leave
// its opening quote behind. Without a placeholder the whole command is kept.
std::wstring WebHandlerCommandLine(const std::wstring& openCommand, const std::wstring& target) {
    std::size_t cut = openCommand.find(L"\"%1\"");
    if (cut == std::wstring::npos) cut = openCommand.find(L"%1");
    return openCommand.substr(0, cut) + L" " + target;
}

void LinkLabel::open() {
    const HINSTANCE done = ShellExecuteW(nullptr, L"open", target_.c_str(), nullptr, nullptr, SW_SHOW);
    // ShellExecuteW reports success with a value above 32.
    if (reinterpret_cast<INT_PTR>(done) > 32) return;
    // Where the system has no handler for the address itself, the handler
    // of web pages is given it.
    std::wstring type, command;
    // The extension's default value names a file type, and the open command is stored below that
    // type's key.
    if (!ReadDefaultValue(L".htm", type) || type.empty()) return;
    if (!ReadDefaultValue(type + L"\\shell\\open\\command", command) || command.empty()) return;
    std::wstring line = WebHandlerCommandLine(command, target_);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
        // Closing the handles does not end the process; it only gives up this program's
        // references.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

LRESULT CALLBACK LinkLabel::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR data) {
    LinkLabel* self = reinterpret_cast<LinkLabel*>(data);
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
            // Returning without the default handling keeps the arrow cursor from being put back.
            return TRUE;
        case WM_MOUSEMOVE:
            // Moves arrive continually, but only the first after entering repaints and asks for
            // tracking. A tracking request ends with its leave message, so each entry needs a new
            // one.
            if (!self->hovering_) {
                self->hovering_ = true;
                // The leave is reported instead of polled.
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
                self->repaint();
            }
            break;
        case WM_MOUSELEAVE:
            self->hovering_ = false;
            self->repaint();
            break;
        case WM_LBUTTONUP:
            self->visited_ = true;
            self->repaint();
            self->open();
            break;
        case kDpiChangedAfterParent:
            // The system has scaled the dialog and its own font to the new
            // DPI, but not this label's underlined copy of that font.
            if (HFONT scaled = reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0))) {
                // The font comes first again, because the new size is measured with it.
                self->underline(scaled);
                self->resizeToText();
            }
            break;
        case WM_NCDESTROY:
            // This is the last message the window receives. The subclass is removed and the handle
            // cleared here, so the destructor does not use a dead window.
            RemoveWindowSubclass(hwnd, Subclass, 1);
            self->control_ = nullptr;
            break;
        default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
