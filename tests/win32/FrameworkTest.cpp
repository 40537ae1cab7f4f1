// The window framework's own promises: for windows, dialogs and property
// pages alike, no exception leaves the window procedure and the object lets
// go of its handle with the last message; a dialog that throws is reported
// and ended, a page is reported and stays; a dialog's commands arrive with
// their id and code; and a popup's items are greyed and checked by their
// rules before it opens.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "resource.h"
#include "win32/framework/CommandRouter.h"
#include "win32/framework/Dialog.h"
#include "win32/framework/PropertySheet.h"
#include "win32/framework/Window.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/UiTexts.h"
#include "win32/platform/Win32Messages.h"

namespace {

class ThrowingWindow : public Window {
public:
    bool Make() {
        return RegisterClassOnce(L"CorvellaFrameworkTest", nullptr) &&
               Create(L"CorvellaFrameworkTest", L"", 0, 0, HWND_MESSAGE);
    }
    std::vector<std::pair<UINT, std::string>> uncaught;
    bool finalMessage = false;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) throw std::runtime_error("boom");
        if (message == WM_APP + 1) throw 42;
        if (message == WM_APP + 2) return 7;
        return Window::HandleMessage(message, wParam, lParam);
    }
    void OnUncaught(UINT message, const char* what) override {
        uncaught.emplace_back(message, what ? what : "(no text)");
        // A report that fails in turn must not escape either.
        if (uncaught.size() == 2) throw std::runtime_error("the report failed");
    }
    void OnFinalMessage() override { finalMessage = true; }
};

TEST(Window, NoExceptionLeavesTheWindowProcedure) {
    ThrowingWindow window;
    ASSERT_TRUE(window.Make());
    HWND handle = window.hwnd();
    ASSERT_NE(nullptr, handle);

    EXPECT_EQ(0, SendMessageW(handle, WM_APP, 0, 0));
    EXPECT_EQ(0, SendMessageW(handle, WM_APP + 1, 0, 0));
    ASSERT_EQ(2u, window.uncaught.size());
    EXPECT_EQ(WM_APP, window.uncaught[0].first);
    EXPECT_EQ("boom", window.uncaught[0].second);
    EXPECT_EQ(WM_APP + 1u, window.uncaught[1].first);
    EXPECT_EQ("(no text)", window.uncaught[1].second);
    // The window goes on answering.
    EXPECT_EQ(7, SendMessageW(handle, WM_APP + 2, 0, 0));

    DestroyWindow(handle);
    EXPECT_TRUE(window.finalMessage);
    EXPECT_EQ(nullptr, window.hwnd());
    EXPECT_FALSE(IsWindow(handle));
}

// Presses OK, as the user would, on every message box of the program that
// shows while it runs, and keeps the text of each in the order they came.
class BoxPresser {
public:
    BoxPresser() : thread_([this] { run(); }) {}
    ~BoxPresser() { stop(); }
    // Every box the code under test showed has been closed before that code
    // returned, so nothing is missed when the presser stops after it.
    std::vector<std::wstring> stop() {
        if (thread_.joinable()) {
            done_ = true;
            thread_.join();
        }
        return texts_;
    }

private:
    void run() {
        while (!done_) {
            HWND box = FindWindowW(L"#32770", UiTextW(UiText::ProgramName).c_str());
            if (!box) {
                Sleep(10);
                continue;
            }
            wchar_t text[1024] = {};
            // The box's text is its static control 0xFFFF.
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            texts_.push_back(text);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // The same box is not read twice while it closes.
            for (int tries = 0; tries < 500 && IsWindow(box); ++tries) Sleep(10);
        }
    }

    std::atomic<bool> done_{false};
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

// A dialog on the timed-change editor's template (any template of the
// program would do) that throws where a case says, and records what reaches
// it. Once running it sets the first edit's text, whose change the edit
// reports as a command, and then sends itself the command that Escape
// becomes; that command ends it, or throws.
enum class Throw { Nowhere, InitDialog, Command, Message, FinalMessage };

class ProbeDialog : public Dialog {
public:
    explicit ProbeDialog(Throw where) : Dialog(IDD_TIMED_CHANGE), where_(where) {}

    HWND seen = nullptr;
    std::vector<std::pair<int, int>> commands;
    bool commandReachedOnMessage = false;
    bool finalMessage = false;

protected:
    BOOL OnInitDialog() override {
        seen = hwnd();
        if (where_ == Throw::InitDialog) throw std::runtime_error("init failed");
        PostMessageW(hwnd(), WM_APP, 0, 0);
        return TRUE;
    }
    void OnCommand(int id, int code) override {
        commands.emplace_back(id, code);
        if (id != IDCANCEL) return;
        if (where_ == Throw::Command) throw 42;
        EndDialog(IDCANCEL);
    }
    bool OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_COMMAND) commandReachedOnMessage = true;
        if (message != WM_APP) return false;
        if (where_ == Throw::Message) throw std::runtime_error("boom");
        SetDlgItemTextW(hwnd(), 1001, L"5");
        PostMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    void OnFinalMessage() override {
        finalMessage = true;
        if (where_ == Throw::FinalMessage) throw std::runtime_error("late");
    }

private:
    Throw where_;
};

// Checks what every run of a dialog or page must leave behind: the object has
// let go of its handle, and the window is gone.
template <class Probe>
void expectLetGo(const Probe& probe) {
    EXPECT_TRUE(probe.finalMessage);
    EXPECT_EQ(nullptr, probe.hwnd());
    ASSERT_NE(nullptr, probe.seen);
    EXPECT_FALSE(IsWindow(probe.seen));
}

TEST(Dialog, CommandsArriveWithTheirIdAndCode) {
    ProbeDialog dialog(Throw::Nowhere);
    BoxPresser presser;
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_EQ(std::vector<std::wstring>{}, presser.stop());
    // The edit tells of its new text with EN_CHANGE (after EN_UPDATE, which
    // some systems send as well); then comes the Escape command.
    ASSERT_FALSE(dialog.commands.empty());
    EXPECT_EQ(std::make_pair(int(IDCANCEL), int(BN_CLICKED)), dialog.commands.back());
    const std::vector<std::pair<int, int>> fromEdit(dialog.commands.begin(), dialog.commands.end() - 1);
    EXPECT_EQ(1, std::count(fromEdit.begin(), fromEdit.end(), std::make_pair(1001, int(EN_CHANGE))));
    for (const auto& command : fromEdit) EXPECT_EQ(1001, command.first);
    // Commands go to OnCommand alone.
    EXPECT_FALSE(dialog.commandReachedOnMessage);
    expectLetGo(dialog);
}

// The reports in the English interface's words, whatever the locale.
struct EnglishInterface {
    int setting = 2;
    EnglishInterface() { FollowLanguageSetting(&setting); }
    ~EnglishInterface() { FollowLanguageSetting(nullptr); }
};

TEST(Dialog, AnExceptionIsReportedAndEndsTheDialog) {
    EnglishInterface english;
    const struct {
        Throw where;
        INT_PTR result;
        const wchar_t* report;
    } cases[] = {
        {Throw::InitDialog, -1, L"An unexpected error occurred (dialog, message 272).\ninit failed"},
        {Throw::Command, -1, L"An unexpected error occurred (dialog, message 273)."},
        {Throw::Message, -1, L"An unexpected error occurred (dialog, message 32768).\nboom"},
        // The dialog had ended as asked; the last message's failure is still
        // reported and goes no further.
        {Throw::FinalMessage, IDCANCEL, L"An unexpected error occurred (dialog, message 130).\nlate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.where));
        ProbeDialog dialog(c.where);
        BoxPresser presser;
        EXPECT_EQ(c.result, dialog.DoModal(nullptr));
        EXPECT_EQ(std::vector<std::wstring>{c.report}, presser.stop());
        expectLetGo(dialog);
    }
}

// A page on the resize page's template: once shown it has a message and a
// command throw, asks whether it still answers, and cancels the sheet.
class ProbePage : public PropertyPage {
public:
    ProbePage() : PropertyPage(IDD_PAGE_RESIZE) {}

    HWND seen = nullptr;
    LRESULT answerAfterFailures = 0;
    bool finalMessage = false;

protected:
    BOOL OnInitDialog() override {
        seen = hwnd();
        PostMessageW(hwnd(), WM_APP, 0, 0);
        return TRUE;
    }
    void OnCommand(int id, int) override {
        if (id == 1046) throw 42;
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) override {
        switch (message) {
            case WM_APP:
                SendMessageW(hwnd(), WM_APP + 1, 0, 0);
                SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(1046, BN_CLICKED), 0);
                answerAfterFailures = SendMessageW(hwnd(), WM_APP + 2, 0, 0);
                PostMessageW(GetParent(hwnd()), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                result = TRUE;
                return true;
            case WM_APP + 1: throw std::runtime_error("boom");
            case WM_APP + 2:
                // A dialog's answer to a sent message is its DWLP_MSGRESULT.
                SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, 7);
                result = TRUE;
                return true;
            default: return false;
        }
    }
    void OnFinalMessage() override { finalMessage = true; }
};

TEST(PropertyPage, AnExceptionIsReportedAndThePageGoesOn) {
    EnglishInterface english;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SheetBase sheet(L"framework test sheet", 0);
    auto owned = std::make_unique<ProbePage>();
    ProbePage& page = *owned;
    sheet.AddPage(std::move(owned));
    BoxPresser presser;
    EXPECT_FALSE(sheet.Run(nullptr));
    const std::vector<std::wstring> reports = {L"An unexpected error occurred (settings page, message 32769).\nboom",
                                               L"An unexpected error occurred (settings page, message 273)."};
    EXPECT_EQ(reports, presser.stop());
    EXPECT_EQ(7, page.answerAfterFailures);
    expectLetGo(page);
}

UINT stateOf(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }

TEST(CommandRouter, RulesGreyAndCheckThePopupsItemsBeforeItOpens) {
    CommandRouter router;
    int ran = 0;
    bool paused = true;
    router.add(100, [&] { ++ran; }, [&] { return CommandRouter::State{true, paused}; });
    router.add(101, [&] { ++ran; }, [] { return CommandRouter::State{false, false}; });
    router.add(102, [&] { ++ran; });
    router.add(103, nullptr);

    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING | MF_GRAYED, 100, L"inside");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 100, L"pause");
    AppendMenuW(popup, MF_STRING | MF_CHECKED, 101, L"open");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 102, L"next");
    AppendMenuW(popup, MF_STRING, 103, L"no handler");
    AppendMenuW(popup, MF_STRING, 104, L"unknown");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"more");

    router.updatePopup(popup);
    EXPECT_EQ(UINT(MF_CHECKED), stateOf(popup, 100) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 101) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(0u, stateOf(popup, 102) & (MF_GRAYED | MF_CHECKED));
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 103) & MF_GRAYED);
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(popup, 104) & MF_GRAYED);
    // A submenu is updated when it opens itself.
    EXPECT_EQ(UINT(MF_GRAYED), stateOf(sub, 100) & MF_GRAYED);

    paused = false;
    router.updatePopup(popup);
    EXPECT_EQ(0u, stateOf(popup, 100) & (MF_GRAYED | MF_CHECKED));

    EXPECT_TRUE(router.route(100));
    EXPECT_TRUE(router.route(102));
    EXPECT_FALSE(router.route(103));
    EXPECT_FALSE(router.route(104));
    EXPECT_EQ(2, ran);
    DestroyMenu(popup);
}

}  // namespace
