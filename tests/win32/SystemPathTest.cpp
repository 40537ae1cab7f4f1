// The form a path takes for the system's file calls: long absolute paths in
// the \\?\ form with their separators and "." and ".." steps made what the
// system would have made of them, everything else as it is.

#include <gtest/gtest.h>

#include <string>

#include "win32/platform/SystemPath.h"
#include "win32/platform/Win32Text.h"

namespace {

// A folder name of n units, for paths of an exact length.
std::wstring units(std::size_t n, wchar_t c = L'a') { return std::wstring(n, c); }

TEST(SystemPath, LongAbsolutePathsTakeTheLongFormAndOthersStayAsTheyAre) {
    // "C:\" and a name: 259 units in all is the longest plain path.
    const std::wstring at259 = L"C:\\" + units(256);
    const std::wstring at260 = L"C:\\" + units(257);
    const std::wstring longName = units(300, L'n');
    const struct {
        const char* what;
        std::wstring path, expected;
    } cases[] = {
        {"a short drive path", L"C:\\pics\\a.jpg", L"C:\\pics\\a.jpg"},
        {"a short path keeps its forward slashes", L"C:/pics/./a.jpg", L"C:/pics/./a.jpg"},
        {"exactly 259 units", at259, at259},
        {"260 units", at260, L"\\\\?\\" + at260},
        {"a long drive path", L"C:\\pics\\" + longName + L"\\a.jpg", L"\\\\?\\C:\\pics\\" + longName + L"\\a.jpg"},
        {"forward slashes become backslashes", L"d:/pics/" + longName + L"/", L"\\\\?\\d:\\pics\\" + longName + L"\\"},
        {"a trailing separator stays", L"C:\\" + longName + L"\\", L"\\\\?\\C:\\" + longName + L"\\"},
        {"a wildcard after the folder stays", L"C:\\" + longName + L"\\*", L"\\\\?\\C:\\" + longName + L"\\*"},
        {"'.' steps go, '..' takes the step before it",
         L"C:\\x\\.\\y\\..\\" + longName + L"\\\\z", L"\\\\?\\C:\\x\\" + longName + L"\\z"},
        {"the last name loses the dots and spaces it ends in", L"C:\\" + longName + L"\\a.jpg. .",
         L"\\\\?\\C:\\" + longName + L"\\a.jpg"},
        {"other names keep theirs", L"C:\\" + longName + L". \\a", L"\\\\?\\C:\\" + longName + L". \\a"},
        {"'..' goes no higher than the drive", L"C:\\..\\..\\" + longName, L"\\\\?\\C:\\" + longName},
        {"a long UNC path", L"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + longName},
        {"a UNC path with forward slashes", L"//server/share/" + longName, L"\\\\?\\UNC\\server\\share\\" + longName},
        {"'..' goes no higher than the share", L"\\\\server\\share\\..\\" + longName,
         L"\\\\?\\UNC\\server\\share\\" + longName},
        {"already in the long form", L"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + longName},
        {"a device path", L"\\\\.\\C:\\" + longName, L"\\\\.\\C:\\" + longName},
        {"a long relative path", L"pics\\" + longName, L"pics\\" + longName},
        {"a long path relative to a drive's current folder", L"C:" + longName, L"C:" + longName},
        {"a long path from the current drive's root", L"\\" + longName, L"\\" + longName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.expected == LongPathForm(c.path)) << Utf8FromWide(LongPathForm(c.path));
    }
}

TEST(SystemPath, LengthIsCountedInUtf16UnitsOfTheUtf8Path) {
    // 256 characters after "C:\": 'é' is two bytes of UTF-8 but one unit,
    // the emoji four bytes and two units.
    const std::string e = u8"\u00e9", emoji = u8"\U0001F600";
    std::string bmp259 = "C:\\";
    for (int i = 0; i < 256; ++i) bmp259 += e;
    std::string withEmoji259 = "C:\\" + std::string(254, 'a') + emoji;  // 3 + 254 + 2 units
    std::string withEmoji260 = "C:\\" + std::string(255, 'a') + emoji;
    EXPECT_TRUE(WideFromUtf8(bmp259) == SystemPath(bmp259));
    EXPECT_TRUE(WideFromUtf8(withEmoji259) == SystemPath(withEmoji259));
    EXPECT_TRUE(L"\\\\?\\" + WideFromUtf8(withEmoji260) == SystemPath(withEmoji260));
    EXPECT_TRUE(L"\\\\?\\" + WideFromUtf8(bmp259 + e) == SystemPath(bmp259 + e));
}

}  // namespace
