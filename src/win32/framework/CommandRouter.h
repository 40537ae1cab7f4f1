#pragma once
// Menu commands and their update rules. Each command has a handler and,
// optionally, a rule that says whether its item is enabled and checked; the
// rules run for every item of a popup just before the popup opens.

#include <windows.h>

#include <functional>
#include <map>

class CommandRouter {
public:
    struct State {
        bool enabled = true;
        bool checked = false;
    };
    using Handler = std::function<void()>;
    using Rule = std::function<State()>;

    void add(UINT id, Handler handler, Rule rule = nullptr);

    // Runs the command's handler; false for a command nobody handles.
    bool route(UINT id) const;

    // WM_INITMENUPOPUP: sets the state of every command item of the popup.
    // Items without a handler are greyed, as nobody would act on them.
    void updatePopup(HMENU popup) const;

private:
    struct Entry {
        Handler handler;
        Rule rule;
    };
    std::map<UINT, Entry> entries_;
};
