#pragma once
// The settings pages as tables: one row per control (or per group of radio
// buttons) that binds it to a setting, with the kind of control, the range of
// a number (from the settings table), whether a change marks the page
// modified and whether it re-runs the page's enable rules. The same table
// loads the controls, checks them when the user leaves the page, and stores
// them on OK or Apply. Pages reach their controls through ControlSurface, so
// the tables are tested without windows.

#include <functional>
#include <string>
#include <vector>

#include "core/settings/AppSettings.h"
class Session;

// What a file browse button looks for: the dialog's filter, its default
// extension and whether the file has to exist.
enum class FileKind { Image, Program, Sound };

// The controls of one page as the binding sees them. Texts are UTF-8.
class ControlSurface {
public:
    virtual ~ControlSurface() = default;
    virtual bool checked(int id) = 0;
    virtual void setChecked(int id, bool on) = 0;
    virtual std::string text(int id) = 0;
    virtual void setText(int id, const std::string& text) = 0;
    virtual void enable(int id, bool on) = 0;
    virtual void setSpinRange(int id, int min, int max) = 0;
    // A hotkey control's word: the key in the low byte, the control's own
    // modifier bits in the high byte.
    virtual unsigned hotKey(int id) = 0;
    virtual void setHotKey(int id, unsigned word) = 0;
    // Tells the user that the number in the control must lie in the range,
    // and puts the focus on it.
    virtual void rangeMessage(int id, int min, int max) = 0;
    // The browse dialogs: true with the chosen path, false when cancelled.
    virtual bool browseFolder(std::string& path) = 0;
    virtual bool browseFile(FileKind kind, std::string& path) = 0;
    // A swatch shows a colour, as red * 65536 + green * 256 + blue, and
    // keeps it until the page stores it.
    virtual unsigned colour(int id) = 0;
    virtual void setColour(int id, unsigned rgb) = 0;
    // The system's colour dialog, opened on rgb: true with the colour chosen
    // in rgb, false when cancelled.
    virtual bool chooseColour(unsigned& rgb) = 0;
};

struct RadioChoice {
    int control;
    int value;
};

// A radio button and the value of its setting: a number, a choice of an enum
// class or a flag.
template <typename T>
struct RadioFor {
    int control;
    T value;
};

struct Binding {
    enum class Kind { Check, Radios, Integer, Text, BrowseFolder, BrowseFile, Colour, Special };
    Kind kind = Kind::Check;
    int control = 0;  // Check, Integer, Text; the button of a browse row
    // The setting of a Check, Radios or Integer row as a number: a flag is 0
    // or 1, a choice its enumerator's number. Radios of no setting have none.
    std::function<int(const AppSettings&)> get;
    std::function<void(AppSettings&, int)> set;
    std::string AppSettings::*string = nullptr;
    std::vector<RadioChoice> radios;
    int min = 0, max = 0;
    int spin = 0;     // Integer: its spin control, or 0
    int target = 0;   // browse rows: the edit that receives the path; Colour: the swatch
    FileKind fileKind = FileKind::Image;  // BrowseFile rows
    bool modifies = true;
    bool rules = false;

    // Special rows bind what is not one control to one member, or to the
    // session's order.
    std::vector<int> controls;  // the controls whose notifications it takes
    std::function<void(AppSettings&, Session&, ControlSurface&)> load;
    std::function<bool(ControlSurface&)> validate;
    std::function<void(AppSettings&, Session&, ControlSurface&)> store;

    Binding& noModify() {
        modifies = false;
        return *this;
    }
    Binding& withRules() {
        rules = true;
        return *this;
    }
};

// The kinds of row, as a page table spells them.
Binding Check(int control, bool AppSettings::*flag);
// A group of radios, each standing for one value of the member. A value no
// radio stands for selects none, and with none selected the member stays.
template <typename T>
Binding Radios(std::vector<RadioFor<T>> radios, T AppSettings::*member);
// A setting's number, in the range its row of the settings table gives.
Binding Integer(int control, int AppSettings::*member, int spin = 0);
// A number of a dialog that is no setting of its own, in the range given.
Binding Field(int control, int min, int max, int spin = 0);
// The choice of radios of a dialog that is no setting of its own.
Binding Choice(std::vector<RadioChoice> radios);
Binding Text(int control, std::string AppSettings::*member);
Binding BrowseFolder(int button, int edit);
Binding BrowseFile(int button, int edit, FileKind kind = FileKind::Image);
// A colour setting shown in a swatch; the button opens the colour dialog.
Binding Colour(int button, int swatch, int AppSettings::*member);

template <typename T>
Binding Radios(std::vector<RadioFor<T>> radios, T AppSettings::*member) {
    Binding b = Choice({});
    for (const RadioFor<T>& r : radios) b.radios.push_back(RadioChoice{r.control, static_cast<int>(r.value)});
    b.get = [member](const AppSettings& s) { return static_cast<int>(s.*member); };
    b.set = [member](AppSettings& s, int value) { s.*member = static_cast<T>(value); };
    return b;
}

struct PageTable {
    // The dialog template whose controls the rows name.
    int templateId = 0;
    std::vector<Binding> rows;
    // Check boxes of which at most one may be on: the one just checked wins.
    std::vector<std::pair<int, int>> exclusive;
    // Enables and disables controls by the state of others.
    std::function<void(ControlSurface&)> rules;
    // Runs after the page stored its values (the hotkeys register again).
    std::function<void()> applied;
};

// What a notification from a control asks of the page.
struct Reaction {
    bool modified = false;
};

// Puts the settings into the controls and runs the enable rules.
void LoadPage(const PageTable& page, AppSettings& settings, Session& session, ControlSurface& controls);
// Checks every number; on the first one out of range tells the user and
// returns false.
bool ValidatePage(const PageTable& page, ControlSurface& controls);
// Validates, then writes the controls into the settings. False, writing
// nothing, when a value is refused.
bool StorePage(const PageTable& page, AppSettings& settings, Session& session, ControlSurface& controls);
// A click on a button or a change of an edit's text.
Reaction OnControl(const PageTable& page, ControlSurface& controls, int id);

// A whole number as the user typed it: optional blanks and sign around the
// digits, nothing else, and within the range of an int.
bool ParseInteger(const std::string& text, int& value);

// The hotkey control's modifier bits (Shift 1, Ctrl 2, Alt 4, extended 8)
// and the ones RegisterHotKey takes (Alt 1, Ctrl 2, Shift 4) differ in
// where Shift and Alt sit; other bits are dropped.
unsigned StoredModifiersFromControl(unsigned controlBits);
unsigned ControlModifiersFromStored(unsigned storedBits);
