// The settings pages' tables against the dialog templates they bind: each
// table's page is made from the program's resources, and every control a row
// names, and every control the table's own code reaches, must be in the
// template and be of the kind the binding treats it as. A table that names a
// control of another page, or of the wrong kind, fails here instead of doing
// nothing on the screen. This executable links resources/corvella.rc and
// makes windows, so it runs on a desktop of its own.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cwctype>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Fakes.h"
#include "core/scheduler/TimedChange.h"
#include "win32/settings_window/SettingsPageTables.h"

namespace {

HINSTANCE self() { return GetModuleHandleW(nullptr); }

INT_PTR CALLBACK bareDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

LONG styleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

bool isButton(HWND window, LONG type) {
    return classOf(window) == L"button" && (styleOf(window) & BS_TYPEMASK) == type;
}

// The kinds of control a binding can treat a control as. The check boxes and
// radio buttons must be automatic ones: the pages never set a button's state
// on a click themselves, they read what the click left.
enum class Kind { CheckBox, Radio, CheckOrRadio, Edit, PushButton, UpDown, HotKey, Swatch, Any };

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::CheckBox: return "an automatic check box";
        case Kind::Radio: return "an automatic radio button";
        case Kind::CheckOrRadio: return "an automatic check box or radio button";
        case Kind::Edit: return "an edit";
        case Kind::PushButton: return "a push button";
        case Kind::UpDown: return "an up-down control";
        case Kind::HotKey: return "a hotkey control";
        case Kind::Swatch: return "a static control without text";
        case Kind::Any: return "a control";
    }
    return "?";
}

testing::AssertionResult isKind(HWND page, int id, Kind kind) {
    HWND control = GetDlgItem(page, id);
    if (!control) return testing::AssertionFailure() << "the template has no control " << id;
    bool right = true;
    switch (kind) {
        case Kind::CheckBox: right = isButton(control, BS_AUTOCHECKBOX); break;
        case Kind::Radio: right = isButton(control, BS_AUTORADIOBUTTON); break;
        case Kind::CheckOrRadio:
            right = isButton(control, BS_AUTOCHECKBOX) || isButton(control, BS_AUTORADIOBUTTON);
            break;
        case Kind::Edit: right = classOf(control) == L"edit"; break;
        case Kind::PushButton: right = isButton(control, BS_PUSHBUTTON) || isButton(control, BS_DEFPUSHBUTTON); break;
        case Kind::UpDown: right = classOf(control) == UPDOWN_CLASSW; break;
        case Kind::HotKey: right = classOf(control) == HOTKEY_CLASSW; break;
        case Kind::Swatch: right = classOf(control) == L"static" && GetWindowTextLengthW(control) == 0; break;
        case Kind::Any: break;
    }
    if (right) return testing::AssertionSuccess();
    char style[16];
    std::snprintf(style, sizeof style, "%08lx", static_cast<unsigned long>(styleOf(control)));
    return testing::AssertionFailure() << "control " << id << " is not " << nameOf(kind) << " (class "
                                       << testing::PrintToString(classOf(control)) << ", style 0x" << style << ")";
}

// The radio buttons of the group a control is in, in template order: the
// dialog's children stand in the order of the template, and a group runs
// from a control with WS_GROUP to the next one.
std::set<int> radioGroupOf(HWND page, HWND control) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    std::size_t at = 0;
    while (at < children.size() && children[at] != control) ++at;
    std::set<int> group;
    if (at == children.size()) return group;
    std::size_t first = at;
    while (first > 0 && !(styleOf(children[first]) & WS_GROUP)) --first;
    for (std::size_t i = first; i < children.size(); ++i) {
        if (i > first && (styleOf(children[i]) & WS_GROUP)) break;
        if (isButton(children[i], BS_AUTORADIOBUTTON)) group.insert(GetDlgCtrlID(children[i]));
    }
    return group;
}

// Writes down every control a table reaches through its surface and how:
// the rows, and the code of its own that the rows and rules hold (the
// interval, the change order, the hotkeys, the enable rules, the editor).
class RecordingSurface : public ControlSurface {
public:
    // Every box answers the same, so that both sides of a rule's conditions
    // are taken over two runs; every number is one that all ranges accept,
    // so that storing goes past the checks.
    explicit RecordingSurface(bool checkedAnswer) : answer_(checkedAnswer) {}
    std::set<std::pair<int, Kind>> reached;

    bool checked(int id) override {
        note(id, Kind::CheckOrRadio);
        return answer_;
    }
    void setChecked(int id, bool) override { note(id, Kind::CheckOrRadio); }
    std::string text(int id) override {
        note(id, Kind::Edit);
        return "1";
    }
    void setText(int id, const std::string&) override { note(id, Kind::Edit); }
    void enable(int id, bool) override { note(id, Kind::Any); }
    void setSpinRange(int id, int, int) override { note(id, Kind::UpDown); }
    unsigned hotKey(int id) override {
        note(id, Kind::HotKey);
        return 0;
    }
    void setHotKey(int id, unsigned) override { note(id, Kind::HotKey); }
    void rangeMessage(int id, int, int) override { note(id, Kind::Edit); }
    bool browseFolder(std::string&) override { return false; }
    bool browseFile(FileKind, std::string&) override { return false; }
    unsigned colour(int id) override {
        note(id, Kind::Swatch);
        return 0;
    }
    void setColour(int id, unsigned) override { note(id, Kind::Swatch); }
    // Answers, so that the row goes on to show the colour chosen.
    bool chooseColour(unsigned& rgb) override {
        rgb = 0x123456;
        return true;
    }

private:
    void note(int id, Kind kind) { reached.insert({id, kind}); }
    bool answer_;
};

// Every table the settings window binds, and for the timed-change editor the
// functions that open it and make its entry.
struct TableCase {
    const char* name;
    PageTable table;
    std::function<void(const PageTable&, ControlSurface&)> more;
};

std::vector<TableCase> allTables() {
    return {
        {"basic", BasicPage(), nullptr},
        {"settings 2", Settings2Page(), nullptr},
        {"settings 3", Settings3Page(), nullptr},
        {"resize", ResizePage(), nullptr},
        {"image processing", ImageProcessingPage(), nullptr},
        {"hotkeys", HotKeyPage(nullptr), nullptr},
        {"panic", PanicPage(), nullptr},
        {"start-up", StartupPage(), nullptr},
        {"shutdown", ShutdownPage(), nullptr},
        {"slideshow", SlideshowPage(), nullptr},
        {"information", InformationPageTable(), nullptr},
        {"timed-change editor", TimedChangeEditor(),
         [](const PageTable& editor, ControlSurface& c) {
             StartTimedChangeEditor(editor, c);
             TimedChange entry;
             FinishTimedChangeEditor(editor, c, entry);
         }},
    };
}

// The checks of one table's rows against its page.
void checkRows(HWND page, const PageTable& table) {
    int row = 0;
    for (const Binding& b : table.rows) {
        SCOPED_TRACE("row " + std::to_string(row++));
        switch (b.kind) {
            case Binding::Kind::Check: EXPECT_TRUE(isKind(page, b.control, Kind::CheckBox)); break;
            case Binding::Kind::Radios: {
                ASSERT_FALSE(b.radios.empty());
                std::set<int> buttons;
                for (const RadioChoice& r : b.radios) {
                    EXPECT_TRUE(isKind(page, r.control, Kind::Radio));
                    buttons.insert(r.control);
                }
                // The row's buttons are the whole group, so a click on one
                // clears the others and no radio of the group is unbound.
                EXPECT_EQ(buttons, radioGroupOf(page, GetDlgItem(page, b.radios.front().control)));
                break;
            }
            case Binding::Kind::Integer:
                EXPECT_TRUE(isKind(page, b.control, Kind::Edit));
                if (b.spin) {
                    ASSERT_TRUE(isKind(page, b.spin, Kind::UpDown));
                    EXPECT_EQ(GetDlgItem(page, b.control),
                              reinterpret_cast<HWND>(SendDlgItemMessageW(page, b.spin, UDM_GETBUDDY, 0, 0)))
                        << "spin " << b.spin << " is not the buddy of edit " << b.control;
                }
                break;
            case Binding::Kind::Text: EXPECT_TRUE(isKind(page, b.control, Kind::Edit)); break;
            case Binding::Kind::BrowseFolder:
            case Binding::Kind::BrowseFile:
                EXPECT_TRUE(isKind(page, b.control, Kind::PushButton));
                EXPECT_TRUE(isKind(page, b.target, Kind::Edit));
                break;
            case Binding::Kind::Colour:
                EXPECT_TRUE(isKind(page, b.control, Kind::PushButton));
                EXPECT_TRUE(isKind(page, b.target, Kind::Swatch));
                break;
            case Binding::Kind::Special:
                for (int id : b.controls) EXPECT_TRUE(isKind(page, id, Kind::Any));
                break;
        }
    }
    for (const auto& [first, second] : table.exclusive) {
        EXPECT_TRUE(isKind(page, first, Kind::CheckBox)) << "exclusive pair";
        EXPECT_TRUE(isKind(page, second, Kind::CheckBox)) << "exclusive pair";
    }
}

// The controls the table reaches when it loads, checks and stores the page,
// runs its rules and takes a notification from each of its controls.
std::set<std::pair<int, Kind>> reachedBy(const TableCase& t) {
    std::set<std::pair<int, Kind>> reached;
    for (bool answer : {false, true}) {
        FakeApp f;
        RecordingSurface surface(answer);
        LoadPage(t.table, f.settings, f.session, surface);
        StorePage(t.table, f.settings, f.session, surface);
        for (const Binding& b : t.table.rows) {
            std::vector<int> ids = b.controls;
            if (b.control) ids.push_back(b.control);
            for (const RadioChoice& r : b.radios) ids.push_back(r.control);
            for (int id : ids) OnControl(t.table, surface, id);
        }
        if (t.more) t.more(t.table, surface);
        reached.insert(surface.reached.begin(), surface.reached.end());
    }
    return reached;
}

TEST(SettingsPageTables, NameControlsOfTheirKindInTheirTemplates) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS | ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, self(), nullptr);
    ASSERT_NE(nullptr, parent);
    std::set<int> templates;
    for (const TableCase& t : allTables()) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(templates.insert(t.table.templateId).second) << "two tables bind template " << t.table.templateId;
        HWND page = CreateDialogParamW(self(), MAKEINTRESOURCEW(t.table.templateId), parent, bareDialog, 0);
        ASSERT_NE(nullptr, page) << "no dialog template " << t.table.templateId;
        checkRows(page, t.table);
        const auto reached = reachedBy(t);
        EXPECT_FALSE(reached.empty());
        for (const auto& [id, kind] : reached) EXPECT_TRUE(isKind(page, id, kind)) << "reached by the table's code";
        DestroyWindow(page);
    }
    DestroyWindow(parent);
}

}  // namespace
