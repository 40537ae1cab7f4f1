// The program's menus, dialogs and strings exist in Japanese and in English,
// and the two languages have the same controls. The system picks one
// language's templates for the whole program, while the code that fills the
// pages, binds their controls and routes the menu commands is one for both:
// an English template that lost a control, gave it another id, made a
// check box of a radio button or broke a radio group would work in Japanese
// and fail only on a Western system. So every template is found in both
// languages with FindResourceExW, read byte by byte, and compared control by
// control. This executable links resources/corvella.rc.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resource.h"
#include "win32/platform/Win32Text.h"

namespace {

HINSTANCE self() { return GetModuleHandleW(nullptr); }

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
const WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The resource types, as the W functions take them (the RT_ macros follow
// the build's character set, which is not Unicode).
const LPCWSTR kMenuType = MAKEINTRESOURCEW(4);
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);
const LPCWSTR kStringType = MAKEINTRESOURCEW(6);

// Every template the program shows. The resource list is read from the
// module as well; this table makes sure that reading finds them.
const WORD kDialogs[] = {
    IDD_WALLPAPER_VIEW, IDD_PAGE_FOLDERS,  IDD_PAGE_BASIC,    IDD_PAGE_SETTINGS2,  IDD_PAGE_SETTINGS3,
    IDD_TIMED_CHANGE,   IDD_PAGE_RESIZE,   IDD_PAGE_IMAGE,    IDD_PAGE_HOTKEYS,    IDD_PAGE_PANIC,
    IDD_PAGE_STARTUP,   IDD_PAGE_SHUTDOWN, IDD_PAGE_SLIDESHOW, IDD_PAGE_IMAGE_LIST, IDD_PAGE_INFORMATION,
};
const WORD kMenus[] = {IDR_TRAY_MENU, IDR_FOLDER_MENU};

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::set<WORD>*>(ids)->insert(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages) {
    reinterpret_cast<std::set<WORD>*>(languages)->insert(language);
    return TRUE;
}

std::set<WORD> namesOf(LPCWSTR type) {
    std::set<WORD> ids;
    EnumResourceNamesW(self(), type, collectName, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

std::set<WORD> languagesOf(LPCWSTR type, WORD id) {
    std::set<WORD> languages;
    EnumResourceLanguagesW(self(), type, MAKEINTRESOURCEW(id), collectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

// The bytes of one resource in one language. FindResourceExW may fall back
// to another language when the one asked for is missing; the list of
// languages the module holds is checked before this is asked.
std::vector<BYTE> bytesOf(LPCWSTR type, WORD id, WORD language) {
    HRSRC found = FindResourceExW(self(), type, MAKEINTRESOURCEW(id), language);
    if (!found) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self(), found)));
    if (!data) return {};
    return std::vector<BYTE>(data, data + SizeofResource(self(), found));
}

// A reader of a template's fields that refuses to run past the end: a
// template that does not parse fails the test instead of reading garbage.
class Reader {
public:
    explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    WORD word() { return static_cast<WORD>(take(2)); }
    DWORD dword() { return static_cast<DWORD>(take(4)); }
    short coordinate() { return static_cast<short>(word()); }
    BYTE byte() { return static_cast<BYTE>(take(1)); }
    void skip(std::size_t n) {
        if (at_ + n > bytes_.size()) ok_ = false;
        at_ = std::min(at_ + n, bytes_.size());
    }
    void alignToDword() { skip((4 - at_ % 4) % 4); }
    std::wstring text() {
        std::wstring s;
        for (WORD c = word(); ok_ && c != 0; c = word()) s += static_cast<wchar_t>(c);
        return s;
    }
    // A name or ordinal: empty, 0xFFFF and a number (given as "#n"), or a
    // string.
    std::wstring nameOrOrdinal() {
        const WORD first = word();
        if (first == 0) return L"";
        if (first == 0xFFFF) return L"#" + std::to_wstring(word());
        std::wstring s(1, static_cast<wchar_t>(first));
        return s + text();
    }

private:
    unsigned long long take(std::size_t n) {
        if (at_ + n > bytes_.size()) {
            ok_ = false;
            at_ = bytes_.size();
            return 0;
        }
        unsigned long long v = 0;
        std::memcpy(&v, bytes_.data() + at_, n);
        at_ += n;
        return v;
    }
    const std::vector<BYTE>& bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

struct Control {
    DWORD id;
    std::wstring windowClass;  // lower case; the predefined ordinals as their names
    DWORD style;
    DWORD exStyle;
    std::wstring text;
    short x, y, cx, cy;
};

struct DialogTemplate {
    DWORD style = 0, exStyle = 0;
    short cx = 0, cy = 0;
    WORD pointSize = 0;
    std::wstring face;
    std::wstring caption;
    std::vector<Control> controls;
};

std::wstring className(std::wstring name) {
    static const std::map<std::wstring, std::wstring> predefined = {
        {L"#128", L"button"}, {L"#129", L"edit"},      {L"#130", L"static"},
        {L"#131", L"listbox"}, {L"#132", L"scrollbar"}, {L"#133", L"combobox"},
    };
    const auto it = predefined.find(name);
    if (it != predefined.end()) return it->second;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name;
}

// Reads a DLGTEMPLATEEX and its DLGITEMTEMPLATEEX entries.
testing::AssertionResult parseDialog(const std::vector<BYTE>& bytes, DialogTemplate& out) {
    Reader r(bytes);
    const WORD version = r.word();
    const WORD signature = r.word();
    if (version != 1 || signature != 0xFFFF) return testing::AssertionFailure() << "not a DIALOGEX template";
    r.dword();  // help id
    out.exStyle = r.dword();
    out.style = r.dword();
    const WORD count = r.word();
    r.coordinate();
    r.coordinate();
    out.cx = r.coordinate();
    out.cy = r.coordinate();
    r.nameOrOrdinal();  // menu
    r.nameOrOrdinal();  // window class
    out.caption = r.text();
    if (out.style & (DS_SETFONT | DS_SHELLFONT)) {
        out.pointSize = r.word();
        r.word();  // weight
        r.byte();  // italic
        r.byte();  // character set
        out.face = r.text();
    }
    for (WORD i = 0; i < count && r.ok(); ++i) {
        r.alignToDword();
        Control c{};
        r.dword();  // help id
        c.exStyle = r.dword();
        c.style = r.dword();
        c.x = r.coordinate();
        c.y = r.coordinate();
        c.cx = r.coordinate();
        c.cy = r.coordinate();
        c.id = r.dword();
        c.windowClass = className(r.nameOrOrdinal());
        c.text = r.nameOrOrdinal();
        r.skip(r.word());  // creation data
        out.controls.push_back(c);
    }
    if (!r.ok()) return testing::AssertionFailure() << "the template ends inside its controls";
    return testing::AssertionSuccess();
}

std::string describe(const Control& c) {
    return "control " + std::to_string(static_cast<int>(c.id)) + " (" + Utf8FromWide(c.windowClass) + " \"" +
           Utf8FromWide(c.text) + "\")";
}

// The style bits in which one language's control may not differ from the
// other's: the kind of button or static, the place in the tab order and in
// a radio group, being shown and enabled, and for the other classes every
// bit of their own (ES_NUMBER, LVS_REPORT, UDS_AUTOBUDDY and the like),
// since the code relies on all of them.
DWORD bitsThatMatter(const Control& c) {
    const DWORD common = WS_TABSTOP | WS_GROUP | WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_BORDER;
    if (c.windowClass == L"button") return common | BS_TYPEMASK;
    if (c.windowClass == L"static") return common | SS_TYPEMASK | SS_NOTIFY;
    return common | 0xFFFF;
}

// The letter after a single '&', or 0.
wchar_t mnemonicOf(const std::wstring& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(text[i + 1]));
    }
    return 0;
}

TEST(ResourceLanguages, EveryDialogMenuAndStringBlockIsInJapaneseAndEnglishOnly) {
    const std::set<WORD> dialogs = namesOf(kDialogType);
    const std::set<WORD> menus = namesOf(kMenuType);
    for (WORD id : kDialogs) EXPECT_EQ(1u, dialogs.count(id)) << "dialog " << id << " is missing";
    for (WORD id : kMenus) EXPECT_EQ(1u, menus.count(id)) << "menu " << id << " is missing";
    const std::set<WORD> both = {kJapanese, kEnglish};
    const struct {
        LPCWSTR type;
        const char* name;
    } types[] = {{kDialogType, "dialog"}, {kMenuType, "menu"}, {kStringType, "string block"}};
    for (const auto& t : types) {
        const std::set<WORD> ids = namesOf(t.type);
        EXPECT_FALSE(ids.empty()) << t.name;
        for (WORD id : ids) EXPECT_EQ(both, languagesOf(t.type, id)) << t.name << " " << id;
    }
}

TEST(ResourceLanguages, EnglishDialogsHaveTheJapaneseControlsInTheirOrder) {
    for (WORD id : namesOf(kDialogType)) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        const std::vector<BYTE> japaneseBytes = bytesOf(kDialogType, id, kJapanese);
        const std::vector<BYTE> englishBytes = bytesOf(kDialogType, id, kEnglish);
        ASSERT_FALSE(japaneseBytes.empty());
        ASSERT_FALSE(englishBytes.empty());
        DialogTemplate japanese, english;
        ASSERT_TRUE(parseDialog(japaneseBytes, japanese));
        ASSERT_TRUE(parseDialog(englishBytes, english));
        // The same bytes twice would mean a language fell back to the other.
        EXPECT_NE(japaneseBytes, englishBytes);

        EXPECT_EQ(japanese.style, english.style);
        EXPECT_EQ(japanese.exStyle, english.exStyle);
        EXPECT_EQ(japanese.caption.empty(), english.caption.empty());
        // The English templates use the Western dialog font, by its own
        // name: "MS Shell Dlg" would be a Japanese face on a Japanese system.
        EXPECT_EQ(8, english.pointSize);
        EXPECT_EQ(L"Tahoma", english.face);
        // The sheet takes the size of its largest page: the pages of each
        // language are the size of the Japanese ones, so the sheet is one
        // size whichever page is largest.
        if (japanese.style & WS_CHILD) {
            EXPECT_EQ(japanese.cx, english.cx);
            EXPECT_EQ(japanese.cy, english.cy);
        }

        ASSERT_EQ(japanese.controls.size(), english.controls.size());
        std::map<wchar_t, std::string> mnemonics;
        for (std::size_t i = 0; i < english.controls.size(); ++i) {
            const Control& j = japanese.controls[i];
            const Control& e = english.controls[i];
            SCOPED_TRACE("position " + std::to_string(i) + ", Japanese " + describe(j) + ", English " + describe(e));
            EXPECT_EQ(j.id, e.id);
            EXPECT_EQ(j.windowClass, e.windowClass);
            EXPECT_EQ(j.style & bitsThatMatter(j), e.style & bitsThatMatter(e));
            EXPECT_EQ(j.exStyle, e.exStyle);
            // An icon's "text" is the icon's resource id.
            if (j.text.rfind(L"#", 0) == 0) {
                EXPECT_EQ(j.text, e.text);
            }
            EXPECT_EQ(j.text.empty(), e.text.empty());
            EXPECT_LE(e.x + e.cx, english.cx) << "the control reaches past the dialog's right edge";
            EXPECT_LE(e.y + e.cy, english.cy) << "the control reaches past the dialog's bottom";
            // A mnemonic that two controls share takes the user to only one
            // of them.
            const bool prefixes = !(e.windowClass == L"static" && (e.style & SS_NOPREFIX));
            if (const wchar_t letter = prefixes ? mnemonicOf(e.text) : 0) {
                const auto [at, fresh] = mnemonics.emplace(letter, describe(e));
                EXPECT_TRUE(fresh) << "mnemonic " << static_cast<char>(letter) << " is also on " << at->second;
            }
        }
    }
}

struct MenuItem {
    WORD flags;
    WORD id;  // 0 for a popup
    std::wstring text;
    std::vector<MenuItem> items;  // a popup's items
};

// Reads the items of one level of a MENU template, up to the one marked
// MF_END.
void readMenuItems(Reader& r, std::vector<MenuItem>& items) {
    while (r.ok() && !r.atEnd()) {
        MenuItem item{};
        item.flags = r.word();
        if (!(item.flags & MF_POPUP)) item.id = r.word();
        item.text = r.text();
        if (item.flags & MF_POPUP) readMenuItems(r, item.items);
        items.push_back(item);
        if (item.flags & MF_END) return;
    }
}

testing::AssertionResult parseMenu(const std::vector<BYTE>& bytes, std::vector<MenuItem>& items) {
    Reader r(bytes);
    const WORD version = r.word();
    const WORD offset = r.word();
    if (version != 0) return testing::AssertionFailure() << "not a MENU template (version " << version << ")";
    r.skip(offset);
    readMenuItems(r, items);
    if (!r.ok()) return testing::AssertionFailure() << "the template ends inside its items";
    return testing::AssertionSuccess();
}

// Compares one level of the two menus and the levels below it.
void compareMenus(const std::vector<MenuItem>& japanese, const std::vector<MenuItem>& english,
                  const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(japanese.size(), english.size());
    std::map<wchar_t, std::string> mnemonics;
    for (std::size_t i = 0; i < japanese.size(); ++i) {
        const MenuItem& j = japanese[i];
        const MenuItem& e = english[i];
        const std::string at = where + " / " + std::to_string(i) + " \"" + Utf8FromWide(e.text) + "\"";
        EXPECT_EQ(j.flags, e.flags) << at;
        EXPECT_EQ(j.id, e.id) << at;
        EXPECT_EQ(j.text.empty(), e.text.empty()) << at;
        if (const wchar_t letter = mnemonicOf(e.text)) {
            const auto [seen, fresh] = mnemonics.emplace(letter, at);
            EXPECT_TRUE(fresh) << at << ": mnemonic " << static_cast<char>(letter) << " is also on " << seen->second;
        }
        if (j.flags & MF_POPUP) compareMenus(j.items, e.items, at);
    }
}

TEST(ResourceLanguages, EnglishMenusHaveTheJapaneseItemsAndCommandsInTheirOrder) {
    for (WORD id : namesOf(kMenuType)) {
        const std::vector<BYTE> japaneseBytes = bytesOf(kMenuType, id, kJapanese);
        const std::vector<BYTE> englishBytes = bytesOf(kMenuType, id, kEnglish);
        ASSERT_FALSE(japaneseBytes.empty()) << id;
        ASSERT_FALSE(englishBytes.empty()) << id;
        EXPECT_NE(japaneseBytes, englishBytes) << id;
        std::vector<MenuItem> japanese, english;
        ASSERT_TRUE(parseMenu(japaneseBytes, japanese)) << id;
        ASSERT_TRUE(parseMenu(englishBytes, english)) << id;
        ASSERT_FALSE(japanese.empty()) << id;
        compareMenus(japanese, english, "menu " + std::to_string(id));

        // The English template loads as a menu the program can show.
        HMENU menu = LoadMenuIndirectW(englishBytes.data());
        EXPECT_NE(nullptr, menu) << id;
        if (menu) DestroyMenu(menu);
    }
}

// The strings of one language: a string block holds the sixteen strings
// from (block - 1) * 16 on, each a length and that many characters.
std::map<UINT, std::wstring> stringsIn(WORD language) {
    std::map<UINT, std::wstring> strings;
    for (WORD block : namesOf(kStringType)) {
        const std::vector<BYTE> bytes = bytesOf(kStringType, block, language);
        Reader r(bytes);
        for (UINT i = 0; i < 16 && r.ok() && !r.atEnd(); ++i) {
            const WORD length = r.word();
            std::wstring s;
            for (WORD k = 0; k < length && r.ok(); ++k) s += static_cast<wchar_t>(r.word());
            if (length) strings[(block - 1u) * 16u + i] = s;
        }
        EXPECT_TRUE(r.ok()) << "string block " << block;
    }
    return strings;
}

TEST(ResourceLanguages, EveryStringIdIsInBothLanguages) {
    const std::map<UINT, std::wstring> japanese = stringsIn(kJapanese);
    const std::map<UINT, std::wstring> english = stringsIn(kEnglish);
    EXPECT_EQ(1u, japanese.count(IDR_MAINFRAME));
    std::set<UINT> japaneseIds, englishIds;
    for (const auto& s : japanese) japaneseIds.insert(s.first);
    for (const auto& s : english) englishIds.insert(s.first);
    EXPECT_EQ(japaneseIds, englishIds);
}

}  // namespace
