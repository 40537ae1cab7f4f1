// The program's resources as the program loads them: the tray menu's layout
// and Japanese texts (ResourceLanguagesTest.cpp compares the English ones
// with them), the icons, the title string, the viewer's dialog template, the
// version block and the manifest, and the map of the tray menu onto the
// resident program's commands. This executable links resources/corvella.rc.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "corvella_version.h"
#include "resource.h"
#include "win32/platform/Win32Text.h"
#include "win32/shell/ShellCommandMap.h"

namespace {

// The tests compare what the running executable's own module holds with literal tables and with
// the version constants. The menu tests pass a handle from loadJapaneseMenu to expectItems, which
// checks one level and hands back a submenu handle for a further call. A loaded bar owns its
// submenus, so a test destroys the bar alone, after the last comparison. Dialog and manifest are
// read as raw bytes, icons are drawn into a memory bitmap, and the version block is read from the
// executable's file. The tests at the end set the menu's ids against kMenuCommands and mouse
// messages against TrayClickFromMessage.
HINSTANCE self() { return GetModuleHandleW(nullptr); }

// One language's version of a menu, whatever language this process runs in:
// LoadMenuW would pick the English one on a Western locale.
HMENU loadMenuIn(WORD id, WORD language) {
    HRSRC found = FindResourceExW(self(), MAKEINTRESOURCEW(4) /* RT_MENU */, MAKEINTRESOURCEW(id), language);
    if (!found) return nullptr;
    const void* menu = LockResource(LoadResource(self(), found));
    return menu ? LoadMenuIndirectW(menu) : nullptr;
}

HMENU loadJapaneseMenu(WORD id) { return loadMenuIn(id, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)); }

// One expected row, matched by position. A null text means that only the separator flag is
// checked; with submenu set, the id is not compared, and 0 merely fills the field.
struct MenuEntry {
    UINT id;           // 0 for a separator and for the submenu
    const char* text;  // UTF-8; null for a separator
    bool submenu;
};

const MenuEntry kTrayMenu[] = {
    {ID_SHOW_SETTINGS, u8"設定ｳｲﾝﾄﾞｳの表示(&W)", false},
    {0, nullptr, false},
    {ID_UPDATE_FILE_LIST, u8"ﾌｧｲﾙﾘｽﾄの更新(&F)", false},
    {ID_OPEN_SETTINGS_FILE, u8"設定ﾌｧｲﾙを開く(&O)", false},
    {ID_SAVE_SETTINGS_FILE, u8"設定ﾌｧｲﾙを保存する(&S)", false},
    {0, nullptr, false},
    {0, u8"強制変更(&M)", true},
    {ID_PAUSE, u8"一時停止(&P)", false},
    {ID_CLEAR_WALLPAPER, u8"壁紙をｸﾘｱ(&C)", false},
    {ID_VIEW_WALLPAPER, u8"壁紙鑑賞(&W)", false},
    {ID_NEVER_SHOW_AGAIN, u8"この壁紙を二度と表示しない(&N)", false},
    {ID_START_SLIDESHOW, u8"ｽﾗｲﾄﾞｼｮｳ開始(&A)", false},
    {0, nullptr, false},
    {ID_ABOUT, u8"ﾊﾞｰｼﾞｮﾝ情報(&V)", false},
    {ID_EXIT, u8"終了(&E)", false},
};

// The level below the row at position 6 of kTrayMenu, the one marked as a submenu.
const MenuEntry kForcedChange[] = {
    {ID_NEXT_WALLPAPER, u8"次の壁紙(&N)", false},
    {ID_PREVIOUS_WALLPAPER, u8"前の壁紙(&B)", false},
    {ID_RANDOM_WALLPAPER, u8"ランダム(&R)", false},
    {ID_NEXT_DIRECTORY, u8"次のディレクトリ(&1)", false},
    {ID_PREVIOUS_DIRECTORY, u8"前のディレクトリ(&2)", false},
    {ID_RANDOM_DIRECTORY, u8"ランダムでディレクトリの先頭(&3)", false},
};

// Compares every item of the menu with the table and notes the submenu.
template <std::size_t N>
void expectItems(HMENU menu, const MenuEntry (&expected)[N], HMENU& submenu) {
    // Cleared first, so that a handle from an earlier call cannot pass for a submenu of this menu.
    // If several rows are submenus, the last one stays: kFolderMenu yields its fourth.
    submenu = nullptr;
    // A wrong count is reported but does not stop the loop, so the rows that do exist are still
    // compared. If the menu is too short, the ASSERT below ends it.
    EXPECT_EQ(static_cast<int>(N), GetMenuItemCount(menu));
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        wchar_t text[128] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        // MIIM_STRING and MIIM_FTYPE ask for the text and the type separately, so a separator can
        // be told from an item whose text is empty.
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        // The size is in characters, not bytes, and the call overwrites it with the length of the
        // text. Declaring the structure inside the loop restores the full size for each item.
        info.cch = sizeof text / sizeof text[0];
        // TRUE selects by position, since separators and popups have no id to find them by. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        const MenuEntry& e = expected[i];
        if (!e.text) {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR);
            continue;
        }
        EXPECT_FALSE(info.fType & MFT_SEPARATOR);
        EXPECT_EQ(WideFromUtf8(e.text), std::wstring(text));
        EXPECT_EQ(e.submenu, info.hSubMenu != nullptr);
        if (e.submenu)
            submenu = info.hSubMenu;
        else
            EXPECT_EQ(e.id, info.wID);
    }
}

TEST(Resources, TrayMenuIsOnePopupWithTheLayoutAndTexts) {
    HMENU bar = loadJapaneseMenu(IDR_TRAY_MENU);
    ASSERT_NE(nullptr, bar);
    // The items do not sit on the bar itself but one level down, in its single popup.
    ASSERT_EQ(1, GetMenuItemCount(bar));
    HMENU popup = GetSubMenu(bar, 0);
    ASSERT_NE(nullptr, popup);
    HMENU forced = nullptr;
    expectItems(popup, kTrayMenu, forced);
    ASSERT_NE(nullptr, forced);
    HMENU none = nullptr;
    expectItems(forced, kForcedChange, none);
    // Still null after the call, because no row of the forced change menu opens another level.
    EXPECT_EQ(nullptr, none);
    // DestroyMenu also destroys the submenus, so popup and forced are invalid from here on.
    DestroyMenu(bar);
}

// The folder list page's menu: one popup of four submenus.
const MenuEntry kFolderMenu[] = {
    {0, u8"追加(&A)", true},
    {0, u8"削除(&D)", true},
    {0, u8"ファイル(&F)", true},
    {0, u8"ソート(&S)", true},
    {ID_FOLDER_WITH_SUBFOLDERS, u8"下位フォルダを含める(&I)", false},
};
// This table and the three after it belong to positions 0 to 3 of kFolderMenu; the test pairs them
// by index, so a reordered submenu means reordering its calls as well.
const MenuEntry kFolderAdd[] = {
    {ID_FOLDER_ADD, u8"フォルダを追加（下位フォルダを含めない）(&1)", false},
    {ID_FOLDER_ADD_TREE, u8"フォルダを追加（下位フォルダを含める）(&2)", false},
};
const MenuEntry kFolderDelete[] = {
    {ID_FOLDER_DELETE_SELECTED, u8"選択されたアイテムを削除(&1)", false},
    {ID_FOLDER_DELETE_DUPLICATES, u8"重複項目を削除(&2)", false},
    {ID_FOLDER_DELETE_ALL, u8"すべての項目を削除(&3)", false},
};
const MenuEntry kFolderFile[] = {
    {ID_FOLDER_EXPORT, u8"リストファイルに書き出す(&O)", false},
    {ID_FOLDER_IMPORT_ADD, u8"リストファイルから追加(&A)", false},
    {ID_FOLDER_IMPORT_REPLACE, u8"リストファイルを読み込む(&R)", false},
};
const MenuEntry kFolderSort[] = {
    {ID_FOLDER_SORT_ASCENDING, u8"昇順(&F)", false},
    {ID_FOLDER_SORT_DESCENDING, u8"逆順(&B)", false},
};

TEST(Resources, FolderPageMenuHasItsFourSubmenusAndTheSubfolderMark) {
    HMENU bar = loadJapaneseMenu(IDR_FOLDER_MENU);
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(1, GetMenuItemCount(bar));
    HMENU popup = GetSubMenu(bar, 0);
    ASSERT_NE(nullptr, popup);
    HMENU last = nullptr, none = nullptr;
    expectItems(popup, kFolderMenu, last);
    ASSERT_EQ(5, GetMenuItemCount(popup));
    expectItems(GetSubMenu(popup, 0), kFolderAdd, none);
    expectItems(GetSubMenu(popup, 1), kFolderDelete, none);
    expectItems(GetSubMenu(popup, 2), kFolderFile, none);
    expectItems(GetSubMenu(popup, 3), kFolderSort, none);
    EXPECT_EQ(nullptr, none);
    DestroyMenu(bar);
}

TEST(Resources, TitleString) {
    wchar_t title[64] = {};
    // LoadStringW returns the number of characters copied, and 0 for a missing string. It picks
    // the language itself, so the title has to be the same in both.
    ASSERT_GT(LoadStringW(self(), IDR_MAINFRAME, title, 64), 0);
    EXPECT_EQ(std::wstring(L"Corvella"), title);
}

// Draws the icon's 16 x 16 image on white and returns the pixel at (x, y) as
// 0xRRGGBB.
DWORD pixelOfSmallIcon(int id, int x, int y) {
    // Without LR_SHARED this is a private copy of the icon, which is why it is destroyed at the
    // end.
    HICON icon = static_cast<HICON>(LoadImageW(self(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(nullptr, icon);
    // The caller gets black, which is neither reddish nor white; the failure has already been
    // recorded above.
    if (!icon) return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 16;
    // A negative height puts the top row first in memory. With 32 bits a pixel the rows have no
    // padding, so (5, 8) is element 8 * 16 + 5 = 133.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 16};
    // Transparent parts of the icon leave this white showing, and the test of the corner pixel
    // relies on it.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    // GDI may queue drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The mask drops the top byte, which is not part of the colour. The pixel is copied now
    // because bits is invalid once the bitmap is deleted.
    const DWORD pixel = static_cast<const DWORD*>(bits)[y * 16 + x] & 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    return pixel;
}

// Shifts bind tighter than &, so each term isolates one channel. 0xFF0000 passes; white, 0xFFFFFF,
// fails because its green and blue are 255.
bool reddish(DWORD rgb) { return (rgb >> 16 & 0xFF) > 180 && (rgb >> 8 & 0xFF) < 80 && (rgb & 0xFF) < 80; }

TEST(Resources, IconsLoadAndThePausedOneShowsRedBarsWhereTheNormalOneDoesNot) {
    for (int id : {IDR_MAINFRAME, IDI_TRAY_PAUSED, IDI_TRAY_NORMAL}) {
        // LoadIconW returns a shared icon, which must not be destroyed.
        HICON icon = LoadIconW(self(), MAKEINTRESOURCEW(id));
        EXPECT_NE(nullptr, icon) << id;
    }
    // (5, 8) lies inside the left pause bar; (0, 0) is outside the frame.
    EXPECT_TRUE(reddish(pixelOfSmallIcon(IDI_TRAY_PAUSED, 5, 8)));
    // The same point in the normal icon shows that the red comes from the bars and not from
    // artwork both icons have.
    EXPECT_FALSE(reddish(pixelOfSmallIcon(IDI_TRAY_NORMAL, 5, 8)));
    EXPECT_EQ(0xFFFFFFu, pixelOfSmallIcon(IDI_TRAY_NORMAL, 0, 0));
}

// The start of a DIALOGEX template.
#pragma pack(push, 1)
struct DialogExHeader {
    // Packed, the fields take 2 + 2 + 4 + 4 + 4 + 2 = 18 bytes, as in the template. With default
    // packing sizeof would be 20, and the size check below would demand two bytes too many.
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    WORD cDlgItems;
};
#pragma pack(pop)

TEST(Resources, ViewerDialogIsABarePopupWithoutControls) {
    HRSRC found = FindResourceW(self(), MAKEINTRESOURCEW(IDD_WALLPAPER_VIEW), MAKEINTRESOURCEW(5));
    ASSERT_NE(nullptr, found);
    // The size is checked before the bytes are read through the header type.
    ASSERT_GE(SizeofResource(self(), found), sizeof(DialogExHeader));
    const auto* header = static_cast<const DialogExHeader*>(LockResource(LoadResource(self(), found)));
    ASSERT_NE(nullptr, header);
    // This word tells the extended template from the older one, whose fields lie at other offsets;
    // the checks below mean nothing without it.
    ASSERT_EQ(0xFFFF, header->signature);
    // The whole style is compared, so an added caption, border or WS_VISIBLE fails as surely as a
    // missing bit.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | DS_SETFOREGROUND | DS_SETFONT), header->style);
    EXPECT_EQ(0, header->cDlgItems);
}

TEST(Resources, VersionBlocksNameTheProductInBothLanguages) {
    wchar_t exe[MAX_PATH] = {};
    // The version functions take a file path, not a module handle.
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe, 0, size, block.data()));
    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } values[] = {
        {L"CompanyName", L"Tessaly"},
        {L"ProductName", L"Corvella"},
        {L"OriginalFilename", L"corvel.exe"},
        {L"FileVersion", L"" CORVELLA_VERSION_TEXT},
        {L"ProductVersion", L"" CORVELLA_VERSION_TEXT},
    };
    // Each key is a language and a code page in hex: 0411 is Japanese, 0409 US English, and 04b0
    // is 1200, Unicode.
    for (const wchar_t* language : {L"041104b0", L"040904b0"}) {
        for (const auto& v : values) {
            const std::wstring query = std::wstring(L"\\StringFileInfo\\") + language + L"\\" + v.key;
            void* value = nullptr;
            UINT length = 0;
            // The returned pointer lies inside block, so it is not freed and is valid only as long
            // as block is.
            ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), &value, &length)) << Utf8FromWide(query);
            EXPECT_EQ(std::wstring(v.value), static_cast<const wchar_t*>(value)) << Utf8FromWide(query);
        }
    }
    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(0xFEEF04BDu, numbers->dwSignature);
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(CORVELLA_VERSION_MINOR, CORVELLA_VERSION_MAJOR)), numbers->dwFileVersionMS);
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(CORVELLA_VERSION_TWEAK, CORVELLA_VERSION_PATCH)), numbers->dwFileVersionLS);
    EXPECT_EQ(numbers->dwFileVersionMS, numbers->dwProductVersionMS);
    EXPECT_EQ(numbers->dwFileVersionLS, numbers->dwProductVersionLS);
}

// The manifest names the program with the version of its VERSIONINFO: both
// are made from the project's version, and a manifest left behind at an
// older one would still load without complaint.
TEST(Resources, ManifestNamesTheProgramWithTheProjectVersion) {
    // Type 24 is RT_MANIFEST, and 1 is the id under which the system looks for an executable's own
    // manifest.
    HRSRC found = FindResourceW(self(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, found);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(self(), found)));
    ASSERT_NE(nullptr, bytes);
    // The resource has no terminating zero, so the length must come from SizeofResource.
    const std::string manifest(bytes, SizeofResource(self(), found));
    // This is a plain text search, not XML parsing: the two attributes must stand in this order
    // with one space between them.
    const std::string identity = "name=\"Tessaly.Corvella.corvel\" version=\"" CORVELLA_VERSION_TEXT "\"";
    EXPECT_NE(std::string::npos, manifest.find(identity)) << manifest.substr(0, 400);
}

// The manifest tells the system the program takes paths longer than
// MAX_PATH, in its windows settings where the system looks for it.
TEST(Resources, ManifestDeclaresThePathsLongerThanMaxPathAware) {
    HRSRC found = FindResourceW(self(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, found);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(self(), found)));
    ASSERT_NE(nullptr, bytes);
    const std::string manifest(bytes, SizeofResource(self(), found));
    const std::size_t settings = manifest.find("<windowsSettings>");
    const std::size_t end = manifest.find("</windowsSettings>");
    const std::size_t aware = manifest.find(
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>");
    ASSERT_NE(std::string::npos, aware) << manifest;
    EXPECT_TRUE(settings < aware && aware < end) << manifest;
}

// The manifest is checked by its effect on this process: the system loads
// the common controls of version 6 from its side-by-side store (Wine's copy
// reports 5.81 from DllGetVersion, so the file it came from is what tells),
// and runs the process aware of each monitor's DPI.
TEST(Resources, ManifestBringsCommonControlsSixAndPerMonitorAwareness) {
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(nullptr, comctl);
    wchar_t file[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(comctl, file, MAX_PATH), 0u);
    std::wstring loaded = file;
    // The case of a path can vary between systems, so the searches below use lower case.
    for (wchar_t& c : loaded) c = static_cast<wchar_t>(std::towlower(c));
    EXPECT_NE(std::wstring::npos, loaded.find(L"\\winsxs\\")) << Utf8FromWide(loaded);
    // The fragment leaves out the architecture before it and the build number after 6.0, which
    // differ between machines.
    EXPECT_NE(std::wstring::npos, loaded.find(L"common-controls_6595b64144ccf1df_6.0.")) << Utf8FromWide(loaded);

    // Both functions are newer than the program's floor, so they are looked
    // up rather than linked.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    using Context = HANDLE;
    auto threadContext = reinterpret_cast<Context(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    auto awarenessOf = reinterpret_cast<int(WINAPI*)(Context)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    // A system without these functions fails here instead of calling through a null pointer.
    ASSERT_NE(nullptr, threadContext);
    ASSERT_NE(nullptr, awarenessOf);
    // The value of DPI_AWARENESS_PER_MONITOR_AWARE; a process in the per-monitor V2 mode reports
    // it as well.
    const int perMonitorAware = 2;
    EXPECT_EQ(perMonitorAware, awarenessOf(threadContext()));
}

}  // namespace

namespace {

// Every command item of a menu and its submenus, by id.
void collectCommands(HMENU menu, std::vector<UINT>& ids) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        // A popup contributes its items, in menu order, and no id of its own.
        if (HMENU sub = GetSubMenu(menu, i)) {
            collectCommands(sub, ids);
        } else {
            const UINT id = GetMenuItemID(menu, i);
            if (id != 0 && id != static_cast<UINT>(-1)) ids.push_back(id);  // not a separator
        }
    }
}

}  // namespace

// The map comes from the command table: in both languages every item of
// the tray menu is the menu item of exactly one command, and every command
// the table gives a menu item is in the menu, once.
TEST(Resources, EveryTrayMenuItemIsOneShellCommandAndEveryCommandIsInTheMenu) {
    for (WORD language : {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        HMENU bar = loadMenuIn(IDR_TRAY_MENU, language);
        ASSERT_NE(nullptr, bar);
        std::vector<UINT> items;
        collectCommands(bar, items);
        DestroyMenu(bar);
        EXPECT_EQ(kMenuCommandCount, items.size());
        for (UINT id : items) {
            const auto mapped = std::count_if(kMenuCommands, kMenuCommands + kMenuCommandCount,
                                              [id](const MenuCommand& c) { return c.id == id; });
            EXPECT_EQ(1, mapped) << "menu item " << id;
        }
        for (std::size_t i = 0; i < kMenuCommandCount; ++i) {
            EXPECT_EQ(1, std::count(items.begin(), items.end(), kMenuCommands[i].id)) << kMenuCommands[i].id;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(kMenuCommands[j].command, kMenuCommands[i].command) << "two ids for one command";
        }
    }
    // The commands without a menu item are the table's own choice, not a
    // row lost on the way.
    std::vector<ShellCommand> withoutItem;
    for (std::size_t i = 0; i < kCommandRowCount; ++i) {
        const ShellCommand command = kCommandRows[i].command;
        if (std::none_of(kMenuCommands, kMenuCommands + kMenuCommandCount,
                         [command](const MenuCommand& c) { return c.command == command; }))
            withoutItem.push_back(command);
    }
    EXPECT_EQ((std::vector<ShellCommand>{ShellCommand::Panic, ShellCommand::AddToFavourites, ShellCommand::MoveToRecycleBin}),
              withoutItem);
}

// The submenu items of the commands that act on a picture: each id stands
// for one command and one picture, and none is an id of the menu.
TEST(Resources, PictureChoiceIdsStandForTheirCommandAndPictureAlone) {
    std::vector<UINT> seen;
    for (std::size_t i = 0; i < kCommandRowCount; ++i) {
        const ShellCommand command = kCommandRows[i].command;
        if (!ActsOnPicture(command)) continue;
        for (std::size_t picture = 0; picture < kPictureChoices; ++picture) {
            const UINT id = PictureChoiceId(command, picture);
            ShellCommand back = ShellCommand::Exit;
            std::size_t place = 99;
            ASSERT_TRUE(PictureChoiceOfId(id, back, place)) << id;
            EXPECT_EQ(command, back) << id;
            EXPECT_EQ(picture, place) << id;
            EXPECT_EQ(0, std::count(seen.begin(), seen.end(), id)) << id;
            seen.push_back(id);
            for (std::size_t m = 0; m < kMenuCommandCount; ++m) EXPECT_NE(kMenuCommands[m].id, id);
        }
    }
    EXPECT_EQ(kPictureChoices, seen.size()) << "one command acts on a picture";
    ShellCommand unchanged = ShellCommand::Exit;
    std::size_t place = 99;
    for (UINT id : {static_cast<UINT>(ID_NEVER_SHOW_AGAIN), static_cast<UINT>(ID_PICTURE_CHOICE_FIRST - 1),
                    PictureChoiceId(ShellCommand::NextWallpaper, 0), static_cast<UINT>(ID_PICTURE_CHOICE_LAST + 1)})
        EXPECT_FALSE(PictureChoiceOfId(id, unchanged, place)) << id;
    EXPECT_EQ(ShellCommand::Exit, unchanged);
}

// With a picture for each monitor the never-show item of the real menu, in
// both languages, becomes a submenu with its own text, an item for each
// monitor's picture numbered from 1 with the file name's ampersand shown as
// itself; with no names the menu is left as it is.
TEST(Resources, PictureChoicesTurnTheItemIntoASubmenuOfTheMonitorsPictures) {
    const int kNeverShowPlace = 10;  // in kTrayMenu
    for (WORD language : {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        HMENU bar = loadMenuIn(IDR_TRAY_MENU, language);
        ASSERT_NE(nullptr, bar);
        HMENU popup = GetSubMenu(bar, 0);
        wchar_t before[128] = {};
        ASSERT_GT(GetMenuStringW(popup, ID_NEVER_SHOW_AGAIN, before, 128, MF_BYCOMMAND), 0);
        const int items = GetMenuItemCount(popup);

        AddPictureChoices(popup, {});
        EXPECT_EQ(ID_NEVER_SHOW_AGAIN, static_cast<int>(GetMenuItemID(popup, kNeverShowPlace))) << "no names: the item stays";

        AddPictureChoices(popup, {u8"夜景.jpg", "Tom & Jerry.png", ""});
        EXPECT_EQ(items, GetMenuItemCount(popup));
        HMENU choices = GetSubMenu(popup, kNeverShowPlace);
        ASSERT_NE(nullptr, choices);
        wchar_t text[128] = {};
        GetMenuStringW(popup, kNeverShowPlace, text, 128, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(before), text);
        ASSERT_EQ(3, GetMenuItemCount(choices));
        const wchar_t* labels[] = {L"&1  \u591c\u666f.jpg", L"&2  Tom && Jerry.png", L"&3  "};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(PictureChoiceId(ShellCommand::NeverShowAgain, static_cast<std::size_t>(k)), GetMenuItemID(choices, k)) << k;
            GetMenuStringW(choices, static_cast<UINT>(k), text, 128, MF_BYPOSITION);
            EXPECT_EQ(std::wstring(labels[k]), text) << k;
        }
        DestroyMenu(bar);
    }
    // Past the ids a command has, monitors have no item.
    HMENU bar = loadMenuIn(IDR_TRAY_MENU, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    AddPictureChoices(GetSubMenu(bar, 0), std::vector<std::string>(kPictureChoices + 3, "a.jpg"));
    EXPECT_EQ(static_cast<int>(kPictureChoices), GetMenuItemCount(GetSubMenu(GetSubMenu(bar, 0), kNeverShowPlace)));
    DestroyMenu(bar);
}

TEST(Resources, TrayCallbackMessagesBecomeClicks) {
    // For messages that are not clicks, expected is just a filler and is not compared.
    struct Case {
        UINT message;
        bool click;
        TrayClick expected;
    } cases[] = {
        {WM_LBUTTONUP, true, TrayClick::LeftUp},     {WM_LBUTTONDBLCLK, true, TrayClick::LeftDoubleClick},
        {WM_RBUTTONUP, true, TrayClick::RightUp},    {WM_MBUTTONUP, true, TrayClick::MiddleUp},
        {WM_MOUSEMOVE, false, TrayClick::LeftUp},    {WM_LBUTTONDOWN, false, TrayClick::LeftUp},
        {WM_RBUTTONDOWN, false, TrayClick::LeftUp},  {WM_RBUTTONDBLCLK, false, TrayClick::LeftUp},
    };
    for (const Case& c : cases) {
        // Given a value beforehand because the check of click below runs only for messages that
        // count as clicks.
        TrayClick click = TrayClick::LeftUp;
        // A button press reports nothing; the click comes with the release. A left double click
        // arrives as down, up, double click, up, so its first release has already been reported as
        // LeftUp.
        EXPECT_EQ(c.click, TrayClickFromMessage(c.message, click)) << c.message;
        if (c.click) {
            EXPECT_EQ(c.expected, click) << c.message;
        }
    }
}
