/*
 * Builds one table per settings page, plus one for the timed change editor, for the functions of
 * PageBinding to walk. The numbers are control ids that mean something only within their own page;
 * 1001, for one, is a different field from page to page. Most rows tie one control to one member,
 * while the interval, the order and the hotkeys use special rows whose lambdas capture the ids by
 * value, as they run long after the builder has returned. The timed change editor has no settings
 * behind it: it is filled by StartTimedChangeEditor, runs through OnControl, and is read by
 * FinishTimedChangeEditor.
 */
#include "core/settings_window/SettingsPages.h"

#include "core/catalogue/ChangeOrder.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"

namespace {

// The interval is one setting in milliseconds, edited as whole minutes and
// seconds; what is below a second is lost when the page stores it.
Binding Interval(int minutes, int minutesSpin, int seconds, int secondsSpin) {
    // These two never become rows; they only carry the ranges that the lambdas below use for the
    // spin controls, the check and the message.
    const Binding m = Field(minutes, 0, 10000, minutesSpin);
    const Binding s = Field(seconds, 0, 59, secondsSpin);
    Binding b;
    b.kind = Binding::Kind::Special;
    // Without this list OnControl would not find the row, and typing in either field would not
    // mark the page modified.
    b.controls = {minutes, seconds};
    b.load = [=](AppSettings& settings, Session&, ControlSurface& c) {
        c.setSpinRange(minutesSpin, m.min, m.max);
        c.setSpinRange(secondsSpin, s.min, s.max);
        // 600000 shows as 10 minutes 0 seconds; 90500 shows as 1 and 30 and is stored back as
        // 90000. The file may hold up to INT_MAX, which shows as 35791 minutes and is refused
        // until it is lowered to 10000 or less.
        c.setText(minutes, std::to_string(settings.intervalMs / 60000));
        c.setText(seconds, std::to_string((settings.intervalMs / 1000) % 60));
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
    // Runs only after validate has accepted both texts. The largest result, 10000 minutes 59
    // seconds, is 600059000 and fits an int; 0 and 0 is accepted and stores 0.
    b.store = [=](AppSettings& settings, Session&, ControlSurface& c) {
        int mm = 0, ss = 0;
        ParseInteger(c.text(minutes), mm);
        ParseInteger(c.text(seconds), ss);
        settings.intervalMs = (mm * 60 + ss) * 1000;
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
    b.load = [=](AppSettings&, Session& session, ControlSurface& c) {
        // A session without an order shows kind 0. A kind with no radio of its own, such as 2 on
        // the basic page, leaves all of them off.
        const int kind = session.order ? session.order->order().kind() : 0;
        for (const RadioChoice& r : radios) c.setChecked(r.control, r.value == kind);
    };
    b.store = [=](AppSettings&, Session& session, ControlSurface& c) {
        if (!session.order) return;
        // Starting from the present kind means that with no radio selected setOrder receives the
        // kind it already has, and the sequence survives.
        int kind = session.order->order().kind();
        for (const RadioChoice& r : radios)
            if (c.checked(r.control)) kind = r.value;
        session.order->setOrder(kind);
    };
    return b;
}

// One hotkey control per slot. The page marks nothing modified when a
// hotkey changes, but stores every slot whenever the sheet applies.
Binding HotKeys(std::vector<int> slotControls) {
    // The controls list stays empty, so OnControl matches no row for a hotkey control; that is how
    // a changed hotkey leaves the page unmarked.
    Binding b;
    b.kind = Binding::Kind::Special;
    b.load = [=](AppSettings& settings, Session&, ControlSurface& c) {
        // The position in slotControls is the slot number, which is also the number in the file's
        // LOWORD and HIWORD keys, so reordering the ids would swap the hotkeys. The list must not
        // be longer than settings.hotKeys.
        for (std::size_t i = 0; i < slotControls.size(); ++i) {
            const HotKeyBinding& k = settings.hotKeys[i];
            // Ctrl+Alt with key 0x41 is stored as modifiers 3, which turn into 6 for the control
            // and give the word 0x0641.
            c.setHotKey(slotControls[i], (k.key & 0xFFu) | (ControlModifiersFromStored(k.modifiers) << 8));
        }
    };
    b.store = [=](AppSettings& settings, Session&, ControlSurface& c) {
        for (std::size_t i = 0; i < slotControls.size(); ++i) {
            // The reverse of loading, except that the control's extended bit is dropped: 0x0A2E is
            // stored as key 0x2E with modifiers 2 and comes back as 0x022E.
            const unsigned word = c.hotKey(slotControls[i]);
            settings.hotKeys[i].key = static_cast<std::uint16_t>(word & 0xFFu);
            settings.hotKeys[i].modifiers = static_cast<std::uint16_t>(StoredModifiersFromControl((word >> 8) & 0xFFu));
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
        // Both conditions count: with the change switched off the file stays disabled even while
        // its radio is selected. As this reads a check box and a radio, the rows of both must
        // carry withRules.
        c.enable(file, on && c.checked(named));
        c.enable(browse, on && c.checked(named));
    };
}

}  // namespace

PageTable BasicPage() {
    PageTable page;
    // Validation follows the row order, so a bad interval is reported before a bad threshold.
    page.rows = {
        Check(1052, &AppSettings::intervalChangeOn),
        Interval(1001, 1019, 1025, 1038),
        Radios({{1002, 0}, {1003, 1}, {1004, 2}, {1005, 3}, {1007, 4}}, &AppSettings::displayStyle).withRules(),
        Integer(1006, &AppSettings::sizeThresholdPercent),
        Order({{1009, 0}, {1010, 1}, {1012, 3}, {1013, 4}}),
    };
    // The threshold only matters to the two styles that decide by size.
    page.rules = [](ControlSurface& c) { c.enable(1006, c.checked(1005) || c.checked(1007)); };
    return page;
}

PageTable Settings2Page() {
    PageTable page;
    page.rows = {
        Check(1011, &AppSettings::singleInstance).withRules(),
        Check(1012, &AppSettings::runProgramAfterChange).withRules(),
        Text(1001, &AppSettings::programAfterChange),
        BrowseFile(1028, 1001, FileKind::Program),
        Text(1051, &AppSettings::programArguments),
        Check(1013, &AppSettings::playSoundAfterChange).withRules(),
        Text(1006, &AppSettings::soundAfterChange),
        BrowseFile(1014, 1006, FileKind::Sound),
        Check(1030, &AppSettings::holdWhileScreenSaver).withRules(),
        Check(1020, &AppSettings::holdWhileExcludedRuns).withRules(),
    };
    // A disabled control keeps its text, and the text is still stored.
    page.rules = [](ControlSurface& c) {
        // Everything is worked out afresh from the check boxes, so running the rules more often
        // than needed, as the rows for 1011 and 1030 cause, changes nothing.
        const bool execute = c.checked(1012), sound = c.checked(1013), programs = c.checked(1020);
        for (int id : {1001, 1028, 1051}) c.enable(id, execute);
        for (int id : {1006, 1014}) c.enable(id, sound);
        // These three controls have no row in this table, which only enables and disables them; it
        // neither loads nor stores what they show.
        for (int id : {1018, 1029, 1019}) c.enable(id, programs);
    };
    return page;
}

PageTable Settings3Page() {
    PageTable page;
    // The limit is checked against 1 to 100 even while its check box is off and the field is
    // disabled.
    page.rows = {
        Check(1039, &AppSettings::holdWhileCpuBusy).withRules(),
        Integer(1040, &AppSettings::cpuLimitPercent),
        Check(1045, &AppSettings::transparentIconText),
        Check(1044, &AppSettings::timedChangesOn).withRules(),
    };
    page.rules = [](ControlSurface& c) {
        c.enable(1040, c.checked(1039));
        const bool timed = c.checked(1044);
        // As on the page before, these ids have no row here and are only enabled or disabled.
        for (int id : {1018, 1029, 1012}) c.enable(id, timed);
    };
    return page;
}

PageTable ResizePage() {
    PageTable page;
    // Each radio carries its stored value beside its id, so neither has to follow the other's
    // order: 1059 stores 3 and 1056 stores 2. A new radio needs the value the setting uses, not
    // the next free one.
    page.rows = {
        Radios({{1046, 0}, {1047, 1}, {1059, 3}, {1056, 2}}, &AppSettings::resizeMethod),
        Radios({{1053, 0}, {1054, 1}, {1055, 2}, {1014, 3}, {1015, 4}, {1016, 5}, {1017, 6}, {1018, 7}, {1019, 8}},
               &AppSettings::tileStartPoint),
        Check(1013, &AppSettings::keepAspectRatio),
    };
    return page;
}

PageTable ImageProcessingPage() {
    PageTable page;
    // The browse button only fills edit 1001; the Text row before it is what stores the folder.
    page.rows = {
        Check(1011, &AppSettings::mirror),
        Check(1012, &AppSettings::flipVertical),
        Check(1013, &AppSettings::grayscale),
        Check(1020, &AppSettings::sepia),
        Check(1021, &AppSettings::negative),
        Check(1022, &AppSettings::ditherType1),
        Check(1023, &AppSettings::ditherType2),
        Check(1024, &AppSettings::blur),
        Text(1001, &AppSettings::wallpaperFolder),
        BrowseFolder(1010, 1001),
    };
    // Grey and sepia, and the two dither patterns, exclude each other.
    page.exclusive = {{1013, 1020}, {1022, 1023}};
    // The pairs act when the user checks a box, not on loading: if the file has both flags of a
    // pair on, both boxes appear checked until one is clicked.
    return page;
}

PageTable HotKeyPage(std::function<void()> reregister) {
    PageTable page;
    // Seven controls for seven slots, in slot order.
    page.rows = {HotKeys({1013, 1014, 1015, 1016, 1017, 1018, 1032})};
    // StorePage calls this after the new hotkeys are in the settings, and skips it if the function
    // is empty.
    page.applied = std::move(reregister);
    return page;
}

PageTable PanicPage() {
    PageTable page;
    // The browse row names no kind of file and so looks for an image. With no rules on this page,
    // its controls are never disabled from here.
    page.rows = {
        Text(1001, &AppSettings::panicFile),
        BrowseFile(1010, 1001),
        Check(1011, &AppSettings::pauseAfterPanic),
        Check(1012, &AppSettings::blackOutDuringPanic),
    };
    return page;
}

// The radio for the automatic choice stores 1 in startupTakesNext and the one for the named file
// stores 0; both it and the check box re-run the rules, because the file field depends on the two
// together.
PageTable StartupPage() {
    PageTable page;
    page.rows = {
        Check(1011, &AppSettings::changeAtStartup).withRules(),
        Radios({{1002, 1}, {1003, 0}}, &AppSettings::startupTakesNext).withRules(),
        Text(1001, &AppSettings::startupFile),
        BrowseFile(1010, 1001),
        Radios({{1041, 0}, {1042, 2}, {1006, 1}}, &AppSettings::pauseAtStartup),
    };
    page.rules = ChangeRules(1011, 1002, 1003, 1001, 1010);
    return page;
}

// Uses the same ids as the start-up page, so the same arguments go to ChangeRules; only the
// members differ, and there is no choice about pausing.
PageTable ShutdownPage() {
    PageTable page;
    page.rows = {
        Check(1011, &AppSettings::changeAtShutdown).withRules(),
        Radios({{1002, 1}, {1003, 0}}, &AppSettings::shutdownTakesNext).withRules(),
        Text(1001, &AppSettings::shutdownFile),
        BrowseFile(1010, 1001),
    };
    page.rules = ChangeRules(1011, 1002, 1003, 1001, 1010);
    return page;
}

PageTable SlideshowPage() {
    PageTable page;
    // The interval takes its range of 0 to 100000 from the settings table.
    page.rows = {
        Integer(1001, &AppSettings::slideshowIntervalMs),
        // The two flags are stored with the page but do not enable Apply.
        Check(1011, &AppSettings::slideshowFullScreen).noModify(),
        Check(1012, &AppSettings::slideshowFitToPicture).noModify(),
    };
    return page;
}

// The editor's fields belong to no setting: the table checks them, runs the
// enable rules and the browse button, and FinishTimedChangeEditor reads them.
namespace {
constexpr int kEveryHour = 1002, kEveryDay = 1003, kAutomatic = 1004, kNamedFile = 1005;
constexpr int kHourlyMinute = 1001, kDailyHour = 1006, kDailyMinute = 1025, kFile = 1008, kBrowse = 1010;
}  // namespace

// Not for LoadPage or StorePage, as no row here has a member to read or write. The rules do depend
// on the rows: each pair of radios carries withRules so that a click moves the enabled fields
// along.
PageTable TimedChangeEditor() {
    PageTable editor;
    editor.rows = {
        Choice({{kEveryHour, 0}, {kEveryDay, 1}}).withRules(),
        Field(kHourlyMinute, 0, 59),
        Field(kDailyHour, 0, 23),
        Field(kDailyMinute, 0, 59),
        Choice({{kAutomatic, 1}, {kNamedFile, 0}}).withRules(),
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
    // All three numbers need a valid text, since validation also covers the fields the rules
    // disable; an empty daily hour would block even an hourly entry.
    for (int id : {kHourlyMinute, kDailyHour, kDailyMinute}) c.setText(id, "0");
    c.setText(kFile, "");
    c.setChecked(kEveryHour, true);
    c.setChecked(kEveryDay, false);
    c.setChecked(kAutomatic, true);
    c.setChecked(kNamedFile, false);
    // Comes last because it reads the radios just set: only the hourly minute is left enabled.
    if (editor.rules) editor.rules(c);
}

// A refused number returns false after the user has been told, with the entry unchanged.
bool FinishTimedChangeEditor(const PageTable& editor, ControlSurface& c, TimedChange& entry) {
    if (!ValidatePage(editor, c)) return false;
    auto number = [&](int id) {
        int v = 0;
        ParseInteger(c.text(id), v);
        return v;
    };
    if (c.checked(kEveryHour)) {
        // An hour of -1 marks an hourly entry: minute 15 becomes -1 and 15, while a daily change
        // at 7:30 becomes 7 and 30.
        entry.hour = -1;
        entry.minute = number(kHourlyMinute);
    } else {
        entry.hour = number(kDailyHour);
        entry.minute = number(kDailyMinute);
    }
    if (c.checked(kAutomatic)) {
        entry.autoChange = 1;
        // Clears what the entry may have held before, so an automatic change carries no file name.
        entry.path.clear();
    } else {
        entry.autoChange = 0;
        entry.path = c.text(kFile);
    }
    return true;
}
