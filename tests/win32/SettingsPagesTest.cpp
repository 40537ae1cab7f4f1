// The settings sheet's page templates as the sheet loads them: each page's
// caption, its size, and every control by id with its window class, its kind
// of button or edit and its text; and the timed-change editor's. This executable links resources/corvella.rc and makes
// windows, so it runs on a desktop of its own.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "resource.h"
#include "win32/platform/Win32Text.h"

namespace {

// The module handle of this executable, because the templates are linked into it and
// CreateDialogParamW looks them up in the module it is given.
HINSTANCE self() { return GetModuleHandleW(nullptr); }

// The settings sheet's pages in tab order, with their captions.
const struct {
    // The template's resource id. The page test also uses it to pick this page's rows out of
    // kPageControls, so a page added here needs at least one row there.
    WORD id;
    // UTF-8, converted with WideFromUtf8 before it is compared with the window's text. A u8
    // literal initialises a const char* only up to C++17; from C++20 on its characters are char8_t
    // and these tables would not compile.
    const char* caption;
} kSettingsPages[] = {
    {IDD_PAGE_FOLDERS, u8"壁紙フォルダ設定"}, {IDD_PAGE_BASIC, u8"基本設定"},
    {IDD_PAGE_SETTINGS2, u8"設定２"},         {IDD_PAGE_SETTINGS3, u8"設定３"},
    {IDD_PAGE_RESIZE, u8"設定４"},            {IDD_PAGE_IMAGE, u8"画像処理設定"},
    {IDD_PAGE_HOTKEYS, u8"ホットキー設定"},   {IDD_PAGE_PANIC, u8"パニックチェンジ"},
    {IDD_PAGE_STARTUP, u8"起動時の処理"},     {IDD_PAGE_SHUTDOWN, u8"終了時の処理"},
    {IDD_PAGE_SLIDESHOW, u8"スライドショーの設定"}, {IDD_PAGE_IMAGE_LIST, u8"画像一覧"},
    {IDD_PAGE_INFORMATION, u8"情報"},
};

// FirstRadio starts its group (WS_GROUP); Spin rows name the edit that the
// spin control must have taken as its buddy.
enum class Kind { FirstRadio, Radio, Check, Push, DefaultPush, Edit, NumberEdit, Spin, Hotkey, List, NameList, Report, Label };

// One expected control. Its id is looked up inside its own page's window, so the same id could
// appear on two pages without a clash, and page and id together name the control.
struct PageControl {
    WORD page;
    int id;
    // Selects the class and style checks that expectKind makes. It says nothing about the text,
    // which is checked separately by the tests.
    Kind kind;
    // Null means that the text is not compared at all, which is different from expecting an empty
    // text.
    const char* text;  // UTF-8; null where the control has no text of its own
    // Read for Spin rows only. The other rows leave it out and get 0 from the initialiser.
    int buddy = 0;
};

// Both tests scan the whole table and take the rows of the template they have made. The
// IDD_TIMED_CHANGE rows belong to a template that is not in kSettingsPages, so the page test
// passes over them and only the editor's test reads them. A row whose page is in neither place
// would be checked by nobody. The order matters in one way: each edit stands before the spin
// control that names it, so a missing edit is reported before the buddy comparison is reached.
const PageControl kPageControls[] = {
    {IDD_PAGE_FOLDERS, IDC_FOLDERS_LIST, Kind::List, u8"List2"},
    {IDD_PAGE_FOLDERS, IDC_FOLDERS_DOWN, Kind::Push, u8"↓"},
    {IDD_PAGE_FOLDERS, IDC_FOLDERS_UP, Kind::Push, u8"↑"},
    {IDD_PAGE_FOLDERS, IDC_FOLDERS_MENU, Kind::Push, u8"メニュー(&M)"},

    {IDD_PAGE_BASIC, IDC_BASIC_AUTO_CHANGE, Kind::Check, u8"壁紙の自動変更を有効にする"},
    {IDD_PAGE_BASIC, IDC_BASIC_MINUTES, Kind::NumberEdit, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_MINUTES_SPIN, Kind::Spin, nullptr, IDC_BASIC_MINUTES},
    {IDD_PAGE_BASIC, IDC_BASIC_SECONDS, Kind::NumberEdit, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_SECONDS_SPIN, Kind::Spin, nullptr, IDC_BASIC_SECONDS},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_TILE, Kind::FirstRadio, u8"並べる(&T)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_CENTRE, Kind::Radio, u8"真ん中に表示(&C)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_FIT, Kind::Radio, u8"ｽｸﾘｰﾝにあわせて拡大縮小(&S)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_TILE_OR_CENTRE, Kind::Radio, u8"壁紙のサイズで判断(並べるor真ん中)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_TILE_OR_FIT, Kind::Radio, u8"壁紙のサイズで判断(並べるor拡大)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_FILL, Kind::Radio, u8"縦横比を保って画面全体に拡大(はみ出しは切り取り)(&L)"},
    {IDD_PAGE_BASIC, IDC_BASIC_STYLE_FIT_ONCE, Kind::Radio, u8"縦横比を保って画面に収める(&I)"},
    {IDD_PAGE_BASIC, IDC_BASIC_SIZE_THRESHOLD, Kind::Edit, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_ORDER_ASCENDING, Kind::FirstRadio, u8"昇順(&F)"},
    {IDD_PAGE_BASIC, IDC_BASIC_ORDER_REVERSE, Kind::Radio, u8"逆順(&B)"},
    {IDD_PAGE_BASIC, IDC_BASIC_ORDER_SHUFFLE, Kind::Radio, u8"シャッフル(&F)"},
    {IDD_PAGE_BASIC, IDC_BASIC_ORDER_SHUFFLE_FOLDERS, Kind::Radio, u8"シャッフルディレクトリ(&D)"},
    {IDD_PAGE_BASIC, IDC_BASIC_BACKGROUND_BLACK, Kind::FirstRadio, u8"黒(&K)"},
    {IDD_PAGE_BASIC, IDC_BASIC_BACKGROUND_BLURRED, Kind::Radio, u8"ぼかした画像(&U)"},
    {IDD_PAGE_BASIC, IDC_BASIC_BACKGROUND_COLOUR, Kind::Radio, u8"色(&O)"},
    {IDD_PAGE_BASIC, IDC_BASIC_BACKGROUND_SWATCH, Kind::Label, nullptr},
    {IDD_PAGE_BASIC, IDC_BASIC_BACKGROUND_PICK, Kind::Push, u8"選択(&P)..."},

    {IDD_PAGE_RESIZE, IDC_RESIZE_NEAREST, Kind::FirstRadio, u8"最近傍法（ニアレストバイパー法）処理が速いが汚い(&N)"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BILINEAR, Kind::Radio, u8"線形補完法（バイリニア法）遅いが高品質（推奨）(&L)"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BILINEAR_AREA, Kind::Radio, u8"線形補完法＋面積平均法(ちょっと遅いが高品質)"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BICUBIC_AREA, Kind::Radio, u8"３次補完法＋面積補完法（さらに遅いが高品質）"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_TOP_LEFT, Kind::FirstRadio, u8"左上"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_TOP, Kind::Radio, u8"上"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_TOP_RIGHT, Kind::Radio, u8"右上"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_LEFT, Kind::Radio, u8"左"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_CENTRE, Kind::Radio, u8"中心"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_RIGHT, Kind::Radio, u8"右"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_BOTTOM_LEFT, Kind::Radio, u8"左下"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_BOTTOM, Kind::Radio, u8"下"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_BASE_BOTTOM_RIGHT, Kind::Radio, u8"右下"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_KEEP_ASPECT, Kind::Check, u8"縦横比固定して拡大縮小(&A)"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_MONITOR_SAME, Kind::FirstRadio, u8"すべてのモニタに同じ壁紙"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_MONITOR_EACH, Kind::Radio, u8"モニタごとに別の壁紙"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_MONITOR_SPAN, Kind::Radio, u8"全モニタにまたがる1枚の壁紙"},
    {IDD_PAGE_RESIZE, IDC_RESIZE_MATCH_ORIENTATION, Kind::Check, u8"モニタの向きに合う画像を選ぶ"},

    {IDD_PAGE_IMAGE, IDC_IMAGE_FLIP_HORIZONTAL, Kind::Check, u8"左右反転(H)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_FLIP_VERTICAL, Kind::Check, u8"上下反転(V)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_GREY, Kind::Check, u8"白黒化(G)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_SEPIA, Kind::Check, u8"セピア変換(S)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_NEGATIVE, Kind::Check, u8"ネガ反転(N)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_DITHER1, Kind::Check, u8"ディザ変換（パターン１）(&1)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_DITHER2, Kind::Check, u8"ディザ変換（パターン２）(&2)"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_BLUR, Kind::Check, u8"ぼかし（低速）"},
    {IDD_PAGE_IMAGE, IDC_IMAGE_TEMP_FOLDER, Kind::Edit, nullptr},
    {IDD_PAGE_IMAGE, IDC_IMAGE_TEMP_BROWSE, Kind::Push, u8"参照(&R)"},

    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_PANIC, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_PAUSE, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_NEXT, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_PREVIOUS, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_RANDOM, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_SETTINGS, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_VIEWER, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_NEVER_SHOW, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_FAVOURITE, Kind::Hotkey, nullptr},
    {IDD_PAGE_HOTKEYS, IDC_HOTKEYS_RECYCLE_BIN, Kind::Hotkey, nullptr},
    {IDD_PAGE_IMAGE_LIST, IDC_IMAGE_LIST_FILES, Kind::Report, nullptr},
    {IDD_PAGE_IMAGE_LIST, IDC_IMAGE_LIST_LIFT_BAN, Kind::Push, u8"除外を解除(&L)"},

    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_SINGLE_INSTANCE, Kind::Check, u8"複数起動を許可しない(&D)"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_RUN_PROGRAM, Kind::Check, u8"変更と同時にソフトを起動(&E)"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_PROGRAM_PATH, Kind::Edit, nullptr},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_PROGRAM_BROWSE, Kind::Push, u8"参照"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_COMMAND_LINE, Kind::Edit, nullptr},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_PLAY_SOUND, Kind::Check, u8"変換と同時に音声を再生(&M)"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_SOUND_PATH, Kind::Edit, nullptr},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_SOUND_BROWSE, Kind::Push, u8"参照"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_SCREEN_SAVER, Kind::Check, u8"ｽｸﾘｰﾝｾｰﾊﾞｰの起動中は変更しない(&S)"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_EXCLUDE_PROGRAMS, Kind::Check, u8"特定のｿﾌﾄ起動中は変更しない"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_EXCLUDED_LIST, Kind::NameList, nullptr},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_EXCLUDED_ADD, Kind::Push, u8"追加(&A)"},
    {IDD_PAGE_SETTINGS2, IDC_SETTINGS2_EXCLUDED_DELETE, Kind::Push, u8"削除(&D)"},

    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_CPU_LIMIT, Kind::Check, u8"CPU使用率が下の値より大きいときは変更しない(&C)"},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_CPU_PERCENT, Kind::NumberEdit, nullptr},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_TRANSPARENT_LABELS, Kind::Check, u8"デスクトップアイコンの背景を透明化する(&I)"},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_TIMED_CHANGES, Kind::Check, u8"定時変更を有効にする(&T)"},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_TIMED_LIST, Kind::List, nullptr},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_TIMED_ADD, Kind::Push, u8"追加(&A)"},
    {IDD_PAGE_SETTINGS3, IDC_SETTINGS3_TIMED_DELETE, Kind::Push, u8"削除(&D)"},

    {IDD_TIMED_CHANGE, IDC_TIMED_EVERY_HOUR, Kind::FirstRadio, u8"指定した分(&M)"},
    {IDD_TIMED_CHANGE, IDC_TIMED_EVERY_DAY, Kind::Radio, u8"指定した時、分(&H)"},
    {IDD_TIMED_CHANGE, IDC_TIMED_HOURLY_MINUTE, Kind::NumberEdit, nullptr},
    {IDD_TIMED_CHANGE, IDC_TIMED_DAILY_HOUR, Kind::NumberEdit, nullptr},
    {IDD_TIMED_CHANGE, IDC_TIMED_DAILY_MINUTE, Kind::NumberEdit, nullptr},
    {IDD_TIMED_CHANGE, IDC_TIMED_AUTOMATIC, Kind::FirstRadio, u8"自動変更(&A)"},
    {IDD_TIMED_CHANGE, IDC_TIMED_NAMED_FILE, Kind::Radio, u8"画像ﾌｧｲﾙを指定する(&D)"},
    {IDD_TIMED_CHANGE, IDC_TIMED_FILE, Kind::Edit, nullptr},
    {IDD_TIMED_CHANGE, IDC_TIMED_BROWSE, Kind::Push, u8"参照(&R)"},
    {IDD_TIMED_CHANGE, IDOK, Kind::DefaultPush, u8"OK"},
    {IDD_TIMED_CHANGE, IDCANCEL, Kind::Push, u8"ｷｬﾝｾﾙ"},
    {IDD_PAGE_INFORMATION, IDC_INFORMATION_WEB, Kind::Label, nullptr},
    {IDD_PAGE_INFORMATION, IDC_INFORMATION_MAIL, Kind::Label, nullptr},
    {IDD_PAGE_INFORMATION, IDC_INFORMATION_START_WITH_WINDOWS, Kind::Check, u8"Windowsの起動と同時にこのｿﾌﾄを常駐させる(&A)"},

    {IDD_PAGE_PANIC, IDC_PANIC_FILE, Kind::Edit, nullptr},
    {IDD_PAGE_PANIC, IDC_PANIC_BROWSE, Kind::Push, u8"参照(&R)"},
    {IDD_PAGE_PANIC, IDC_PANIC_PAUSE, Kind::Check, u8"変更と同時に一時停止する(&P)"},
    {IDD_PAGE_PANIC, IDC_PANIC_BLACK_OUT, Kind::Check, u8"変更時画面をブラックアウトする(&B)"},

    {IDD_PAGE_STARTUP, IDC_STARTUP_CHANGE, Kind::Check, u8"ソフト起動時に壁紙を変更(&W)"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_AUTOMATIC, Kind::FirstRadio, u8"自動で決定(&A)"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_NAMED_FILE, Kind::Radio, u8"壁紙を指定(&D)"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_FILE, Kind::Edit, nullptr},
    {IDD_PAGE_STARTUP, IDC_STARTUP_BROWSE, Kind::Push, u8"参照(&R)"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_PAUSE_AS_LEFT, Kind::FirstRadio, u8"前回終了時の状態のまま起動"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_PAUSE_ON, Kind::Radio, u8"必ず一時停止状態で起動"},
    {IDD_PAGE_STARTUP, IDC_STARTUP_PAUSE_OFF, Kind::Radio, u8"必ず一時停止状態を解除して起動"},

    {IDD_PAGE_SHUTDOWN, IDC_SHUTDOWN_CHANGE, Kind::Check, u8"ウインドウズ終了時に壁紙を変更(&W)"},
    {IDD_PAGE_SHUTDOWN, IDC_SHUTDOWN_AUTOMATIC, Kind::FirstRadio, u8"自動で決定(&A)"},
    {IDD_PAGE_SHUTDOWN, IDC_SHUTDOWN_NAMED_FILE, Kind::Radio, u8"壁紙を指定(&D)"},
    {IDD_PAGE_SHUTDOWN, IDC_SHUTDOWN_FILE, Kind::Edit, nullptr},
    {IDD_PAGE_SHUTDOWN, IDC_SHUTDOWN_BROWSE, Kind::Push, u8"参照(&R)"},

    {IDD_PAGE_SLIDESHOW, IDC_SLIDESHOW_INTERVAL, Kind::Edit, nullptr},
    {IDD_PAGE_SLIDESHOW, IDC_SLIDESHOW_FULL_SCREEN, Kind::Check, u8"フルスクリーンで起動(&F)"},
    {IDD_PAGE_SLIDESHOW, IDC_SLIDESHOW_FIT_WINDOW, Kind::Check, u8"ウインドウサイズを画像サイズに合わせる(&G)"},
};

// Returning FALSE leaves every message to the dialog manager. For WM_INITDIALOG it also tells the
// manager not to set the focus itself. Nothing fills or changes the controls, so the tests see the
// texts and styles that come from the template.
INT_PTR CALLBACK bareDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Window class names are matched without regard to case, but GetClassNameW gives them as they were
// registered, such as "SysListView32". Folding to lower case lets the expected names be written
// one way: "SysListView32" becomes "syslistview32".
std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    // The size counts the terminating null, so a longer name would be cut to 63 characters. The
    // longest name expected here, "msctls_hotkey32" or its equal in length, has 15.
    GetClassNameW(window, name, 64);
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

// The buffer starts zeroed, so a window without text gives an empty string. A text is cut at 255
// characters, so a longer expected text in the tables could never match; the buffer would have to
// grow with it.
std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The window class and the style bits that make a control of the kind.
void expectKind(HWND page, HWND control, const PageControl& c) {
    // Read once for all the checks below. The style is compared bit by bit or through a mask,
    // never as a whole, because the template and the control add bits such as WS_CHILD and
    // WS_VISIBLE that are not of interest here.
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    // The button type is a number in the low bits and not a set of flags, so it has to be masked
    // and compared whole. BS_AUTORADIOBUTTON is 9 and BS_DEFPUSHBUTTON is 1: testing 9 & 1 would
    // take a radio button for a default push button, and BS_PUSHBUTTON is 0, which no bit test
    // could find.
    const auto button = [&](LONG type) {
        EXPECT_EQ(L"button", classOf(control));
        EXPECT_EQ(type, style & BS_TYPEMASK);
    };
    // There is no default branch, so a kind added to the enum without a case here would be checked
    // for nothing; add its case together with it.
    switch (c.kind) {
    case Kind::FirstRadio:
        button(BS_AUTORADIOBUTTON);
        // WS_GROUP marks the first control of a group, and the group runs until the next control
        // that has it. Without it on this button, the button would join the group before it, and a
        // choice in one set would clear the choice in the other.
        EXPECT_TRUE(style & WS_GROUP);
        EXPECT_TRUE(style & WS_TABSTOP);
        break;
    case Kind::Radio:
        button(BS_AUTORADIOBUTTON);
        // The opposite of the first button's rule: WS_GROUP here would cut the set in two, and
        // both halves could then have a button checked at once.
        EXPECT_FALSE(style & WS_GROUP);
        break;
    case Kind::Check: button(BS_AUTOCHECKBOX); break;
    case Kind::Push: button(BS_PUSHBUTTON); break;
    case Kind::DefaultPush: button(BS_DEFPUSHBUTTON); break;
    case Kind::Edit: EXPECT_EQ(L"edit", classOf(control)); break;
    case Kind::NumberEdit:
        EXPECT_EQ(L"edit", classOf(control));
        // Both bits must be set, so the masked style is compared with the pair: ES_RIGHT is 0x2
        // and ES_NUMBER is 0x2000, and a style with only one of them gives 0x2 or 0x2000 instead
        // of 0x2002. Other edit styles are not looked at.
        EXPECT_EQ(ES_RIGHT | ES_NUMBER, style & (ES_RIGHT | ES_NUMBER));
        break;
    case Kind::Spin: {
        EXPECT_EQ(L"msctls_updown32", classOf(control));
        // The five flags make 0xB6. Only these bits are required; further ones, such as UDS_WRAP,
        // would pass unnoticed.
        const LONG wanted = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        EXPECT_EQ(wanted, style & wanted);
        // UDS_AUTOBUDDY takes the window just before the spin control in z-order, which for a
        // dialog is the order of the template's controls. Moving another control between the edit
        // and its spin in the template would give the spin a different buddy, with every style bit
        // still right; asking the control itself finds that.
        EXPECT_EQ(GetDlgItem(page, c.buddy), reinterpret_cast<HWND>(SendMessageW(control, UDM_GETBUDDY, 0, 0)));
        break;
    }
    case Kind::Hotkey: EXPECT_EQ(L"msctls_hotkey32", classOf(control)); break;
    case Kind::List:
        // A report of paths, several of them selectable at once.
        EXPECT_EQ(L"syslistview32", classOf(control));
        // The view is also a number under a mask: LVS_REPORT is 1 and LVS_LIST is 3, so a plain
        // test for the LVS_REPORT bit would accept a list view too.
        EXPECT_EQ(LVS_REPORT, style & LVS_TYPEMASK);
        EXPECT_FALSE(style & LVS_SINGLESEL);
        // Keeps the selection visible while another control, such as a button beside the list, has
        // the focus.
        EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
        break;
    case Kind::NameList:
        // Names in columns, one of them selectable at a time.
        EXPECT_EQ(L"syslistview32", classOf(control));
        EXPECT_EQ(LVS_LIST, style & LVS_TYPEMASK);
        EXPECT_TRUE(style & LVS_SINGLESEL);
        EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
        break;
    case Kind::Report:
        EXPECT_EQ(L"syslistview32", classOf(control));
        // Only the class and the view are fixed for this kind; whether several rows can be
        // selected is left open.
        EXPECT_EQ(LVS_REPORT, style & LVS_TYPEMASK);
        break;
    case Kind::Label: EXPECT_EQ(L"static", classOf(control)); break;
    }
}

// Each page is made from its template as the sheet makes it, a child of a
// hidden window, and its controls are looked up by id.
TEST(SettingsPages, HaveTheirCaptionsAndControls) {
    // The up-down, hot key and list view classes must be registered before a template that uses
    // them is loaded. Otherwise the control's creation fails and the dialog is not made, so
    // CreateDialogParamW returns null.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS | ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    // The page templates are WS_CHILD, and a child window cannot be made without a parent. This
    // one has no WS_VISIBLE, so neither it nor the pages in it appear on the screen.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, self(), nullptr);
    ASSERT_NE(nullptr, parent);
    RECT firstSize = {};
    for (const auto& p : kSettingsPages) {
        // The checks sit in a loop, so a failing line alone does not tell which page was wrong.
        // The trace adds the page's id to each failure, and the inner trace adds the control's.
        SCOPED_TRACE("page " + std::to_string(p.id));
        HWND page = CreateDialogParamW(self(), MAKEINTRESOURCEW(p.id), parent, bareDialog, 0);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(WideFromUtf8(p.caption), textOf(page));
        const LONG style = GetWindowLongW(page, GWL_STYLE);
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and DS_SHELLFONT is DS_SETFONT with
        // DS_FIXEDSYS. Comparing the masked style with the full set requires each of them; a test
        // for non-zero would be content with any one.
        EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_CAPTION | DS_SHELLFONT), style & (WS_CHILD | WS_CAPTION | DS_SHELLFONT));

        // The sheet is as large as its largest page; pages of one size keep
        // it from changing under the user.
        RECT size = {};
        // The client area leaves out the caption and border. It is measured in pixels, after the
        // dialog units were converted with the page's font, so a page with the same units but
        // another font can differ here.
        GetClientRect(page, &size);
        // The first page sets the measure and is then compared with itself; each later page is
        // compared with it. This relies on the first id appearing only once in kSettingsPages.
        if (p.id == kSettingsPages[0].id) firstSize = size;
        EXPECT_TRUE(EqualRect(&firstSize, &size));

        // Counts the rows found for this page. Without the count, a page missing from
        // kPageControls would pass with none of its controls looked at.
        int rows = 0;
        for (const auto& c : kPageControls) {
            if (c.page != p.id) continue;
            ++rows;
            SCOPED_TRACE("control " + std::to_string(c.id));
            HWND control = GetDlgItem(page, c.id);
            // A fatal check, since expectKind and textOf need a real window; the remaining rows
            // are not tried after it.
            ASSERT_NE(nullptr, control);
            expectKind(page, control, c);
            if (c.text) {
                EXPECT_EQ(WideFromUtf8(c.text), textOf(control));
            }
        }
        EXPECT_GT(rows, 0) << "a page without its controls";
        // Each page goes before the next is made, so only one page exists at a time under the
        // parent.
        DestroyWindow(page);
    }
    DestroyWindow(parent);
}

// The editor is not one of the sheet's pages, so it is made on its own, without a parent, and its
// size is not compared with theirs. CreateDialogParamW returns at once, where a modal call would
// wait for the user.
TEST(SettingsPages, TimedChangeEditorHasItsControls) {
    // The editor's rows name only buttons and edits, so the standard classes are enough.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND editor = CreateDialogParamW(self(), MAKEINTRESOURCEW(IDD_TIMED_CHANGE), nullptr, bareDialog, 0);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(WideFromUtf8(u8"定時変更"), textOf(editor));
    int rows = 0;
    for (const auto& c : kPageControls) {
        if (c.page != IDD_TIMED_CHANGE) continue;
        ++rows;
        SCOPED_TRACE("control " + std::to_string(c.id));
        HWND control = GetDlgItem(editor, c.id);
        ASSERT_NE(nullptr, control);
        expectKind(editor, control, c);
        if (c.text) {
            EXPECT_EQ(WideFromUtf8(c.text), textOf(control));
        }
    }
    // An exact number, unlike the page test's check for more than zero: adding or removing an
    // IDD_TIMED_CHANGE row means changing it as well. It counts rows of the table, not controls of
    // the template.
    EXPECT_EQ(11, rows);
    // Each radio group's second button is in its first one's group, so a
    // click on one clears the other.
    EXPECT_EQ(GetDlgItem(editor, IDC_TIMED_EVERY_DAY),
              GetNextDlgGroupItem(editor, GetDlgItem(editor, IDC_TIMED_EVERY_HOUR), FALSE));
    // With FALSE the search goes forward in the template's order, so the second button has to
    // follow the first one directly; an edit placed between them would be found instead. The
    // second pair is checked separately because it forms a group of its own.
    EXPECT_EQ(GetDlgItem(editor, IDC_TIMED_NAMED_FILE),
              GetNextDlgGroupItem(editor, GetDlgItem(editor, IDC_TIMED_AUTOMATIC), FALSE));
    DestroyWindow(editor);
}

}  // namespace
