// The interface's texts and the language they are shown in: every named text
// has its words in Japanese and in English with the same values to put in,
// and the resources are taken in the language the setting chooses, whatever
// language the system's loader would pick. This executable links
// resources/corvella.rc.

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ports/Ports.h"
#include "core/services/ShowMessage.h"
#include "resource.h"
#include "win32/platform/ResourceLanguage.h"
#include "win32/platform/UiTexts.h"
#include "win32/platform/Win32Messages.h"

namespace {

// The values a text takes (%1 to %9), and whether any other percent sign
// is left that would show as it stands.
struct Places {
    std::set<wchar_t> numbers;
    bool stray = false;
};

Places placesIn(const std::wstring& text) {
    Places p;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') continue;
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        if (next == L'%') {
            ++i;
        } else if (next >= L'1' && next <= L'9') {
            p.numbers.insert(next);
            ++i;
        } else {
            p.stray = true;
        }
    }
    return p;
}

bool hasJapanese(const std::wstring& text) {
    for (wchar_t c : text)
        if (c >= 0x3000) return true;
    return false;
}

TEST(UiTexts, EveryTextHasWordsInBothLanguagesWithTheSameValues) {
    for (int k = 0; k < kUiTextCount; ++k) {
        const UiText id = static_cast<UiText>(k);
        SCOPED_TRACE(UiTextName(id));
        const std::wstring japanese = LoadTextIn(ResourceIdOf(id), kJapanese);
        const std::wstring english = LoadTextIn(ResourceIdOf(id), kEnglish);
        ASSERT_FALSE(japanese.empty());
        ASSERT_FALSE(english.empty());
        Places ja = placesIn(japanese), en = placesIn(english);
        EXPECT_FALSE(ja.stray);
        EXPECT_FALSE(en.stray);
        // The time of day offers the minute twice (as it is, and in two
        // digits); each language takes one of them.
        if (id == UiText::EveryDayAt)
            for (Places* p : {&ja, &en})
                if (p->numbers.erase(L'3')) p->numbers.insert(L'2');
        EXPECT_EQ(ja.numbers, en.numbers);
        EXPECT_FALSE(hasJapanese(english));
    }
}

TEST(UiTexts, TheSettingChoosesTheLanguage) {
    const LANGID german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    const LANGID japaneseOther = MAKELANGID(LANG_JAPANESE, SUBLANG_NEUTRAL);
    const struct {
        int setting;
        LANGID user;
        LANGID shown;
    } cases[] = {
        {0, kJapanese, kJapanese}, {0, japaneseOther, kJapanese}, {0, kEnglish, kEnglish}, {0, german, kEnglish},
        {1, german, kJapanese},    {1, kEnglish, kJapanese},      {2, kJapanese, kEnglish},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, LanguageForSetting(c.setting, c.user)) << c.setting << " " << c.user;
}

TEST(UiTexts, ResourcesComeInTheChosenLanguageEachTimeTheyAreAskedFor) {
    int setting = 2;
    FollowLanguageSetting(&setting);
    EXPECT_EQ(kEnglish, InterfaceLanguage());
    EXPECT_EQ(L"Settings", UiTextW(UiText::SettingsCaption));
    EXPECT_EQ("Cannot open C:\\a.bmp.", TextOf(MessageBoxPorts(), UiText::CannotOpenPath, {"C:\\a.bmp"}));
    setting = 1;
    EXPECT_EQ(kJapanese, InterfaceLanguage());
    EXPECT_EQ(L"設定", UiTextW(UiText::SettingsCaption));
    EXPECT_EQ("C:\\a.bmp が開けません", TextOf(MessageBoxPorts(), UiText::CannotOpenPath, {"C:\\a.bmp"}));
    FollowLanguageSetting(nullptr);
    EXPECT_EQ(LanguageForSetting(0, GetUserDefaultUILanguage()), InterfaceLanguage());

    // The menu and a dialog template in each language.
    const struct {
        LANGID language;
        const wchar_t* firstItem;
    } menus[] = {{kJapanese, L"設定ｳｲﾝﾄﾞｳの表示(&W)"}, {kEnglish, L"&Settings..."}};
    for (const auto& m : menus) {
        HMENU menu = LoadMenuIn(IDR_TRAY_MENU, m.language);
        ASSERT_NE(nullptr, menu);
        wchar_t text[64] = {};
        GetMenuStringW(GetSubMenu(menu, 0), 0, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::wstring(m.firstItem), text);
        DestroyMenu(menu);
    }
    const auto* japanese = DialogTemplate(IDD_PAGE_INFORMATION, kJapanese);
    const auto* english = DialogTemplate(IDD_PAGE_INFORMATION, kEnglish);
    ASSERT_NE(nullptr, japanese);
    ASSERT_NE(nullptr, english);
    EXPECT_NE(japanese, english);
    // A language the program has no resources in gets another one's.
    EXPECT_NE(nullptr, DialogTemplate(IDD_PAGE_INFORMATION, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)));
    EXPECT_EQ(nullptr, DialogTemplate(9999, kEnglish));
    EXPECT_EQ(L"", LoadTextIn(9999, kEnglish));
}

}  // namespace
