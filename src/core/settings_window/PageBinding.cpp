/*
 * Builds the rows of a page table and carries values between controls and settings through them.
 * LoadPage fills the controls from an AppSettings, OnControl answers a notification while the page
 * is open, and StorePage runs ValidatePage before it writes anything back. Between loading and
 * storing, what the user has entered lives only in the controls, so nothing here changes the
 * settings before StorePage. Number rows take their limits from the settings table, and
 * ParseInteger reads their text both when checking and when storing.
 */
#include "core/settings_window/PageBinding.h"

#include <climits>
#include <stdexcept>

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsTable.h"

Binding Check(int control, bool AppSettings::*flag) {
    Binding b;
    b.kind = Binding::Kind::Check;
    b.control = control;
    // The lambda captures the member pointer by value and gets the settings object at each call,
    // so one row works on whichever AppSettings it is handed.
    b.get = [flag](const AppSettings& s) { return s.*flag ? 1 : 0; };
    b.set = [flag](AppSettings& s, int value) { s.*flag = value != 0; };
    return b;
}

Binding Integer(int control, int AppSettings::*member, int spin) {
    const SettingRow* row = FindSetting(member);
    // A page table is made from code, so this is a fault of the program.
    if (!row) throw std::logic_error("a page binds a number the settings table does not hold");
    // Field supplies the range and the spin control; the two accessors added below are what make
    // the row load and store a setting.
    Binding b = Field(control, row->min, row->max, spin);
    b.get = [member](const AppSettings& s) { return s.*member; };
    b.set = [member](AppSettings& s, int value) { s.*member = value; };
    return b;
}

// Leaves get and set empty. LoadPage then sets only the spin range, and StorePage writes nothing
// for the row, but ValidatePage still holds the number to min and max.
Binding Field(int control, int min, int max, int spin) {
    Binding b;
    b.kind = Binding::Kind::Integer;
    b.control = control;
    b.min = min;
    b.max = max;
    b.spin = spin;
    return b;
}

// Without get and set, loading and storing pass over the row; the Radios template starts from this
// and adds both.
Binding Choice(std::vector<RadioChoice> radios) {
    Binding b;
    b.kind = Binding::Kind::Radios;
    b.radios = std::move(radios);
    return b;
}

// Goes through the member pointer instead of get and set, which carry only int. ValidatePage does
// not look at such a row, so any text is stored as it stands.
Binding Text(int control, std::string AppSettings::*member) {
    Binding b;
    b.kind = Binding::Kind::Text;
    b.control = control;
    b.string = member;
    return b;
}

// The row only reacts to its button. Loading and storing skip it, so the chosen path reaches the
// settings only through another row bound to the edit.
Binding BrowseFolder(int button, int edit) {
    Binding b;
    b.kind = Binding::Kind::BrowseFolder;
    b.control = button;
    b.target = edit;
    return b;
}

Binding BrowseFile(int button, int edit, FileKind kind) {
    Binding b = BrowseFolder(button, edit);
    b.kind = Binding::Kind::BrowseFile;
    b.fileKind = kind;
    return b;
}

Binding Colour(int button, int swatch, int AppSettings::*member) {
    Binding b;
    b.kind = Binding::Kind::Colour;
    b.control = button;
    b.target = swatch;
    b.get = [member](const AppSettings& s) { return s.*member; };
    b.set = [member](AppSettings& s, int v) { s.*member = v; };
    return b;
}

// On failure value is left untouched. " -12 " gives -12, while "- 5" and "1 2" are refused,
// because blanks are skipped only at the two ends.
bool ParseInteger(const std::string& text, int& value) {
    std::size_t i = 0, n = text.size();
    auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (i < n && blank(i)) ++i;
    while (n > i && blank(n - 1)) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Catches empty text, blanks alone and a sign without digits.
    if (i == n) return false;
    // Counted in a wider type and checked at every digit, so that no value
    // wraps round into the range.
    long long v = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // One more than INT_MAX is let through here because the sign is not applied yet:
        // 2147483648 is needed for -2147483648. Without a minus it fails the final range check.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

unsigned StoredModifiersFromControl(unsigned controlBits) {
    // Shift+Ctrl is 3 in the control and becomes 4 | 2 = 6; passing 6 through again gives 3. Ctrl
    // keeps its place, and the extended bit 8 is lost, so 9 becomes 4.
    return ((controlBits & 1u) ? 4u : 0u) | (controlBits & 2u) | ((controlBits & 4u) ? 1u : 0u);
}

unsigned ControlModifiersFromStored(unsigned storedBits) {
    // The exchange of Shift and Alt is its own inverse.
    return StoredModifiersFromControl(storedBits);
}

namespace {

// The limits are compared only after the text has parsed, so value is never read unset; both
// limits are themselves accepted.
bool validNumber(const Binding& b, ControlSurface& controls, int& value) {
    return ParseInteger(controls.text(b.control), value) && value >= b.min && value <= b.max;
}

}  // namespace

void LoadPage(const PageTable& page, AppSettings& settings, Session& session, ControlSurface& controls) {
    for (const Binding& b : page.rows) {
        switch (b.kind) {
            case Binding::Kind::Check: controls.setChecked(b.control, b.get(settings) != 0); break;
            case Binding::Kind::Radios:
                // A stored value that no radio stands for selects none.
                if (b.get)
                    for (const RadioChoice& r : b.radios) controls.setChecked(r.control, b.get(settings) == r.value);
                break;
            case Binding::Kind::Integer:
                if (b.spin) controls.setSpinRange(b.spin, b.min, b.max);
                // A number of a dialog that is no setting is filled in by
                // the dialog's own code.
                if (b.get) controls.setText(b.control, std::to_string(b.get(settings)));
                break;
            case Binding::Kind::Text: controls.setText(b.control, settings.*b.string); break;
            case Binding::Kind::Colour:
                // Only the low 24 bits reach the swatch, so a stored -1 is shown as 0xFFFFFF,
                // white.
                controls.setColour(b.target, static_cast<unsigned>(b.get(settings)) & 0xFFFFFFu);
                break;
            case Binding::Kind::Special:
                if (b.load) b.load(settings, session, controls);
                break;
            case Binding::Kind::BrowseFolder:
            case Binding::Kind::BrowseFile: break;
        }
    }
    // Runs last, because the rules go by the state of controls that the loop has just filled.
    if (page.rules) page.rules(controls);
}

bool ValidatePage(const PageTable& page, ControlSurface& controls) {
    for (const Binding& b : page.rows) {
        if (b.kind == Binding::Kind::Integer) {
            int value;
            if (!validNumber(b, controls, value)) {
                controls.rangeMessage(b.control, b.min, b.max);
                return false;
            }
        } else if (b.kind == Binding::Kind::Special && b.validate && !b.validate(controls)) {
            // A Special row gives no message here; its own validate has to tell the user why the
            // page is refused.
            return false;
        }
    }
    return true;
}

bool StorePage(const PageTable& page, AppSettings& settings, Session& session, ControlSurface& controls) {
    // Every row is checked before the first is written, so a bad number far down the page cannot
    // leave the settings half changed.
    if (!ValidatePage(page, controls)) return false;
    for (const Binding& b : page.rows) {
        switch (b.kind) {
            case Binding::Kind::Check: b.set(settings, controls.checked(b.control) ? 1 : 0); break;
            case Binding::Kind::Radios:
                // With no radio selected the setting stays as it was.
                if (b.set)
                    for (const RadioChoice& r : b.radios)
                        if (controls.checked(r.control)) b.set(settings, r.value);
                break;
            case Binding::Kind::Integer: {
                int value = 0;
                // The result can be ignored, since ValidatePage has already accepted this text.
                ParseInteger(controls.text(b.control), value);
                if (b.set) b.set(settings, value);
                break;
            }
            case Binding::Kind::Text: settings.*b.string = controls.text(b.control); break;
            case Binding::Kind::Colour:
                b.set(settings, static_cast<int>(controls.colour(b.target) & 0xFFFFFFu));
                break;
            case Binding::Kind::Special:
                if (b.store) b.store(settings, session, controls);
                break;
            case Binding::Kind::BrowseFolder:
            case Binding::Kind::BrowseFile: break;
        }
    }
    // Comes after the loop so that the callback finds all new values in place; a refused page
    // never gets here.
    if (page.applied) page.applied();
    return true;
}

Reaction OnControl(const PageTable& page, ControlSurface& controls, int id) {
    Reaction reaction;
    bool rules = false;
    for (const Binding& b : page.rows) {
        // A Radios row leaves control at 0, so it is matched by its buttons alone and not by an id
        // of 0.
        bool mine = b.control == id && b.kind != Binding::Kind::Radios;
        for (const RadioChoice& r : b.radios) mine = mine || r.control == id;
        for (int c : b.controls) mine = mine || c == id;
        // The loop does not stop at a match: several rows may name the same control, and their
        // effects add up.
        if (!mine) continue;
        if (b.kind == Binding::Kind::BrowseFolder || b.kind == Binding::Kind::BrowseFile) {
            std::string path;
            const bool chosen = b.kind == Binding::Kind::BrowseFolder ? controls.browseFolder(path)
                                                                       : controls.browseFile(b.fileKind, path);
            // The new text is an edit change of its own, which marks the
            // page modified; the other controls keep their state.
            if (chosen) {
                controls.setText(b.target, path);
                reaction.modified = true;
            }
            continue;
        }
        if (b.kind == Binding::Kind::Colour) {
            // Cancelling the dialog leaves the colour shown, and so the one
            // stored, as it was.
            unsigned rgb = controls.colour(b.target);
            if (controls.chooseColour(rgb)) {
                controls.setColour(b.target, rgb & 0xFFFFFFu);
                reaction.modified = true;
            }
            continue;
        }
        // Joined with or, so a row marked noModify cannot take back a change reported by another
        // row.
        reaction.modified = reaction.modified || b.modifies;
        rules = rules || b.rules;
    }
    // Done before the rules, so they see the final check marks. With the pair (10, 11) and 10 on,
    // checking 11 clears 10; unchecking 11 changes nothing else.
    for (const auto& pair : page.exclusive) {
        if (id == pair.first && controls.checked(pair.first)) controls.setChecked(pair.second, false);
        if (id == pair.second && controls.checked(pair.second)) controls.setChecked(pair.first, false);
    }
    if (rules && page.rules) page.rules(controls);
    return reaction;
}
