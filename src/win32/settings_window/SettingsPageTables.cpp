#include "win32/settings_window/SettingsPageTables.h"

#include "core/catalogue/ChangeOrder.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/PictoraApp.h"

using App = CPictoraApp;

namespace {

// The interval is one setting in milliseconds, edited as whole minutes and
// seconds; what is below a second is lost when the page stores it.
Binding Interval(int minutes, int minutesSpin, int seconds, int secondsSpin) {
    const Binding m = Integer(minutes, nullptr, 0, 10000, minutesSpin);
    const Binding s = Integer(seconds, nullptr, 0, 59, secondsSpin);
    Binding b;
    b.kind = Binding::Kind::Special;
    b.controls = {minutes, seconds};
    b.load = [=](App& app, ControlSurface& c) {
        c.setSpinRange(minutesSpin, m.min, m.max);
        c.setSpinRange(secondsSpin, s.min, s.max);
        c.setText(minutes, std::to_string(app.nTimeSpan / 60000));
        c.setText(seconds, std::to_string((app.nTimeSpan / 1000) % 60));
    };
    b.validate = [=](ControlSurface& c) {
        for (const Binding* part : {&m, &s}) {
            int v;
            if (!ParseInteger(c.text(part->control), v) || v < part->min || v > part->max) {
                c.rangeMessage(part->control, part->min, part->max);
                return false;
            }
        }
        return true;
    };
    b.store = [=](App& app, ControlSurface& c) {
        int mm = 0, ss = 0;
        ParseInteger(c.text(minutes), mm);
        ParseInteger(c.text(seconds), ss);
        app.nTimeSpan = (mm * 60 + ss) * 1000;
    };
    return b;
}

// The change order is the kind of the order state's strategy, not a member:
// it is shown from the strategy and stored through setOrder, which keeps the
// present sequence when the kind stays the same.
Binding Order(std::vector<RadioChoice> radios) {
    Binding b;
    b.kind = Binding::Kind::Special;
    for (const RadioChoice& r : radios) b.controls.push_back(r.control);
    b.load = [=](App& app, ControlSurface& c) {
        const int kind = app.orderState ? app.orderState->order().kind() : 0;
        for (const RadioChoice& r : radios) c.setChecked(r.control, r.value == kind);
    };
    b.store = [=](App& app, ControlSurface& c) {
        if (!app.orderState) return;
        int kind = app.orderState->order().kind();
        for (const RadioChoice& r : radios)
            if (c.checked(r.control)) kind = r.value;
        app.orderState->setOrder(kind);
    };
    return b;
}

// One hotkey control per slot. The page marks nothing modified when a
// hotkey changes, but stores every slot whenever the sheet applies.
Binding HotKeys(std::vector<int> slotControls) {
    Binding b;
    b.kind = Binding::Kind::Special;
    b.load = [=](App& app, ControlSurface& c) {
        for (std::size_t i = 0; i < slotControls.size(); ++i) {
            const HotKeyBinding& k = app.HotKeys[i];
            c.setHotKey(slotControls[i], (k.key & 0xFFu) | (ControlModifiersFromStored(k.modifiers) << 8));
        }
    };
    b.store = [=](App& app, ControlSurface& c) {
        for (std::size_t i = 0; i < slotControls.size(); ++i) {
            const unsigned word = c.hotKey(slotControls[i]);
            app.HotKeys[i].key = static_cast<std::uint16_t>(word & 0xFFu);
            app.HotKeys[i].modifiers = static_cast<std::uint16_t>(StoredModifiersFromControl((word >> 8) & 0xFFu));
        }
    };
    return b;
}

// The change at start-up or shutdown: the named file only counts when the
// change is on and the file was chosen over the automatic choice.
std::function<void(ControlSurface&)> ChangeRules(int change, int automatic, int named, int file, int browse) {
    return [=](ControlSurface& c) {
        const bool on = c.checked(change);
        c.enable(automatic, on);
        c.enable(named, on);
        c.enable(file, on && c.checked(named));
        c.enable(browse, on && c.checked(named));
    };
}

}  // namespace

PageTable BasicPage() {
    PageTable page;
    page.rows = {
        Check(1052, &App::bEnableAutoChange),
        Interval(1001, 1019, 1025, 1038),
        Radios({{1002, 0}, {1003, 1}, {1004, 2}, {1005, 3}, {1007, 4}}, &App::nMethod).withRules(),
        Integer(1006, &App::nShikii, 0, 100),
        Order({{1009, 0}, {1010, 1}, {1012, 3}, {1013, 4}}),
    };
    // The threshold only matters to the two styles that decide by size.
    page.rules = [](ControlSurface& c) { c.enable(1006, c.checked(1005) || c.checked(1007)); };
    return page;
}

PageTable Settings2Page() {
    PageTable page;
    page.rows = {
        Check(1011, &App::bDisableSecondExe).withRules(),
        Check(1012, &App::bChangeAndExecute).withRules(),
        Text(1001, &App::szChangeAndExecutePath),
        BrowseFile(1028, 1001, FileKind::Program),
        Text(1051, &App::szChangeAndExecuteCommandLine),
        Check(1013, &App::bChangeAndPlaySound).withRules(),
        Text(1006, &App::szChangeAndPlaySound),
        BrowseFile(1014, 1006, FileKind::Sound),
        Check(1030, &App::bDisableWhenScreenSaver).withRules(),
        Check(1020, &App::bDisableInPaticularRunning).withRules(),
    };
    // A disabled control keeps its text, and the text is still stored.
    page.rules = [](ControlSurface& c) {
        const bool execute = c.checked(1012), sound = c.checked(1013), programs = c.checked(1020);
        for (int id : {1001, 1028, 1051}) c.enable(id, execute);
        for (int id : {1006, 1014}) c.enable(id, sound);
        for (int id : {1018, 1029, 1019}) c.enable(id, programs);
    };
    return page;
}

PageTable Settings3Page() {
    PageTable page;
    page.rows = {
        Check(1039, &App::bDisableCPUUsage).withRules(),
        Integer(1040, &App::nDisableCPUUsage, 1, 100),
        Check(1045, &App::bTransIcon),
        Check(1044, &App::bClockChange).withRules(),
    };
    page.rules = [](ControlSurface& c) {
        c.enable(1040, c.checked(1039));
        const bool timed = c.checked(1044);
        for (int id : {1018, 1029, 1012}) c.enable(id, timed);
    };
    return page;
}

PageTable ResizePage() {
    PageTable page;
    page.rows = {
        Radios({{1046, 0}, {1047, 1}, {1059, 3}, {1056, 2}}, &App::nResizeMethod),
        Radios({{1053, 0}, {1054, 1}, {1055, 2}, {1014, 3}, {1015, 4}, {1016, 5}, {1017, 6}, {1018, 7}, {1019, 8}},
               &App::nTileStartPoint),
        Check(1013, &App::bPreserveAspect),
    };
    return page;
}

PageTable ImageProcessingPage() {
    PageTable page;
    page.rows = {
        Check(1011, &App::bGraphFlipLR),
        Check(1012, &App::bGraphFlipUD),
        Check(1013, &App::bGraphWhiteAndBlack),
        Check(1020, &App::bGraphSepiaColor),
        Check(1021, &App::bGraphNegative),
        Check(1022, &App::bGraphDitherType1),
        Check(1023, &App::bGraphDitherType2),
        Check(1024, &App::bGraphBlur),
        Text(1001, &App::szTempPath),
        BrowseFolder(1010, 1001),
    };
    // Grey and sepia, and the two dither patterns, exclude each other.
    page.exclusive = {{1013, 1020}, {1022, 1023}};
    return page;
}

PageTable HotKeyPage(std::function<void()> reregister) {
    PageTable page;
    page.rows = {HotKeys({1013, 1014, 1015, 1016, 1017, 1018, 1032})};
    page.applied = std::move(reregister);
    return page;
}

PageTable PanicPage() {
    PageTable page;
    page.rows = {
        Text(1001, &App::szPanicWallPaperFile),
        BrowseFile(1010, 1001),
        Check(1011, &App::bPanicChangeAndStop),
        Check(1012, &App::bPanicChangeAndBlackOut),
    };
    return page;
}

PageTable StartupPage() {
    PageTable page;
    page.rows = {
        Check(1011, &App::bChangeWhenStart).withRules(),
        Radios({{1002, 1}, {1003, 0}}, &App::bAutoChangeWhenStart).withRules(),
        Text(1001, &App::szFileWhenStart),
        BrowseFile(1010, 1001),
        Radios({{1041, 0}, {1042, 2}, {1006, 1}}, &App::nStartupPauseMethod),
    };
    page.rules = ChangeRules(1011, 1002, 1003, 1001, 1010);
    return page;
}

PageTable ShutdownPage() {
    PageTable page;
    page.rows = {
        Check(1011, &App::bChangeWhenEnd).withRules(),
        Radios({{1002, 1}, {1003, 0}}, &App::bAutoChangeWhenEnd).withRules(),
        Text(1001, &App::szFileWhenEnd),
        BrowseFile(1010, 1001),
    };
    page.rules = ChangeRules(1011, 1002, 1003, 1001, 1010);
    return page;
}

PageTable SlideshowPage() {
    PageTable page;
    page.rows = {
        Integer(1001, &App::nSlideShowInterval, 0, 100000),
        // The two flags are stored with the page but do not enable Apply.
        Check(1011, &App::bSlideShowFullScreen).noModify(),
        Check(1012, &App::bSlideShowFitToGraph).noModify(),
    };
    return page;
}

// The editor's fields belong to no setting: the table checks them, runs the
// enable rules and the browse button, and FinishTimedChangeEditor reads them.
namespace {
constexpr int kEveryHour = 1002, kEveryDay = 1003, kAutomatic = 1004, kNamedFile = 1005;
constexpr int kHourlyMinute = 1001, kDailyHour = 1006, kDailyMinute = 1025, kFile = 1008, kBrowse = 1010;
}  // namespace

PageTable TimedChangeEditor() {
    PageTable editor;
    editor.rows = {
        Radios({{kEveryHour, 0}, {kEveryDay, 1}}, nullptr).withRules(),
        Integer(kHourlyMinute, nullptr, 0, 59),
        Integer(kDailyHour, nullptr, 0, 23),
        Integer(kDailyMinute, nullptr, 0, 59),
        Radios({{kAutomatic, 1}, {kNamedFile, 0}}, nullptr).withRules(),
        BrowseFile(kBrowse, kFile),
    };
    editor.rules = [](ControlSurface& c) {
        c.enable(kHourlyMinute, c.checked(kEveryHour));
        c.enable(kDailyHour, c.checked(kEveryDay));
        c.enable(kDailyMinute, c.checked(kEveryDay));
        c.enable(kFile, c.checked(kNamedFile));
        c.enable(kBrowse, c.checked(kNamedFile));
    };
    return editor;
}

void StartTimedChangeEditor(const PageTable& editor, ControlSurface& c) {
    for (int id : {kHourlyMinute, kDailyHour, kDailyMinute}) c.setText(id, "0");
    c.setText(kFile, "");
    c.setChecked(kEveryHour, true);
    c.setChecked(kEveryDay, false);
    c.setChecked(kAutomatic, true);
    c.setChecked(kNamedFile, false);
    if (editor.rules) editor.rules(c);
}

bool FinishTimedChangeEditor(const PageTable& editor, ControlSurface& c, TimedChange& entry) {
    if (!ValidatePage(editor, c)) return false;
    auto number = [&](int id) {
        int v = 0;
        ParseInteger(c.text(id), v);
        return v;
    };
    if (c.checked(kEveryHour)) {
        entry.hour = -1;
        entry.minute = number(kHourlyMinute);
    } else {
        entry.hour = number(kDailyHour);
        entry.minute = number(kDailyMinute);
    }
    if (c.checked(kAutomatic)) {
        entry.autoChange = 1;
        entry.path.clear();
    } else {
        entry.autoChange = 0;
        entry.path = c.text(kFile);
    }
    return true;
}
