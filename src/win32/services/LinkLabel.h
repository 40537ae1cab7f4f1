#pragma once
// A static text that behaves like a link: underlined, blue (red under the
// mouse, purple once used), a hand cursor, the target as its tooltip, and a
// click that opens the target with the system's handler.

#include <windows.h>

#include <string>

// The command that opens target with the handler of web pages, from that
// handler's open command: the command up to its first "%1" argument (quoted
// or not), or the whole command without one, then a space and the target.
std::wstring WebHandlerCommandLine(const std::wstring& openCommand, const std::wstring& target);

class LinkLabel {
public:
    LinkLabel() = default;
    ~LinkLabel();
    LinkLabel(const LinkLabel&) = delete;
    LinkLabel& operator=(const LinkLabel&) = delete;

    // Takes over the static control. Without a target the control's text is
    // the target; without a text the target is shown. The control is then
    // made as large as its text, keeping its alignment.
    bool Attach(HWND control, const std::wstring& target);
    // The parent's WM_CTLCOLORSTATIC for this control: true, with the brush
    // to answer, when the control is this label.
    bool ColourRequest(HWND control, HDC dc, HBRUSH& brush) const;

    COLORREF linkColour = RGB(0, 0, 255);
    COLORREF visitedColour = RGB(85, 26, 139);
    COLORREF hoverColour = RGB(255, 0, 0);

    // WM_DPICHANGED_AFTERPARENT, which a child of a per-monitor aware
    // dialog gets from Windows 10 1703 on when the dialog's DPI changed; the
    // build's headers do not name it.
    static constexpr UINT kDpiChangedAfterParent = 0x02E3;

private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    // Gives the control an underlined copy of a font.
    void underline(HFONT base);
    void repaint();
    void resizeToText();
    void open();

    HWND control_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring target_;
    bool hovering_ = false;
    bool visited_ = false;
};
