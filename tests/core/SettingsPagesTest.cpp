// The settings pages' binding tables, over a stand-in for the controls: what
// each page shows of the settings, what it stores back, the ranges it
// refuses, its enable rules and its exclusive pairs.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "Fakes.h"
#include "core/catalogue/ChangeOrder.h"
#include "core/settings_window/TimedChangeList.h"
#include "resource.h"
#include "win32/settings_window/SettingsPageTables.h"

namespace {

// A range message as the stand-in records it: the control, then the range.
std::string said(int id, int min, int max) {
  // The recorded messages and the expected ones are both built here, so they can be compared as
  // plain strings. For a control with id 7 and the range 0 to 59 the result is "7:0-59".
  return std::to_string(id) + ":" + std::to_string(min) + "-" +
         std::to_string(max);
}

// Control state lives in maps keyed by control id. A test plays the user by writing to the maps
// and sees what a page did by reading them. Writing to a map raises no event, so a test that
// simulates a click must also call OnControl.
class FakeSurface : public ControlSurface {
public:
  // Reading a missing id with [] adds it as false, so a control the page never touched looks
  // unchecked and disabled. Several tests therefore plant the opposite state first, to prove that
  // the page really wrote the expected one.
  std::map<int, bool> checks, enabled;
  std::map<int, std::string> texts;
  std::map<int, unsigned> hotKeys;
  std::map<int, std::pair<int, int>> spins;
  std::vector<std::string> messages;
  std::string browseResult; // empty: the dialog is cancelled
  // The kind of each file dialog, in the order they were opened. An entry is added before the
  // answer is known, so a cancelled dialog is listed too.
  std::vector<FileKind> browsedKinds;
  std::map<int, unsigned> colours;
  // The colour dialog's answer; none: it is cancelled. What it was opened
  // on is written down.
  std::optional<unsigned> colourAnswer;
  // Filled before the answer is looked at, so a cancelled dialog also leaves its starting colour
  // here.
  std::vector<unsigned> colourDialogsOpenedOn;

  bool checked(int id) override { return checks[id]; }
  void setChecked(int id, bool on) override { checks[id] = on; }
  std::string text(int id) override { return texts[id]; }
  void setText(int id, const std::string &t) override { texts[id] = t; }
  void enable(int id, bool on) override { enabled[id] = on; }
  void setSpinRange(int id, int min, int max) override {
    spins[id] = {min, max};
  }
  unsigned hotKey(int id) override { return hotKeys[id]; }
  void setHotKey(int id, unsigned word) override { hotKeys[id] = word; }
  // Only records the message and returns, where a real message would wait for the user. Tests can
  // then look at which control was named and with what range.
  void rangeMessage(int id, int min, int max) override {
    messages.push_back(said(id, min, max));
  }
  // A cancelled dialog returns false and also empties path. A caller that copied path into its
  // edit without looking at the result would blank the edit, which the browse test would notice.
  bool browseFolder(std::string &path) override {
    path = browseResult;
    return !path.empty();
  }
  // Answers with the same browseResult as the folder dialog, so one field drives both. The kind is
  // what tells a test that the right sort of dialog was asked for.
  bool browseFile(FileKind kind, std::string &path) override {
    browsedKinds.push_back(kind);
    return browseFolder(path);
  }
  unsigned colour(int id) override { return colours[id]; }
  void setColour(int id, unsigned rgb) override { colours[id] = rgb; }
  // The parameter goes both ways: it brings in the colour the dialog opens on and takes out the
  // chosen one. It is left as it was when the dialog is cancelled.
  bool chooseColour(unsigned &rgb) override {
    colourDialogsOpenedOn.push_back(rgb);
    if (!colourAnswer)
      return false;
    rgb = *colourAnswer;
    return true;
  }

  // Selects one radio of a group, as a click does.
  void pick(std::initializer_list<int> group, int id) {
    // Writes every radio of the group, so exactly the clicked one ends up checked, provided its id
    // is in the group. It does not run the page's rules; a test that needs them calls OnControl
    // afterwards.
    for (int g : group)
      checks[g] = g == id;
  }
};

// A member of any type that the file stores as a number, as a number.
template <auto member> int NumberOf(const AppSettings &s) {
  // The member pointer is a template argument, so each instance is an ordinary function. Its
  // address fits the plain function pointer in the case table, whatever the member's own type is.
  return static_cast<int>(s.*member);
}

// The counterpart of NumberOf, for planting a value in a setting through the same kind of table
// entry.
template <auto member> void SetNumber(AppSettings &s, int value) {
  using T = std::remove_reference_t<decltype(s.*member)>;
  // The cast also lets through numbers that no enumerator has, such as the -5 that stands for an
  // unknown stored value in the radio test.
  s.*member = static_cast<T>(value);
}

// The test framework builds a new rig for each test, so settings, session and controls start fresh
// there. Cases looped over inside one test share a rig, which is why those loops plant their
// starting values again on each round.
struct PagesRig : testing::Test {
  FakeApp f;
  // This reference and the next point into f. Members are initialised in the order they are
  // declared, so f has to stay above them.
  AppSettings &settings = f.settings;
  Session &session = f.session;
  FakeSurface c;
  PagesRig() {
    // The order is kept in the session and not in AppSettings, so pages that show or store it need
    // this object. It starts as ascending, a kind that the order test then moves away from.
    session.order = std::make_shared<OrderState>(session.wallpapers);
    session.order->setOrder(OrderKind::Ascending);
  }
};

// The radio groups that more than one case clicks in.
const std::initializer_list<int> resizeMethods = {
    IDC_RESIZE_NEAREST, IDC_RESIZE_BILINEAR, IDC_RESIZE_BILINEAR_AREA,
    IDC_RESIZE_BICUBIC_AREA};
// Place and value differ here: the second radio, always paused, stores 2 and the third, always
// running, stores 1.
const std::initializer_list<int> pauseStates = {
    IDC_STARTUP_PAUSE_AS_LEFT, IDC_STARTUP_PAUSE_ON, IDC_STARTUP_PAUSE_OFF};
const std::initializer_list<int> monitorModes = {
    IDC_RESIZE_MONITOR_SAME, IDC_RESIZE_MONITOR_EACH, IDC_RESIZE_MONITOR_SPAN};
// The style radios in the order of their values, 0 to 6.
const std::initializer_list<int> basicStyles = {
    IDC_BASIC_STYLE_TILE,        IDC_BASIC_STYLE_CENTRE,
    IDC_BASIC_STYLE_FIT,         IDC_BASIC_STYLE_TILE_OR_CENTRE,
    IDC_BASIC_STYLE_TILE_OR_FIT, IDC_BASIC_STYLE_FILL,
    IDC_BASIC_STYLE_FIT_ONCE};
// Listed in the order of their values, 0 to 2. The colour test clicks through them in this order
// and relies on blurred being the last.
const std::initializer_list<int> backgrounds = {IDC_BASIC_BACKGROUND_BLACK,
                                                IDC_BASIC_BACKGROUND_COLOUR,
                                                IDC_BASIC_BACKGROUND_BLURRED};

// Each case goes through a full round: an unknown value is loaded and stored, a radio is clicked
// and stored, and the result is loaded again. The resize methods show why places will not do:
// bilinear with area averaging is third in its group but stores 3, and bicubic with area averaging
// is fourth but stores 2.
TEST_F(PagesRig, RadioGroupsStoreTheirValuesNotTheirPlaces) {
  struct Case {
    const char *name;
    // A function and not a finished table, so each case builds its page when its turn comes.
    PageTable (*page)();
    // A list written in place, as for the base point, lives as long as cases does, because the
    // array of cases is initialised as an aggregate. Giving Case a constructor would end that and
    // leave the list pointing at a dead array.
    std::initializer_list<int> group;
    int click;
    // The member as a number, whatever its type.
    int (*get)(const AppSettings &);
    void (*set)(AppSettings &, int);
    int expected;
  } cases[] = {
      {"bilinear with area averaging", ResizePage, resizeMethods,
       IDC_RESIZE_BILINEAR_AREA, NumberOf<&AppSettings::resizeMethod>,
       SetNumber<&AppSettings::resizeMethod>, 3},
      {"bicubic with area averaging", ResizePage, resizeMethods,
       IDC_RESIZE_BICUBIC_AREA, NumberOf<&AppSettings::resizeMethod>,
       SetNumber<&AppSettings::resizeMethod>, 2},
      {"bottom base point",
       ResizePage,
       {IDC_RESIZE_BASE_TOP_LEFT, IDC_RESIZE_BASE_TOP,
        IDC_RESIZE_BASE_TOP_RIGHT, IDC_RESIZE_BASE_LEFT, IDC_RESIZE_BASE_CENTRE,
        IDC_RESIZE_BASE_RIGHT, IDC_RESIZE_BASE_BOTTOM_LEFT,
        IDC_RESIZE_BASE_BOTTOM, IDC_RESIZE_BASE_BOTTOM_RIGHT},
       IDC_RESIZE_BASE_BOTTOM,
       NumberOf<&AppSettings::tileStartPoint>,
       SetNumber<&AppSettings::tileStartPoint>,
       7},
      {"always paused", StartupPage, pauseStates, IDC_STARTUP_PAUSE_ON,
       NumberOf<&AppSettings::pauseAtStartup>,
       SetNumber<&AppSettings::pauseAtStartup>, 2},
      {"always running", StartupPage, pauseStates, IDC_STARTUP_PAUSE_OFF,
       NumberOf<&AppSettings::pauseAtStartup>,
       SetNumber<&AppSettings::pauseAtStartup>, 1},
      {"decide by size, enlarge", BasicPage, basicStyles,
       IDC_BASIC_STYLE_TILE_OR_FIT, NumberOf<&AppSettings::displayStyle>,
       SetNumber<&AppSettings::displayStyle>, 4},
      {"span the monitors", ResizePage, monitorModes, IDC_RESIZE_MONITOR_SPAN,
       NumberOf<&AppSettings::monitorMode>,
       SetNumber<&AppSettings::monitorMode>, 2},
      {"fill", BasicPage, basicStyles, IDC_BASIC_STYLE_FILL,
       NumberOf<&AppSettings::displayStyle>,
       SetNumber<&AppSettings::displayStyle>, 5},
      {"fit once", BasicPage, basicStyles, IDC_BASIC_STYLE_FIT_ONCE,
       NumberOf<&AppSettings::displayStyle>,
       SetNumber<&AppSettings::displayStyle>, 6},
      {"black background", BasicPage, backgrounds, IDC_BASIC_BACKGROUND_BLACK,
       NumberOf<&AppSettings::background>, SetNumber<&AppSettings::background>,
       0},
      {"background of a colour", BasicPage, backgrounds,
       IDC_BASIC_BACKGROUND_COLOUR, NumberOf<&AppSettings::background>,
       SetNumber<&AppSettings::background>, 1},
      {"blurred background", BasicPage, backgrounds,
       IDC_BASIC_BACKGROUND_BLURRED, NumberOf<&AppSettings::background>,
       SetNumber<&AppSettings::background>, 2},
  };
  for (const Case &k : cases) {
    // Planted on every round, because the cases share settings and an earlier case may have left a
    // valid value in the same member.
    k.set(settings, -5);
    const PageTable page = k.page();
    LoadPage(page, settings, session, c);
    for (int g : k.group)
      EXPECT_FALSE(c.checks[g])
          << k.name << ": a value no radio stands for selects none";
    // The store has to succeed with no radio selected. An unknown number from the file is then
    // neither refused nor replaced by some default when the user applies the page for another
    // reason.
    ASSERT_TRUE(StorePage(page, settings, session, c));
    EXPECT_EQ(-5, k.get(settings))
        << k.name << ": with none selected the value stays";
    c.pick(k.group, k.click);
    ASSERT_TRUE(StorePage(page, settings, session, c));
    EXPECT_EQ(k.expected, k.get(settings)) << k.name;
    // Loading the stored value again closes the circle: the number written for a radio must be the
    // number that selects it. A table with different values for loading and storing would fail
    // here.
    LoadPage(page, settings, session, c);
    EXPECT_TRUE(c.checks[k.click]) << k.name << ": shown again";
  }
}

// A flag shown as two radios: each value has its radio.
TEST_F(PagesRig, FlagRadiosShowAndStoreBothValues) {
  // The flag is true for automatic and false for a named file. Both radios are looked at after
  // each load, since a page that checked the right one without clearing the other would show two
  // selected.
  const PageTable page = StartupPage();
  settings.startupTakesNext = true;
  LoadPage(page, settings, session, c);
  EXPECT_TRUE(c.checks[IDC_STARTUP_AUTOMATIC]);
  EXPECT_FALSE(c.checks[IDC_STARTUP_NAMED_FILE]);
  c.pick({IDC_STARTUP_AUTOMATIC, IDC_STARTUP_NAMED_FILE},
         IDC_STARTUP_NAMED_FILE);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_FALSE(settings.startupTakesNext);
  LoadPage(page, settings, session, c);
  EXPECT_TRUE(c.checks[IDC_STARTUP_NAMED_FILE]);
  EXPECT_FALSE(c.checks[IDC_STARTUP_AUTOMATIC]);
}

// Each style shows its own radio alone, and the threshold is open for the
// two that decide by size only; a number past the styles there are shows
// none and is kept.
TEST_F(PagesRig, BasicStylesShowTheirRadioAndOpenTheThresholdOnlyWhenItCounts) {
  const PageTable page = BasicPage();
  // An initializer_list cannot be indexed, so it is copied. As the list follows the order of the
  // values, radios[i] is the radio of style i.
  const std::vector<int> radios = basicStyles;
  // The last round, 7, is one past the highest style and has no radio. It takes the same path as
  // the others but must show nothing selected.
  for (int style = 0; style <= 7; ++style) {
    SCOPED_TRACE("nMethod " + std::to_string(style));
    // With every radio checked beforehand, the load has to clear the wrong ones itself. Starting
    // from empty controls, a page that merely checked the right one would pass.
    for (int id : basicStyles)
      c.checks[id] = true;
    // The opposite of what is expected, so the load has to write the state. For style 3 the box is
    // planted as disabled and must come out enabled.
    c.enabled[IDC_BASIC_SIZE_THRESHOLD] = style != 3 && style != 4;
    settings.displayStyle = DisplayStyle(style);
    LoadPage(page, settings, session, c);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(i == style, c.checks[radios[i]]) << "radio of style " << i;
    EXPECT_EQ(style == 3 || style == 4, c.enabled[IDC_BASIC_SIZE_THRESHOLD]);
    // Overwriting the setting makes the store visible. Styles 0 to 6 are written back from their
    // radio, while for 7 no radio is selected and the -1 stays.
    settings.displayStyle = DisplayStyle(-1);
    ASSERT_TRUE(StorePage(page, settings, session, c));
    EXPECT_EQ(style == 7 ? -1 : style, static_cast<int>(settings.displayStyle));
  }
  // The same rule reached by a click in place of a load. The threshold is again planted in the
  // wrong state, so OnControl must set it.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("a click on the radio of style " + std::to_string(i));
    c.pick(basicStyles, radios[i]);
    c.enabled[IDC_BASIC_SIZE_THRESHOLD] = i != 3 && i != 4;
    EXPECT_TRUE(OnControl(page, c, radios[i]).modified);
    EXPECT_EQ(i == 3 || i == 4, c.enabled[IDC_BASIC_SIZE_THRESHOLD]);
  }
}

// Follows the colour through its three places: the setting, the swatch and the dialog. The dialog
// changes the swatch alone, and the setting follows when the page is stored.
TEST_F(PagesRig, BackgroundColourIsPickedInTheColourDialogAndStoredOnApply) {
  const PageTable page = BasicPage();
  settings.background = Background::Colour;
  settings.backgroundColour = 0x0A0B0C;
  LoadPage(page, settings, session, c);
  EXPECT_EQ(0x0A0B0Cu, c.colours[IDC_BASIC_BACKGROUND_SWATCH])
      << "the swatch shows the stored colour";
  EXPECT_TRUE(c.checks[IDC_BASIC_BACKGROUND_COLOUR]);
  EXPECT_TRUE(c.enabled[IDC_BASIC_BACKGROUND_PICK]);

  // Cancelled: nothing changes, and the page is not marked.
  c.colourAnswer.reset();
  EXPECT_FALSE(OnControl(page, c, IDC_BASIC_BACKGROUND_PICK).modified);
  EXPECT_EQ(0x0A0B0Cu, c.colours[IDC_BASIC_BACKGROUND_SWATCH]);
  // After the cancelled dialog the swatch still holds the loaded colour, so storing writes back
  // the same number.
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(0x0A0B0C, settings.backgroundColour);

  // Chosen: shown at once, stored only when the page is applied, as red *
  // 65536 + green * 256 + blue.
  c.colourAnswer = (0xC8u << 16) | (0x64u << 8) | 0x32u;
  // The answer is 0xC8, 0x64 and 0x32, that is 200, 100 and 50, which together make 0xC86432. The
  // swatch shows it right away, while the setting keeps 0x0A0B0C until StorePage runs.
  EXPECT_TRUE(OnControl(page, c, IDC_BASIC_BACKGROUND_PICK).modified);
  EXPECT_EQ(0xC86432u, c.colours[IDC_BASIC_BACKGROUND_SWATCH]);
  EXPECT_EQ(0x0A0B0C, settings.backgroundColour);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(200 * 65536 + 100 * 256 + 50, settings.backgroundColour);
  // The dialog opens on the colour shown each time.
  EXPECT_EQ((std::vector<unsigned>{0x0A0B0C, 0x0A0B0C}),
            c.colourDialogsOpenedOn);

  // The colour is picked only while it is the background chosen, and kept
  // under the others.
  for (int radio : backgrounds) {
    // The clicks run through black, colour and blurred, so the button must go off, on and off
    // again. Blurred remains selected afterwards, which is what the store below finds.
    c.pick(backgrounds, radio);
    EXPECT_TRUE(OnControl(page, c, radio).modified);
    EXPECT_EQ(radio == IDC_BASIC_BACKGROUND_COLOUR,
              c.enabled[IDC_BASIC_BACKGROUND_PICK])
        << radio;
  }
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(Background::Blurred, settings.background);
  EXPECT_EQ(0xC86432, settings.backgroundColour);
  // A load with another background must disable the button and still fill the swatch. Otherwise
  // the next store would write an empty colour over the one the user picked.
  settings.background = Background::Black;
  LoadPage(page, settings, session, c);
  EXPECT_FALSE(c.enabled[IDC_BASIC_BACKGROUND_PICK]);
  EXPECT_EQ(0xC86432u, c.colours[IDC_BASIC_BACKGROUND_SWATCH]);
}

TEST_F(PagesRig, OrderGoesThroughTheOrderState) {
  const PageTable page = BasicPage();
  // The numbers are the values of OrderKind. None of the three is the kind in force when its turn
  // comes, so each store has to make a real change. Reverse is last and is the order the second
  // half goes on with.
  for (auto [radio, kind] : {std::pair{IDC_BASIC_ORDER_SHUFFLE, 3},
                             std::pair{IDC_BASIC_ORDER_SHUFFLE_FOLDERS, 4},
                             std::pair{IDC_BASIC_ORDER_REVERSE, 1}}) {
    LoadPage(page, settings, session, c);
    c.pick({IDC_BASIC_ORDER_ASCENDING, IDC_BASIC_ORDER_REVERSE,
            IDC_BASIC_ORDER_SHUFFLE, IDC_BASIC_ORDER_SHUFFLE_FOLDERS},
           radio);
    ASSERT_TRUE(StorePage(page, settings, session, c));
    EXPECT_EQ(OrderKind(kind), session.order->order().kind());
  }
  // The kind in force keeps its strategy, and so its sequence.
  const ChangeOrder *before = &session.order->order();
  LoadPage(page, settings, session, c);
  EXPECT_TRUE(c.checks[IDC_BASIC_ORDER_REVERSE]);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  // Applying the page with the order untouched must leave the very same object in place. The old
  // pointer is only compared here, never followed.
  EXPECT_EQ(before, &session.order->order());
}

TEST_F(PagesRig, IntervalIsSplitIntoMinutesAndSecondsAndJoinedAgain) {
  const PageTable page = BasicPage();
  // 90500 ms holds one whole minute, which leaves 30500 ms, so 30 whole seconds. The page has no
  // place for the remaining 500 ms.
  settings.intervalMs = 90500; // a minute, thirty seconds and a half
  LoadPage(page, settings, session, c);
  EXPECT_EQ("1", c.texts[IDC_BASIC_MINUTES]);
  EXPECT_EQ("30", c.texts[IDC_BASIC_SECONDS]);
  EXPECT_EQ((std::pair<int, int>{0, 10000}), c.spins[IDC_BASIC_MINUTES_SPIN]);
  EXPECT_EQ((std::pair<int, int>{0, 59}), c.spins[IDC_BASIC_SECONDS_SPIN]);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  // Joined again as 60000 + 30000, so the half second is lost even though the user changed
  // nothing.
  EXPECT_EQ(90000, settings.intervalMs);
  c.texts[IDC_BASIC_MINUTES] = "10000";
  c.texts[IDC_BASIC_SECONDS] = "59";
  ASSERT_TRUE(StorePage(page, settings, session, c));
  // The largest interval the two boxes can give, 600059000 ms, still fits a 32-bit int.
  EXPECT_EQ(10000 * 60000 + 59 * 1000, settings.intervalMs);
  c.texts[IDC_BASIC_MINUTES] = "0";
  c.texts[IDC_BASIC_SECONDS] = "0";
  ASSERT_TRUE(StorePage(page, settings, session, c));
  // Zero in both boxes is within the ranges and is stored as it is, without being raised to some
  // smallest interval.
  EXPECT_EQ(0, settings.intervalMs);
}

// Most cases sit on either side of a limit. 4294967301 is 2 to the power of 32 plus 5, so it would
// pass as 5 if it were cut to 32 bits, and the number of twenty-two nines does not fit 64 bits
// either. Blanks around a number are accepted, but an empty text or a trailing letter is not.
TEST_F(PagesRig, NumbersOutOfRangeOrNotNumbersAreRefusedAndNothingIsStored) {
  struct Case {
    PageTable (*page)();
    int control;
    const char *text;
    bool accepted;
    // The message expected on refusal; left empty in the accepted cases, where there must be none.
    std::string message;
  } cases[] = {
      {BasicPage, IDC_BASIC_MINUTES, "10000", true, ""},
      {BasicPage, IDC_BASIC_MINUTES, "10001", false,
       said(IDC_BASIC_MINUTES, 0, 10000)},
      {BasicPage, IDC_BASIC_MINUTES, "-1", false,
       said(IDC_BASIC_MINUTES, 0, 10000)},
      {BasicPage, IDC_BASIC_MINUTES, "", false,
       said(IDC_BASIC_MINUTES, 0, 10000)},
      {BasicPage, IDC_BASIC_MINUTES, "12a", false,
       said(IDC_BASIC_MINUTES, 0, 10000)},
      {BasicPage, IDC_BASIC_MINUTES, "4294967301", false,
       said(IDC_BASIC_MINUTES, 0, 10000)},
      {BasicPage, IDC_BASIC_MINUTES, " 7 ", true, ""},
      {BasicPage, IDC_BASIC_SECONDS, "59", true, ""},
      {BasicPage, IDC_BASIC_SECONDS, "60", false,
       said(IDC_BASIC_SECONDS, 0, 59)},
      {BasicPage, IDC_BASIC_SIZE_THRESHOLD, "100", true, ""},
      {BasicPage, IDC_BASIC_SIZE_THRESHOLD, "101", false,
       said(IDC_BASIC_SIZE_THRESHOLD, 0, 100)},
      {SlideshowPage, IDC_SLIDESHOW_INTERVAL, "100000", true, ""},
      {SlideshowPage, IDC_SLIDESHOW_INTERVAL, "100001", false,
       said(IDC_SLIDESHOW_INTERVAL, 0, 100000)},
      {SlideshowPage, IDC_SLIDESHOW_INTERVAL, "0", true, ""},
      {SlideshowPage, IDC_SLIDESHOW_INTERVAL, "9999999999999999999999", false,
       said(IDC_SLIDESHOW_INTERVAL, 0, 100000)},
      {Settings3Page, IDC_SETTINGS3_CPU_PERCENT, "0", false,
       said(IDC_SETTINGS3_CPU_PERCENT, 1, 100)},
      {Settings3Page, IDC_SETTINGS3_CPU_PERCENT, "101", false,
       said(IDC_SETTINGS3_CPU_PERCENT, 1, 100)},
      {Settings3Page, IDC_SETTINGS3_CPU_PERCENT, "1", true, ""},
      {Settings3Page, IDC_SETTINGS3_CPU_PERCENT, "100", true, ""},
  };
  for (const Case &k : cases) {
    // Recognisable values, planted for each case because an accepted case may overwrite them.
    // After a refusal each must still be exactly this number.
    settings.intervalMs = 123000;
    settings.sizeThresholdPercent = 33;
    settings.slideshowIntervalMs = 4444;
    settings.intervalChangeOn = true;
    c.messages.clear();
    const PageTable page = k.page();
    LoadPage(page, settings, session, c);
    // The flag is on and the box is now off, so a store that wrote row by row until it met the bad
    // number could be caught by the changed flag.
    c.checks[IDC_BASIC_AUTO_CHANGE] = false;
    c.texts[k.control] = k.text;
    // ValidatePage gets no settings and so can only judge the controls. StorePage must come to the
    // same verdict by itself, so a caller may store without having validated first.
    EXPECT_EQ(k.accepted, ValidatePage(page, c))
        << k.control << " '" << k.text << "'";
    EXPECT_EQ(k.accepted, StorePage(page, settings, session, c))
        << k.control << " '" << k.text << "'";
    if (k.accepted) {
      EXPECT_TRUE(c.messages.empty());
    } else {
      // Validating and storing have both run by now, so the number of messages is left open and
      // the first one is compared.
      ASSERT_FALSE(c.messages.empty());
      EXPECT_EQ(k.message, c.messages.front());
      // Nothing of the page was stored, not even the check box.
      EXPECT_EQ(1, settings.intervalChangeOn);
      EXPECT_EQ(123000, settings.intervalMs);
      EXPECT_EQ(33, settings.sizeThresholdPercent);
      EXPECT_EQ(4444, settings.slideshowIntervalMs);
    }
  }
}

// Exclusion is a matter of clicks and not of loading: the load shows both boxes as the settings
// have them, and the first click on one of them clears the other.
TEST_F(PagesRig, ExclusivePairsKeepTheBoxJustChecked) {
  const PageTable page = ImageProcessingPage();
  settings.grayscale = true;
  settings.sepia = true; // a file may set both; the page shows both
  LoadPage(page, settings, session, c);
  EXPECT_TRUE(c.checks[IDC_IMAGE_GREY] && c.checks[IDC_IMAGE_SEPIA]);
  // The state the boxes must have after each step, not just the change. The third step unchecks
  // grey and expects both off, as unchecking one box must not check its partner. The last step
  // shows that flipping belongs to no pair with dithering.
  struct Step {
    int click;
    bool on;
    std::map<int, bool> after;
  } steps[] = {
      {IDC_IMAGE_SEPIA,
       true,
       {{IDC_IMAGE_GREY, false}, {IDC_IMAGE_SEPIA, true}}},
      {IDC_IMAGE_GREY,
       true,
       {{IDC_IMAGE_GREY, true}, {IDC_IMAGE_SEPIA, false}}},
      {IDC_IMAGE_GREY,
       false,
       {{IDC_IMAGE_GREY, false}, {IDC_IMAGE_SEPIA, false}}},
      {IDC_IMAGE_DITHER2,
       true,
       {{IDC_IMAGE_DITHER1, false}, {IDC_IMAGE_DITHER2, true}}},
      {IDC_IMAGE_DITHER1,
       true,
       {{IDC_IMAGE_DITHER1, true}, {IDC_IMAGE_DITHER2, false}}},
      {IDC_IMAGE_FLIP_HORIZONTAL,
       true,
       {{IDC_IMAGE_DITHER1, true}, {IDC_IMAGE_FLIP_HORIZONTAL, true}}},
  };
  // The steps build on each other's state, so their order matters. Grey, for example, must clear
  // the sepia that the step before it had set.
  for (const Step &s : steps) {
    // The box is changed before the page is told, as with a real check box that has already
    // toggled when its click arrives. The rule reads the new state to know whether there is
    // anything to clear.
    c.checks[s.click] = s.on;
    EXPECT_TRUE(OnControl(page, c, s.click).modified);
    for (auto [id, on] : s.after)
      EXPECT_EQ(on, c.checks[id]) << "after clicking " << s.click << ", " << id;
  }
}

TEST_F(PagesRig, HotKeysConvertTheirModifiers) {
  // Counts the calls of the function handed to the page, so that the test can tell one call per
  // store from one call per key.
  int reregistered = 0;
  const PageTable page = HotKeyPage([&] { ++reregistered; });
  // Ctrl+Shift+F5 in the control: F5 with Ctrl (2) and Shift (1).
  settings.hotKeys[3] = {0x74, 6};
  settings.hotKeys[4] = {'N', 8}; // a bit the control has no place for
  LoadPage(page, settings, session, c);
  // The control's word has the key in its low byte and the modifiers above it. The two sides
  // number the modifiers differently: settings use Alt 1, Ctrl 2, Shift 4, and the control Shift
  // 1, Ctrl 2, Alt 4. So 6, Ctrl and Shift, becomes 3, and the word is 0x374.
  EXPECT_EQ(0x74u | (3u << 8), c.hotKeys[IDC_HOTKEYS_PREVIOUS]);
  EXPECT_EQ(static_cast<unsigned>('N'), c.hotKeys[IDC_HOTKEYS_RANDOM]);
  c.hotKeys[IDC_HOTKEYS_PANIC] =
      'P' | ((2u | 4u | 8u) << 8); // Ctrl+Alt, extended
  c.hotKeys[IDC_HOTKEYS_VIEWER] = 0;
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ('P', settings.hotKeys[0].key);
  // The control's Ctrl 2 and Alt 4 come back as Ctrl 2 and Alt 1, which makes 3. The extended bit
  // has no counterpart in the settings and is dropped.
  EXPECT_EQ(3, settings.hotKeys[0].modifiers);
  EXPECT_EQ(0x74, settings.hotKeys[3].key);
  EXPECT_EQ(6, settings.hotKeys[3].modifiers);
  // The control could not show the bit 8, so storing the page loses it even though this key was
  // not edited.
  EXPECT_EQ(0, settings.hotKeys[4].modifiers);
  // An empty control gives the word 0, which clears the slot.
  EXPECT_EQ(0, settings.hotKeys[6].key);
  // One call for the whole page, not one for each of the ten slots.
  EXPECT_EQ(1, reregistered);
  // Changing a hotkey does not by itself enable Apply.
  EXPECT_FALSE(OnControl(page, c, IDC_HOTKEYS_PANIC).modified);
}

// Ten rows, one control per slot, each loading and storing its own slot.
TEST_F(PagesRig, HotKeyPageHasTenRowsEachForItsSlot) {
  // The position in this array is the slot number in settings.hotKeys: panic is slot 0 and the
  // recycle bin is slot 9. Reordering the entries would make the test expect the wrong slots.
  const int controls[] = {IDC_HOTKEYS_PANIC,  IDC_HOTKEYS_PAUSE,      IDC_HOTKEYS_NEXT,
                          IDC_HOTKEYS_PREVIOUS, IDC_HOTKEYS_RANDOM,   IDC_HOTKEYS_SETTINGS,
                          IDC_HOTKEYS_VIEWER, IDC_HOTKEYS_NEVER_SHOW, IDC_HOTKEYS_FAVOURITE,
                          IDC_HOTKEYS_RECYCLE_BIN};
  // Stops the test if the number of slots and the array part ways, because the loops below index
  // the array up to kHotKeyCount.
  ASSERT_EQ(static_cast<std::size_t>(kHotKeyCount), sizeof controls / sizeof controls[0]);
  // Built without a function to call after storing, so the store further down also has to work
  // when there is none.
  const PageTable page = HotKeyPage(nullptr);
  // Each slot a key of its own, Ctrl+Alt ('A' + slot).
  for (int slot = 0; slot < kHotKeyCount; ++slot)
    settings.hotKeys[static_cast<std::size_t>(slot)] = {static_cast<std::uint16_t>('A' + slot), 3};
  LoadPage(page, settings, session, c);
  // Must come before the reads below, since reading a missing id would add it to the map and hide
  // that the page had not set it.
  EXPECT_EQ(static_cast<std::size_t>(kHotKeyCount), c.hotKeys.size());
  for (int slot = 0; slot < kHotKeyCount; ++slot)
    EXPECT_EQ(static_cast<unsigned>('A' + slot) | (6u << 8), c.hotKeys[controls[slot]]) << slot;
  // Back the other way: slot n gets 'Z' - n with Shift.
  for (int slot = 0; slot < kHotKeyCount; ++slot)
    c.hotKeys[controls[slot]] = static_cast<unsigned>('Z' - slot) | (1u << 8);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  // Shift is 1 in the control and 4 in the settings. A different key in each slot makes two
  // swapped rows show up.
  for (int slot = 0; slot < kHotKeyCount; ++slot) {
    EXPECT_EQ('Z' - slot, settings.hotKeys[static_cast<std::size_t>(slot)].key) << slot;
    EXPECT_EQ(4, settings.hotKeys[static_cast<std::size_t>(slot)].modifiers) << slot;
  }
}

// The rules are checked through clicks as well as through loading, because a page that set the
// state only when it opened would go stale as soon as the user changed a box.
TEST_F(PagesRig, EnableRules) {
  PageTable basic = BasicPage();
  settings.displayStyle = DisplayStyle::Tile;
  LoadPage(basic, settings, session, c);
  EXPECT_FALSE(c.enabled[IDC_BASIC_SIZE_THRESHOLD]);
  c.pick(basicStyles, IDC_BASIC_STYLE_TILE_OR_CENTRE);
  EXPECT_TRUE(OnControl(basic, c, IDC_BASIC_STYLE_TILE_OR_CENTRE).modified);
  EXPECT_TRUE(c.enabled[IDC_BASIC_SIZE_THRESHOLD]);

  // The start-up and shutdown pages have the same rules over controls of
  // their own.
  const struct {
    PageTable (*make)();
    int change, automatic, named, file, browse;
  } changePages[] = {
      {StartupPage, IDC_STARTUP_CHANGE, IDC_STARTUP_AUTOMATIC,
       IDC_STARTUP_NAMED_FILE, IDC_STARTUP_FILE, IDC_STARTUP_BROWSE},
      {ShutdownPage, IDC_SHUTDOWN_CHANGE, IDC_SHUTDOWN_AUTOMATIC,
       IDC_SHUTDOWN_NAMED_FILE, IDC_SHUTDOWN_FILE, IDC_SHUTDOWN_BROWSE},
  };
  for (const auto &p : changePages) {
    const PageTable page = p.make();
    // The rig is shared by both rounds, so the settings of both pages are cleared each time. The
    // change box is off and the named file is the choice to be loaded.
    settings.changeAtStartup = settings.changeAtShutdown = false;
    settings.startupTakesNext = settings.shutdownTakesNext = false;
    LoadPage(page, settings, session, c);
    for (int id : {p.automatic, p.named, p.file, p.browse})
      EXPECT_FALSE(c.enabled[id]) << id;
    c.checks[p.change] = true;
    // With the change turned on and the named file still selected from the load, all four controls
    // must open.
    OnControl(page, c, p.change);
    EXPECT_TRUE(c.enabled[p.automatic] && c.enabled[p.named] &&
                c.enabled[p.file] && c.enabled[p.browse]);
    // Automatic needs no file, so the edit and its button close. The named file radio must stay
    // open, or the user could not get back to it.
    c.pick({p.automatic, p.named}, p.automatic);
    OnControl(page, c, p.automatic);
    EXPECT_TRUE(c.enabled[p.named]);
    EXPECT_FALSE(c.enabled[p.file] || c.enabled[p.browse]);
  }
}

TEST_F(PagesRig,
       MonitorModeRadiosAndTheOrientationBoxThatOnlyEachMonitorEnables) {
  const PageTable page = ResizePage();
  const std::initializer_list<int> modes = {IDC_RESIZE_MONITOR_SAME,
                                            IDC_RESIZE_MONITOR_EACH,
                                            IDC_RESIZE_MONITOR_SPAN};
  const struct {
    int radio;
    int mode;
    bool orientation; // whether the orientation box is enabled
  } cases[] = {
      {IDC_RESIZE_MONITOR_SAME, 0, false},
      {IDC_RESIZE_MONITOR_EACH, 1, true},
      {IDC_RESIZE_MONITOR_SPAN, 2, false},
  };
  // Each stored mode selects its radio alone, whatever the controls showed
  // before, and sets the box's state.
  for (const auto &k : cases) {
    settings.monitorMode = MonitorMode(k.mode);
    // Kept on for all three modes, so the test can see that a disabled box still shows its stored
    // value.
    settings.matchOrientation = true;
    // All the radios are checked and the box is set to the wrong state before loading, so nothing
    // can pass just because it was left over.
    for (int id : modes)
      c.checks[id] = true;
    c.enabled[IDC_RESIZE_MATCH_ORIENTATION] = !k.orientation;
    LoadPage(page, settings, session, c);
    for (int id : modes)
      EXPECT_EQ(id == k.radio, c.checks[id])
          << "mode " << k.mode << ", radio " << id;
    EXPECT_EQ(k.orientation, c.enabled[IDC_RESIZE_MATCH_ORIENTATION])
        << "mode " << k.mode;
    EXPECT_TRUE(c.checks[IDC_RESIZE_MATCH_ORIENTATION]) << "mode " << k.mode;
  }
  // A click on a radio re-runs the rule and stores the radio's value; the
  // box keeps and stores its value while it is disabled.
  for (const auto &k : cases) {
    c.pick(modes, k.radio);
    c.enabled[IDC_RESIZE_MATCH_ORIENTATION] = !k.orientation;
    EXPECT_TRUE(OnControl(page, c, k.radio).modified) << "mode " << k.mode;
    EXPECT_EQ(k.orientation, c.enabled[IDC_RESIZE_MATCH_ORIENTATION])
        << "mode " << k.mode;
    // A number none of the radios stands for, so the comparison below passes only if the store
    // wrote the selected mode.
    settings.monitorMode = MonitorMode(-1);
    ASSERT_TRUE(StorePage(page, settings, session, c));
    EXPECT_EQ(MonitorMode(k.mode), settings.monitorMode);
    EXPECT_TRUE(settings.matchOrientation) << "mode " << k.mode;
  }
  // The other value of the box, this time with the mode that enables it. Clicking the box marks
  // the page and leaves the chosen mode alone.
  c.pick(modes, IDC_RESIZE_MONITOR_EACH);
  c.checks[IDC_RESIZE_MATCH_ORIENTATION] = false;
  EXPECT_TRUE(OnControl(page, c, IDC_RESIZE_MATCH_ORIENTATION).modified);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_FALSE(settings.matchOrientation);
  EXPECT_EQ(MonitorMode::EachMonitor, settings.monitorMode);
}

TEST_F(PagesRig, BrowsePutsThePathIntoItsEditAndLeavesTheRest) {
  const PageTable page = PanicPage();
  settings.pauseAfterPanic = false;
  LoadPage(page, settings, session, c);
  c.browseResult = "C:\\pics\\calm.jpg";
  EXPECT_TRUE(OnControl(page, c, IDC_PANIC_BROWSE).modified);
  EXPECT_EQ("C:\\pics\\calm.jpg", c.texts[IDC_PANIC_FILE]);
  EXPECT_FALSE(c.checks[IDC_PANIC_PAUSE]);
  // An empty answer means the dialog was cancelled. The page must then not be marked, and the path
  // picked before must stay in the edit although the fake hands back an empty string.
  c.browseResult.clear();
  EXPECT_FALSE(OnControl(page, c, IDC_PANIC_BROWSE).modified);
  EXPECT_EQ("C:\\pics\\calm.jpg", c.texts[IDC_PANIC_FILE]);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ("C:\\pics\\calm.jpg", settings.panicFile);
}

// Being stored and marking the page are separate properties of a control: full screen is stored
// without marking, while the interval does mark.
TEST_F(PagesRig, SlideshowFlagsAreStoredButDoNotMarkThePage) {
  const PageTable page = SlideshowPage();
  LoadPage(page, settings, session, c);
  c.checks[IDC_SLIDESHOW_FULL_SCREEN] = true;
  EXPECT_FALSE(OnControl(page, c, IDC_SLIDESHOW_FULL_SCREEN).modified);
  EXPECT_TRUE(OnControl(page, c, IDC_SLIDESHOW_INTERVAL).modified);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(1, settings.slideshowFullScreen);
}

TEST_F(PagesRig, Settings2DisablesButKeepsAndStoresWhatItsBoxesTurnOff) {
  const PageTable page = Settings2Page();
  // The program starts on, the sound and the excluded programs off, so one load shows both
  // outcomes of the enable rules.
  settings.runProgramAfterChange = true;
  settings.programAfterChange = "C:\\tools\\after.exe";
  settings.programArguments = "/quiet";
  settings.playSoundAfterChange = false;
  settings.soundAfterChange = "C:\\snd\\ding.wav";
  settings.holdWhileExcludedRuns = false;
  LoadPage(page, settings, session, c);
  for (int id : {IDC_SETTINGS2_PROGRAM_PATH, IDC_SETTINGS2_PROGRAM_BROWSE,
                 IDC_SETTINGS2_COMMAND_LINE})
    EXPECT_TRUE(c.enabled[id]) << id;
  for (int id : {IDC_SETTINGS2_SOUND_PATH, IDC_SETTINGS2_SOUND_BROWSE,
                 IDC_SETTINGS2_EXCLUDED_LIST, IDC_SETTINGS2_EXCLUDED_ADD,
                 IDC_SETTINGS2_EXCLUDED_DELETE})
    EXPECT_FALSE(c.enabled[id]) << id;

  // Browsing for the program keeps the command line typed before.
  c.texts[IDC_SETTINGS2_COMMAND_LINE] = "/quiet /now";
  c.browseResult = "C:\\tools\\other.exe";
  EXPECT_TRUE(OnControl(page, c, IDC_SETTINGS2_PROGRAM_BROWSE).modified);
  EXPECT_EQ("C:\\tools\\other.exe", c.texts[IDC_SETTINGS2_PROGRAM_PATH]);
  EXPECT_EQ("/quiet /now", c.texts[IDC_SETTINGS2_COMMAND_LINE]);
  // The sound box is off, so its button is disabled, but the fake does not hold back a click. The
  // path is still put into the edit and is found in the settings after the store.
  c.browseResult = "C:\\snd\\chime.wav";
  OnControl(page, c, IDC_SETTINGS2_SOUND_BROWSE);
  EXPECT_EQ((std::vector<FileKind>{FileKind::Program, FileKind::Sound}),
            c.browsedKinds);

  // Turning the program off disables its three controls; turning the
  // excluded programs on enables the list and its buttons.
  c.checks[IDC_SETTINGS2_RUN_PROGRAM] = false;
  EXPECT_TRUE(OnControl(page, c, IDC_SETTINGS2_RUN_PROGRAM).modified);
  c.checks[IDC_SETTINGS2_EXCLUDE_PROGRAMS] = true;
  EXPECT_TRUE(OnControl(page, c, IDC_SETTINGS2_EXCLUDE_PROGRAMS).modified);
  for (int id : {IDC_SETTINGS2_PROGRAM_PATH, IDC_SETTINGS2_PROGRAM_BROWSE,
                 IDC_SETTINGS2_COMMAND_LINE})
    EXPECT_FALSE(c.enabled[id]) << id;
  for (int id : {IDC_SETTINGS2_EXCLUDED_LIST, IDC_SETTINGS2_EXCLUDED_ADD,
                 IDC_SETTINGS2_EXCLUDED_DELETE})
    EXPECT_TRUE(c.enabled[id]) << id;
  c.checks[IDC_SETTINGS2_SINGLE_INSTANCE] =
      c.checks[IDC_SETTINGS2_SCREEN_SAVER] = true;
  EXPECT_TRUE(OnControl(page, c, IDC_SETTINGS2_SINGLE_INSTANCE).modified);

  // The program is switched off by now, yet its path and command line must be stored. Turning the
  // box on again later then brings back what was typed.
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(0, settings.runProgramAfterChange);
  EXPECT_EQ("C:\\tools\\other.exe", settings.programAfterChange);
  EXPECT_EQ("/quiet /now", settings.programArguments);
  EXPECT_EQ("C:\\snd\\chime.wav", settings.soundAfterChange);
  EXPECT_EQ(1, settings.holdWhileExcludedRuns);
  EXPECT_EQ(1, settings.singleInstance);
  EXPECT_EQ(1, settings.holdWhileScreenSaver);
}

// The processor limit and the timed changes each have a box that governs their own controls. One
// starts on and the other off, and each is then switched over, so both directions of the rule are
// seen.
TEST_F(PagesRig, Settings3EnablesTheLimitAndTheTimedChanges) {
  const PageTable page = Settings3Page();
  settings.holdWhileCpuBusy = true;
  settings.cpuLimitPercent = 80;
  settings.timedChangesOn = false;
  LoadPage(page, settings, session, c);
  EXPECT_EQ("80", c.texts[IDC_SETTINGS3_CPU_PERCENT]);
  EXPECT_TRUE(c.enabled[IDC_SETTINGS3_CPU_PERCENT]);
  for (int id : {IDC_SETTINGS3_TIMED_LIST, IDC_SETTINGS3_TIMED_ADD,
                 IDC_SETTINGS3_TIMED_DELETE})
    EXPECT_FALSE(c.enabled[id]) << id;
  c.checks[IDC_SETTINGS3_TIMED_CHANGES] = true;
  OnControl(page, c, IDC_SETTINGS3_TIMED_CHANGES);
  for (int id : {IDC_SETTINGS3_TIMED_LIST, IDC_SETTINGS3_TIMED_ADD,
                 IDC_SETTINGS3_TIMED_DELETE})
    EXPECT_TRUE(c.enabled[id]) << id;
  c.checks[IDC_SETTINGS3_CPU_LIMIT] = false;
  OnControl(page, c, IDC_SETTINGS3_CPU_LIMIT);
  EXPECT_FALSE(c.enabled[IDC_SETTINGS3_CPU_PERCENT]);
  c.checks[IDC_SETTINGS3_TRANSPARENT_LABELS] = true;
  EXPECT_TRUE(OnControl(page, c, IDC_SETTINGS3_TRANSPARENT_LABELS).modified);
  ASSERT_TRUE(StorePage(page, settings, session, c));
  EXPECT_EQ(0, settings.holdWhileCpuBusy);
  EXPECT_EQ(1, settings.timedChangesOn);
  EXPECT_EQ(1, settings.transparentIconText);
}

TEST_F(PagesRig, TimedChangeEditorMakesTheEntryItsFieldsDescribe) {
  // Two independent choices: when the change happens and what it changes to. Each has its own
  // group, so picking in one leaves the other alone.
  const std::initializer_list<int> when = {IDC_TIMED_EVERY_HOUR,
                                           IDC_TIMED_EVERY_DAY},
                                   target = {IDC_TIMED_AUTOMATIC,
                                             IDC_TIMED_NAMED_FILE};
  struct Case {
    const char *name;
    int whenRadio, targetRadio;
    const char *hourlyMinute, *dailyHour, *dailyMinute, *file;
    bool accepted;
    // The values are hour, minute, autoChange and path. An hour of -1 means every hour, so {-1, 5,
    // 1, ""} is an automatic change at five past each hour, and 0 in the third place means the
    // named file.
    TimedChange entry;
    std::string message;
  } cases[] = {
      {"every hour at 5, automatic",
       IDC_TIMED_EVERY_HOUR,
       IDC_TIMED_AUTOMATIC,
       "5",
       "0",
       "0",
       "",
       true,
       {-1, 5, 1, ""},
       ""},
      {"every day at 7:30, a named file",
       IDC_TIMED_EVERY_DAY,
       IDC_TIMED_NAMED_FILE,
       "0",
       "7",
       "30",
       "C:\\p\\a.jpg",
       true,
       {7, 30, 0, "C:\\p\\a.jpg"},
       ""},
      {"a named file left empty",
       IDC_TIMED_EVERY_HOUR,
       IDC_TIMED_NAMED_FILE,
       "0",
       "0",
       "0",
       "",
       true,
       {-1, 0, 0, ""},
       ""},
      {"automatic drops a typed file",
       IDC_TIMED_EVERY_DAY,
       IDC_TIMED_AUTOMATIC,
       "0",
       "23",
       "59",
       "C:\\x.png",
       true,
       {23, 59, 1, ""},
       ""},
      // The daily boxes are disabled with every hour chosen, but still checked.
      {"an empty hour box behind every hour",
       IDC_TIMED_EVERY_HOUR,
       IDC_TIMED_AUTOMATIC,
       "5",
       "",
       "0",
       "",
       false,
       {},
       said(IDC_TIMED_DAILY_HOUR, 0, 23)},
      {"minute 60",
       IDC_TIMED_EVERY_HOUR,
       IDC_TIMED_AUTOMATIC,
       "60",
       "0",
       "0",
       "",
       false,
       {},
       said(IDC_TIMED_HOURLY_MINUTE, 0, 59)},
      {"hour 24",
       IDC_TIMED_EVERY_DAY,
       IDC_TIMED_AUTOMATIC,
       "0",
       "24",
       "0",
       "",
       false,
       {},
       said(IDC_TIMED_DAILY_HOUR, 0, 23)},
  };
  for (const Case &k : cases) {
    // A surface of its own for each case, so that no text or radio from the case before can help
    // this one through.
    FakeSurface s;
    const PageTable editor = TimedChangeEditor();
    StartTimedChangeEditor(editor, s);
    // The editor opens on every hour and automatic, which leaves the minute of the hour open and
    // closes the daily boxes and the file.
    EXPECT_TRUE(s.checks[IDC_TIMED_EVERY_HOUR] && s.checks[IDC_TIMED_AUTOMATIC])
        << k.name;
    EXPECT_TRUE(s.enabled[IDC_TIMED_HOURLY_MINUTE] &&
                !s.enabled[IDC_TIMED_DAILY_HOUR] &&
                !s.enabled[IDC_TIMED_DAILY_MINUTE] &&
                !s.enabled[IDC_TIMED_FILE])
        << k.name;
    // Each pick is followed by its own OnControl, because the enabled state is worked out again
    // only when the page hears of the click.
    s.pick(when, k.whenRadio);
    OnControl(editor, s, k.whenRadio);
    s.pick(target, k.targetRadio);
    OnControl(editor, s, k.targetRadio);
    EXPECT_EQ(k.whenRadio == IDC_TIMED_EVERY_DAY,
              s.enabled[IDC_TIMED_DAILY_HOUR] &&
                  s.enabled[IDC_TIMED_DAILY_MINUTE])
        << k.name;
    EXPECT_EQ(k.targetRadio == IDC_TIMED_NAMED_FILE,
              s.enabled[IDC_TIMED_FILE] && s.enabled[IDC_TIMED_BROWSE])
        << k.name;
    // All the fields are filled, even those that the chosen radios disable. That is how a file
    // typed under automatic can be shown to be left out of the entry.
    s.texts[IDC_TIMED_HOURLY_MINUTE] = k.hourlyMinute;
    s.texts[IDC_TIMED_DAILY_HOUR] = k.dailyHour;
    s.texts[IDC_TIMED_DAILY_MINUTE] = k.dailyMinute;
    s.texts[IDC_TIMED_FILE] = k.file;
    // Values no case expects, so an accepted case must overwrite all four fields, and a refused
    // one can be seen to have left the hour alone.
    TimedChange entry(99, 99, 99, "untouched");
    ASSERT_EQ(k.accepted, FinishTimedChangeEditor(editor, s, entry)) << k.name;
    if (k.accepted) {
      EXPECT_EQ(k.entry.hour, entry.hour) << k.name;
      EXPECT_EQ(k.entry.minute, entry.minute) << k.name;
      EXPECT_EQ(k.entry.autoChange, entry.autoChange) << k.name;
      EXPECT_EQ(k.entry.path, entry.path) << k.name;
    } else {
      // Finishing stops at the first bad field with a single message, so the user is not shown a
      // row of them.
      ASSERT_EQ(1u, s.messages.size()) << k.name;
      EXPECT_EQ(k.message, s.messages.front()) << k.name;
      EXPECT_EQ(99, entry.hour) << k.name;
    }
  }
}

// Browsing fills in the file alone. The hour and minute typed before must survive until the entry
// is made, and the dialog has to ask for an image.
TEST_F(PagesRig, TimedChangeEditorBrowseKeepsTheTypedNumbers) {
  FakeSurface s;
  const PageTable editor = TimedChangeEditor();
  StartTimedChangeEditor(editor, s);
  s.pick({IDC_TIMED_EVERY_HOUR, IDC_TIMED_EVERY_DAY}, IDC_TIMED_EVERY_DAY);
  s.pick({IDC_TIMED_AUTOMATIC, IDC_TIMED_NAMED_FILE}, IDC_TIMED_NAMED_FILE);
  s.texts[IDC_TIMED_DAILY_HOUR] = "7";
  s.texts[IDC_TIMED_DAILY_MINUTE] = "30";
  s.browseResult = "C:\\p\\b.png";
  OnControl(editor, s, IDC_TIMED_BROWSE);
  EXPECT_EQ((std::vector<FileKind>{FileKind::Image}), s.browsedKinds);
  TimedChange entry;
  ASSERT_TRUE(FinishTimedChangeEditor(editor, s, entry));
  EXPECT_EQ(7, entry.hour);
  EXPECT_EQ(30, entry.minute);
  EXPECT_EQ("C:\\p\\b.png", entry.path);
}

// Rows are ordered by their text and not by the clock, so the expected order looks wrong as times:
// 10 o'clock comes before 7.
TEST(TimedChangeList, RowsSortByTheirTimeTextAsAJapaneseSystemCompares) {
  // Given out of order on purpose. The two entries for 7:00 have equal time texts and must keep
  // this order between them. The model gets no words here, so its order cannot depend on those set
  // below.
  TimedChangeListModel model({{7, 0, 1, ""},
                              {10, 0, 0, "C:\\a.jpg"},
                              {-1, 5, 1, ""},
                              {-1, 59, 1, ""},
                              {7, 0, 0, "C:\\second.jpg"}});
  // The row texts in the words of the Japanese interface.
  FakeApp app;
  app.messages.words = {{UiText::EveryHourAt, "毎時%1分に変更"},
                        {UiText::EveryDayAt, "毎日%1時%2分に変更"},
                        {UiText::ChangeToFile, "%1 に変更"},
                        {UiText::AutomaticChange, "自動変更"}};
  std::vector<std::string> shown;
  for (const TimedChange &e : model.entries())
    shown.push_back(TimedChangeTimeText(app.ports, e) + "|" +
                    TimedChangeTargetText(app.ports, e));
  // Every hour before every day; digits before 分 and 時, so 59 before 5 and
  // 10 before 7; equal texts keep the order they were added in.
  EXPECT_EQ(
      (std::vector<std::string>{
          "毎時59分に変更|自動変更", "毎時5分に変更|自動変更",
          "毎日10時0分に変更|C:\\a.jpg に変更", "毎日7時0分に変更|自動変更",
          "毎日7時0分に変更|C:\\second.jpg に変更"}),
      shown);
  // The result is the place the new row took. Minute 6 sorts after 59 and 5 and before the daily
  // rows, so it lands at index 2.
  EXPECT_EQ(2u, model.add({-1, 6, 1, ""}));
  // A named file left empty still gets the sentence, with nothing in the place of the path.
  EXPECT_EQ(" に変更", TimedChangeTargetText(app.ports, {-1, 0, 0, ""}));
  // A language that writes the minute in two digits takes the third value.
  app.messages.words[UiText::EveryDayAt] = "at %1:%3";
  // The minute is offered twice: %2 is the plain number and %3 has two digits, so 5 appears as 05
  // here. The hour is not padded.
  EXPECT_EQ("at 7:05", TimedChangeTimeText(app.ports, {7, 5, 1, ""}));
  EXPECT_EQ("at 23:59", TimedChangeTimeText(app.ports, {23, 59, 1, ""}));
  // The indexes mean places before anything is removed. Rows 4 and 0 go, the second 4 counts once
  // and 17 is past the end and ignored, so two of the six rows are removed. Left are minute 5,
  // minute 6, 10:00 and the second of the 7:00 entries.
  EXPECT_EQ(2u, model.removeAt({4, 0, 4, 17}));
  ASSERT_EQ(4u, model.size());
  EXPECT_EQ(5, model.at(0).minute);
  EXPECT_EQ(10, model.at(2).hour);
  EXPECT_EQ("C:\\second.jpg", model.at(3).path);
}

} // namespace
