#include "win32/settings_window/SettingsPageTables.h"

#include <array>

#include "core/catalogue/ChangeOrder.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "resource.h"

namespace {

// The interval is one setting in milliseconds, edited as whole minutes and
// seconds; what is below a second is lost when the page stores it.
Binding Interval(int minutes, int minutesSpin, int seconds, int secondsSpin) {
    // Both parts are captured whole, so the spin ranges, the check and the range message work from
    // the same limits. The largest value, 10000 minutes and 59 seconds, is 600,059,000 ms, which
    // still fits a 32-bit int.
    const Binding m = Field(minutes, 0, 10000, minutesSpin);
    const Binding s = Field(seconds, 0, 59, secondsSpin);
    Binding b;
    b.kind = Binding::Kind::Special;
    b.controls = {minutes, seconds};
    b.load = [=](AppSettings& settings, Session&, ControlSurface& c) {
        c.setSpinRange(minutesSpin, m.min, m.max);
        c.setSpinRange(secondsSpin, s.min, s.max);
        // For 90500 ms the division gives 1 minute, and 90 whole seconds modulo 60 give 30.
        // Storing these again makes 90000.
        c.setText(minutes, std::to_string(settings.intervalMs / 60000));
        c.setText(seconds, std::to_string((settings.intervalMs / 1000) % 60));
    };
    b.validate = [=](ControlSurface& c) {
        for (const Binding* part : {&m, &s}) {
            int v;
            // v may hold no value when ParseInteger fails, so the parse has to stay first in this
            // condition. Minutes are checked before seconds, and the first bad part ends the
            // check, so one message is shown at a time.
            if (!ParseInteger(c.text(part->control), v) || v < part->min || v > part->max) {
                c.rangeMessage(part->control, part->min, part->max);
                return false;
            }
        }
        return true;
    };
    b.store = [=](AppSettings& settings, Session&, ControlSurface& c) {
        // The zeros are what counts if a parse leaves its number unwritten, since the results are
        // not looked at here; refusing bad text is the job of validate.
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
Binding Order(std::vector<RadioFor<OrderKind>> radios) {
    Binding b;
    b.kind = Binding::Kind::Special;
    for (const RadioFor<OrderKind>& r : radios) b.controls.push_back(r.control);
    b.load = [=](AppSettings&, Session& session, ControlSurface& c) {
        const OrderKind kind = session.order ? session.order->order().kind() : OrderKind::Ascending;
        for (const RadioFor<OrderKind>& r : radios) c.setChecked(r.control, r.value == kind);
    };
    b.store = [=](AppSettings&, Session& session, ControlSurface& c) {
        if (!session.order) return;
        OrderKind kind = session.order->order().kind();
        for (const RadioFor<OrderKind>& r : radios)
            if (c.checked(r.control)) kind = r.value;
        session.order->setOrder(kind);
    };
    return b;
}

// Each hotkey slot and its control on the page, from the command table.
struct HotKeyControl {
    int slot;
    int control;
};
constexpr HotKeyControl kHotKeyControls[] = {
#define CORVELLA_HOTKEY_CONTROL(command, menuItem, slot, control, rule) {slot, control},
    CORVELLA_SHELL_COMMANDS(CORVELLA_HOTKEY_CONTROL)
#undef CORVELLA_HOTKEY_CONTROL
};

// One hotkey control per slot. The page marks nothing modified when a
// hotkey changes, but stores every slot whenever the sheet applies.
Binding HotKeys() {
    Binding b;
    b.kind = Binding::Kind::Special;
    b.load = [](AppSettings& settings, Session&, ControlSurface& c) {
        for (const HotKeyControl& row : kHotKeyControls) {
            if (row.slot == kNoHotKey) continue;
            const HotKeyBinding& k = settings.hotKeys[static_cast<std::size_t>(row.slot)];
            c.setHotKey(row.control, (k.key & 0xFFu) | (ControlModifiersFromStored(k.modifiers) << 8));
        }
    };
    b.store = [](AppSettings& settings, Session&, ControlSurface& c) {
        for (const HotKeyControl& row : kHotKeyControls) {
            if (row.slot == kNoHotKey) continue;
            const unsigned word = c.hotKey(row.control);
            HotKeyBinding& k = settings.hotKeys[static_cast<std::size_t>(row.slot)];
            k.key = static_cast<std::uint16_t>(word & 0xFFu);
            k.modifiers = static_cast<std::uint16_t>(StoredModifiersFromControl((word >> 8) & 0xFFu));
        }
    };
    return b;
}

// The change at start-up or shutdown: the named file only counts when the
// change is on and the file was chosen over the automatic choice.
std::function<void(ControlSurface&)> ChangeRules(int change, int automatic, int named, int file, int browse) {
    // The ids are captured by value, so the function can live on in a page table. It keeps no
    // state and reads the checks afresh on each run.
    return [=](ControlSurface& c) {
        const bool on = c.checked(change);
        c.enable(automatic, on);
        c.enable(named, on);
        // With the change off, the file stays disabled even while the named choice is still
        // checked, so that check alone is not enough.
        c.enable(file, on && c.checked(named));
        c.enable(browse, on && c.checked(named));
    };
}

}  // namespace

PageTable BasicPage() {
    PageTable page;
    page.templateId = IDD_PAGE_BASIC;
    page.rows = {
        Check(IDC_BASIC_AUTO_CHANGE, &AppSettings::intervalChangeOn),
        Interval(IDC_BASIC_MINUTES, IDC_BASIC_MINUTES_SPIN, IDC_BASIC_SECONDS, IDC_BASIC_SECONDS_SPIN),
        Radios({{IDC_BASIC_STYLE_TILE, DisplayStyle::Tile},
                {IDC_BASIC_STYLE_CENTRE, DisplayStyle::Centre},
                {IDC_BASIC_STYLE_FIT, DisplayStyle::Fit},
                {IDC_BASIC_STYLE_TILE_OR_CENTRE, DisplayStyle::FitOrCentreBySize},
                {IDC_BASIC_STYLE_TILE_OR_FIT, DisplayStyle::TileFitBySize},
                {IDC_BASIC_STYLE_FILL, DisplayStyle::Fill},
                {IDC_BASIC_STYLE_FIT_ONCE, DisplayStyle::FitOnce}},
               &AppSettings::displayStyle)
            .withRules(),
        Integer(IDC_BASIC_SIZE_THRESHOLD, &AppSettings::sizeThresholdPercent),
        Order({{IDC_BASIC_ORDER_ASCENDING, OrderKind::Ascending},
               {IDC_BASIC_ORDER_REVERSE, OrderKind::Reverse},
               {IDC_BASIC_ORDER_SHUFFLE, OrderKind::Shuffled},
               {IDC_BASIC_ORDER_SHUFFLE_FOLDERS, OrderKind::ShuffledByFolder}}),
        Radios({{IDC_BASIC_BACKGROUND_BLACK, Background::Black},
                {IDC_BASIC_BACKGROUND_COLOUR, Background::Colour},
                {IDC_BASIC_BACKGROUND_BLURRED, Background::Blurred}},
               &AppSettings::background)
            .withRules(),
        Colour(IDC_BASIC_BACKGROUND_PICK, IDC_BASIC_BACKGROUND_SWATCH, &AppSettings::backgroundColour),
    };
    // The threshold only matters to the two styles that decide by size. The
    // background stays open under every style: whether it shows depends on
    // the picture's size and on the monitors' mode of the resize page as
    // well, which this page cannot see. The colour is picked only while it
    // is the background chosen, and it is kept while another one is.
    page.rules = [](ControlSurface& c) {
        c.enable(IDC_BASIC_SIZE_THRESHOLD,
                 c.checked(IDC_BASIC_STYLE_TILE_OR_CENTRE) || c.checked(IDC_BASIC_STYLE_TILE_OR_FIT));
        c.enable(IDC_BASIC_BACKGROUND_PICK, c.checked(IDC_BASIC_BACKGROUND_COLOUR));
    };
    return page;
}

PageTable Settings2Page() {
    PageTable page;
    page.templateId = IDD_PAGE_SETTINGS2;
    page.rows = {
        Check(IDC_SETTINGS2_SINGLE_INSTANCE, &AppSettings::singleInstance).withRules(),
        Check(IDC_SETTINGS2_RUN_PROGRAM, &AppSettings::runProgramAfterChange).withRules(),
        Text(IDC_SETTINGS2_PROGRAM_PATH, &AppSettings::programAfterChange),
        BrowseFile(IDC_SETTINGS2_PROGRAM_BROWSE, IDC_SETTINGS2_PROGRAM_PATH, FileKind::Program),
        Text(IDC_SETTINGS2_COMMAND_LINE, &AppSettings::programArguments),
        Check(IDC_SETTINGS2_PLAY_SOUND, &AppSettings::playSoundAfterChange).withRules(),
        Text(IDC_SETTINGS2_SOUND_PATH, &AppSettings::soundAfterChange),
        BrowseFile(IDC_SETTINGS2_SOUND_BROWSE, IDC_SETTINGS2_SOUND_PATH, FileKind::Sound),
        Check(IDC_SETTINGS2_SCREEN_SAVER, &AppSettings::holdWhileScreenSaver).withRules(),
        Check(IDC_SETTINGS2_EXCLUDE_PROGRAMS, &AppSettings::holdWhileExcludedRuns).withRules(),
    };
    // A disabled control keeps its text, and the text is still stored.
    page.rules = [](ControlSurface& c) {
        // Each of the three checks governs a group of its own, so the program's controls can be
        // enabled while the sound's are not.
        const bool execute = c.checked(IDC_SETTINGS2_RUN_PROGRAM), sound = c.checked(IDC_SETTINGS2_PLAY_SOUND),
                   programs = c.checked(IDC_SETTINGS2_EXCLUDE_PROGRAMS);
        for (int id : {IDC_SETTINGS2_PROGRAM_PATH, IDC_SETTINGS2_PROGRAM_BROWSE, IDC_SETTINGS2_COMMAND_LINE})
            c.enable(id, execute);
        for (int id : {IDC_SETTINGS2_SOUND_PATH, IDC_SETTINGS2_SOUND_BROWSE}) c.enable(id, sound);
        // These three have no row in this table, since the list is kept by the page's model; just
        // their enabling is decided here.
        for (int id : {IDC_SETTINGS2_EXCLUDED_LIST, IDC_SETTINGS2_EXCLUDED_ADD, IDC_SETTINGS2_EXCLUDED_DELETE})
            c.enable(id, programs);
    };
    return page;
}

PageTable Settings3Page() {
    PageTable page;
    page.templateId = IDD_PAGE_SETTINGS3;
    page.rows = {
        Check(IDC_SETTINGS3_CPU_LIMIT, &AppSettings::holdWhileCpuBusy).withRules(),
        Integer(IDC_SETTINGS3_CPU_PERCENT, &AppSettings::cpuLimitPercent),
        Check(IDC_SETTINGS3_TRANSPARENT_LABELS, &AppSettings::transparentIconText),
        Check(IDC_SETTINGS3_TIMED_CHANGES, &AppSettings::timedChangesOn).withRules(),
    };
    page.rules = [](ControlSurface& c) {
        c.enable(IDC_SETTINGS3_CPU_PERCENT, c.checked(IDC_SETTINGS3_CPU_LIMIT));
        const bool timed = c.checked(IDC_SETTINGS3_TIMED_CHANGES);
        // The list and its two buttons have no rows here either; the rule only switches them along
        // with the check.
        for (int id : {IDC_SETTINGS3_TIMED_LIST, IDC_SETTINGS3_TIMED_ADD, IDC_SETTINGS3_TIMED_DELETE})
            c.enable(id, timed);
    };
    return page;
}

PageTable ResizePage() {
    PageTable page;
    page.templateId = IDD_PAGE_RESIZE;
    page.rows = {
        Radios({{IDC_RESIZE_NEAREST, ResizeMethod::Nearest},
                {IDC_RESIZE_BILINEAR, ResizeMethod::Bilinear},
                {IDC_RESIZE_BILINEAR_AREA, ResizeMethod::AreaThenBilinear},
                {IDC_RESIZE_BICUBIC_AREA, ResizeMethod::AreaThenBicubic}},
               &AppSettings::resizeMethod),
        Radios({{IDC_RESIZE_BASE_TOP_LEFT, BasePoint::TopLeft},
                {IDC_RESIZE_BASE_TOP, BasePoint::Top},
                {IDC_RESIZE_BASE_TOP_RIGHT, BasePoint::TopRight},
                {IDC_RESIZE_BASE_LEFT, BasePoint::Left},
                {IDC_RESIZE_BASE_CENTRE, BasePoint::Centre},
                {IDC_RESIZE_BASE_RIGHT, BasePoint::Right},
                {IDC_RESIZE_BASE_BOTTOM_LEFT, BasePoint::BottomLeft},
                {IDC_RESIZE_BASE_BOTTOM, BasePoint::Bottom},
                {IDC_RESIZE_BASE_BOTTOM_RIGHT, BasePoint::BottomRight}},
               &AppSettings::tileStartPoint),
        Check(IDC_RESIZE_KEEP_ASPECT, &AppSettings::keepAspectRatio),
        Radios({{IDC_RESIZE_MONITOR_SAME, MonitorMode::Primary},
                {IDC_RESIZE_MONITOR_EACH, MonitorMode::EachMonitor},
                {IDC_RESIZE_MONITOR_SPAN, MonitorMode::Span}},
               &AppSettings::monitorMode)
            .withRules(),
        Check(IDC_RESIZE_MATCH_ORIENTATION, &AppSettings::matchOrientation),
    };
    // Orientation only decides between pictures when each monitor has one of
    // its own; the box keeps its value while another mode is chosen.
    page.rules = [](ControlSurface& c) {
        c.enable(IDC_RESIZE_MATCH_ORIENTATION, c.checked(IDC_RESIZE_MONITOR_EACH));
    };
    return page;
}

// The two exclusive pairs are independent, so grey can still go with either dither pattern. The
// browse row repeats the id of the folder's text row, and the two must stay the same.
PageTable ImageProcessingPage() {
    PageTable page;
    page.templateId = IDD_PAGE_IMAGE;
    page.rows = {
        Check(IDC_IMAGE_FLIP_HORIZONTAL, &AppSettings::mirror),
        Check(IDC_IMAGE_FLIP_VERTICAL, &AppSettings::flipVertical),
        Check(IDC_IMAGE_GREY, &AppSettings::grayscale),
        Check(IDC_IMAGE_SEPIA, &AppSettings::sepia),
        Check(IDC_IMAGE_NEGATIVE, &AppSettings::negative),
        Check(IDC_IMAGE_DITHER1, &AppSettings::ditherType1),
        Check(IDC_IMAGE_DITHER2, &AppSettings::ditherType2),
        Check(IDC_IMAGE_BLUR, &AppSettings::blur),
        Text(IDC_IMAGE_TEMP_FOLDER, &AppSettings::wallpaperFolder),
        BrowseFolder(IDC_IMAGE_TEMP_BROWSE, IDC_IMAGE_TEMP_FOLDER),
    };
    // Grey and sepia, and the two dither patterns, exclude each other.
    page.exclusive = {{IDC_IMAGE_GREY, IDC_IMAGE_SEPIA}, {IDC_IMAGE_DITHER1, IDC_IMAGE_DITHER2}};
    return page;
}

PageTable HotKeyPage(std::function<void()> reregister) {
    PageTable page;
    page.templateId = IDD_PAGE_HOTKEYS;
    page.rows = {HotKeys()};
    page.applied = std::move(reregister);
    return page;
}

// No rules are set: the file and the two checks can be edited in any combination.
PageTable PanicPage() {
    PageTable page;
    page.templateId = IDD_PAGE_PANIC;
    page.rows = {
        Text(IDC_PANIC_FILE, &AppSettings::panicFile),
        BrowseFile(IDC_PANIC_BROWSE, IDC_PANIC_FILE),
        Check(IDC_PANIC_PAUSE, &AppSettings::pauseAfterPanic),
        Check(IDC_PANIC_BLACK_OUT, &AppSettings::blackOutDuringPanic),
    };
    return page;
}

PageTable StartupPage() {
    PageTable page;
    page.templateId = IDD_PAGE_STARTUP;
    page.rows = {
        Check(IDC_STARTUP_CHANGE, &AppSettings::changeAtStartup).withRules(),
        Radios({{IDC_STARTUP_AUTOMATIC, true}, {IDC_STARTUP_NAMED_FILE, false}}, &AppSettings::startupTakesNext).withRules(),
        Text(IDC_STARTUP_FILE, &AppSettings::startupFile),
        BrowseFile(IDC_STARTUP_BROWSE, IDC_STARTUP_FILE),
        Radios({{IDC_STARTUP_PAUSE_AS_LEFT, 0}, {IDC_STARTUP_PAUSE_ON, 2}, {IDC_STARTUP_PAUSE_OFF, 1}},
               &AppSettings::pauseAtStartup),
    };
    page.rules = ChangeRules(IDC_STARTUP_CHANGE, IDC_STARTUP_AUTOMATIC, IDC_STARTUP_NAMED_FILE, IDC_STARTUP_FILE,
                             IDC_STARTUP_BROWSE);
    return page;
}

PageTable ShutdownPage() {
    PageTable page;
    page.templateId = IDD_PAGE_SHUTDOWN;
    page.rows = {
        Check(IDC_SHUTDOWN_CHANGE, &AppSettings::changeAtShutdown).withRules(),
        Radios({{IDC_SHUTDOWN_AUTOMATIC, true}, {IDC_SHUTDOWN_NAMED_FILE, false}}, &AppSettings::shutdownTakesNext).withRules(),
        Text(IDC_SHUTDOWN_FILE, &AppSettings::shutdownFile),
        BrowseFile(IDC_SHUTDOWN_BROWSE, IDC_SHUTDOWN_FILE),
    };
    page.rules = ChangeRules(IDC_SHUTDOWN_CHANGE, IDC_SHUTDOWN_AUTOMATIC, IDC_SHUTDOWN_NAMED_FILE, IDC_SHUTDOWN_FILE,
                             IDC_SHUTDOWN_BROWSE);
    return page;
}

// The interval is a single control bound straight to the millisecond field, not split into minutes
// and seconds as Interval does.
PageTable SlideshowPage() {
    PageTable page;
    page.templateId = IDD_PAGE_SLIDESHOW;
    page.rows = {
        Integer(IDC_SLIDESHOW_INTERVAL, &AppSettings::slideshowIntervalMs),
        // The two flags are stored with the page but do not enable Apply.
        Check(IDC_SLIDESHOW_FULL_SCREEN, &AppSettings::slideshowFullScreen).noModify(),
        Check(IDC_SLIDESHOW_FIT_WINDOW, &AppSettings::slideshowFitToPicture).noModify(),
    };
    return page;
}

// The program follows the language setting through a pointer, so a stored choice shows in windows
// opened afterwards.
PageTable InformationPageTable() {
    PageTable page;
    page.templateId = IDD_PAGE_INFORMATION;
    page.rows = {
        Radios({{IDC_INFORMATION_LANGUAGE_SYSTEM, 0},
                {IDC_INFORMATION_LANGUAGE_JAPANESE, 1},
                {IDC_INFORMATION_LANGUAGE_ENGLISH, 2}},
               &AppSettings::language),
    };
    return page;
}

// The editor's fields belong to no setting: the table checks them, runs the
// enable rules and the browse button, and FinishTimedChangeEditor reads them.
PageTable TimedChangeEditor() {
    // The numbers of both schedules are rows, though just one schedule is in use at a time. The
    // file box appears only as the target of the browse row, so FinishTimedChangeEditor reads its
    // text itself.
    PageTable editor;
    editor.templateId = IDD_TIMED_CHANGE;
    editor.rows = {
        Choice({{IDC_TIMED_EVERY_HOUR, 0}, {IDC_TIMED_EVERY_DAY, 1}}).withRules(),
        Field(IDC_TIMED_HOURLY_MINUTE, 0, 59),
        Field(IDC_TIMED_DAILY_HOUR, 0, 23),
        Field(IDC_TIMED_DAILY_MINUTE, 0, 59),
        Choice({{IDC_TIMED_AUTOMATIC, 1}, {IDC_TIMED_NAMED_FILE, 0}}).withRules(),
        BrowseFile(IDC_TIMED_BROWSE, IDC_TIMED_FILE),
    };
    editor.rules = [](ControlSurface& c) {
        c.enable(IDC_TIMED_HOURLY_MINUTE, c.checked(IDC_TIMED_EVERY_HOUR));
        c.enable(IDC_TIMED_DAILY_HOUR, c.checked(IDC_TIMED_EVERY_DAY));
        c.enable(IDC_TIMED_DAILY_MINUTE, c.checked(IDC_TIMED_EVERY_DAY));
        c.enable(IDC_TIMED_FILE, c.checked(IDC_TIMED_NAMED_FILE));
        c.enable(IDC_TIMED_BROWSE, c.checked(IDC_TIMED_NAMED_FILE));
    };
    return editor;
}

void StartTimedChangeEditor(const PageTable& editor, ControlSurface& c) {
    // The numbers of the schedule not in use need a valid text too, because they are checked even
    // while disabled; a bad one would keep OK from closing the editor.
    for (int id : {IDC_TIMED_HOURLY_MINUTE, IDC_TIMED_DAILY_HOUR, IDC_TIMED_DAILY_MINUTE}) c.setText(id, "0");
    c.setText(IDC_TIMED_FILE, "");
    // Both buttons of each pair are set, so the outcome does not depend on what was checked
    // before.
    c.setChecked(IDC_TIMED_EVERY_HOUR, true);
    c.setChecked(IDC_TIMED_EVERY_DAY, false);
    c.setChecked(IDC_TIMED_AUTOMATIC, true);
    c.setChecked(IDC_TIMED_NAMED_FILE, false);
    // Has to run last, because the rules read the checks set just above.
    if (editor.rules) editor.rules(c);
}

bool FinishTimedChangeEditor(const PageTable& editor, ControlSurface& c, TimedChange& entry) {
    // Comes before any write, so a refused number leaves entry as it was. The number helper below
    // also relies on it, as it would turn unreadable text into 0 without a message.
    if (!ValidatePage(editor, c)) return false;
    auto number = [&](int id) {
        int v = 0;
        ParseInteger(c.text(id), v);
        return v;
    };
    if (c.checked(IDC_TIMED_EVERY_HOUR)) {
        // Hour -1 marks an entry that runs every hour: minute 15 is stored as -1 and 15, while
        // daily at 7:30 is stored as 7 and 30.
        entry.hour = -1;
        entry.minute = number(IDC_TIMED_HOURLY_MINUTE);
    } else {
        entry.hour = number(IDC_TIMED_DAILY_HOUR);
        entry.minute = number(IDC_TIMED_DAILY_MINUTE);
    }
    if (c.checked(IDC_TIMED_AUTOMATIC)) {
        entry.autoChange = 1;
        // Cleared so that an entry used before does not keep an earlier file name.
        entry.path.clear();
    } else {
        entry.autoChange = 0;
        entry.path = c.text(IDC_TIMED_FILE);
    }
    return true;
}
