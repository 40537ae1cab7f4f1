// The UTF-8 helpers and the reading of the text files' bytes: UTF-8 with or
// without a byte-order mark, or the legacy code page.

#include <gtest/gtest.h>

#include <string>

#include "LegacyText.h"
#include "core/text/StoredText.h"
#include "core/text/Utf8Text.h"

namespace {

// é takes two bytes, 表 three, 😀 four (and two UTF-16 units).
const std::string kE = "\xC3\xA9";
const std::string kHyo = "\xE8\xA1\xA8";
const std::string kSmile = "\xF0\x9F\x98\x80";

TEST(Utf8Text, LastCharacterIsTheLastByte) {
    const struct {
        std::string text;
        char c;
        bool ends;
    } cases[] = {
        {"C:\\a\\", '\\', true},
        {"C:\\" + kHyo, '\\', false},
        {"C:\\" + kHyo + "\\", '\\', true},
        {"/pics/" + kSmile, '/', false},
        {"", '\\', false},
        {"a", 'a', true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ends, utf8_text::endsWith(c.text, c.c)) << c.text;
}

TEST(Utf8Text, CutsOnCharacterBoundaries) {
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"a" + kE, 2, "a"},
        {"a" + kE, 3, "a" + kE},
        {"ab" + kHyo, 3, "ab"},
        {"ab" + kHyo, 4, "ab"},
        {"ab" + kHyo, 5, "ab" + kHyo},
        {"x" + kSmile + "y", 4, "x"},
        {"x" + kSmile + "y", 5, "x" + kSmile},
        {kHyo + kHyo, 5, kHyo},
        // A byte that begins no character stands for itself and may be cut
        // after; a cut-off sequence is such bytes.
        {"a\xFF" "b", 2, "a\xFF"},
        {"a\xE8\xA1", 2, "a\xE8"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cut, utf8_text::cutToBytes(c.text, c.maxBytes)) << c.text << " " << c.maxBytes;
}

TEST(Utf8Text, CountsAndCutsInUtf16Units) {
    const struct {
        std::string text;
        std::size_t units;       // its length in UTF-16 units
        std::size_t maxUnits;    // the cut
        std::string cut;
    } cases[] = {
        {"abc", 3, 2, "ab"},
        {kHyo + kHyo + kHyo, 3, 2, kHyo + kHyo},  // 9 bytes, 3 units
        {"a" + kE + kHyo, 3, 3, "a" + kE + kHyo},
        // The emoji at the limit takes two units and is never cut in half.
        {"ab" + kSmile, 4, 3, "ab"},
        {"ab" + kSmile, 4, 4, "ab" + kSmile},
        {kSmile + kSmile, 4, 1, ""},
        {kSmile + "a", 3, 2, kSmile},
        {"", 0, 5, ""},
        // A stray byte reads as one replacement character.
        {"a\x80" "b", 3, 2, "a\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.units, utf8_text::utf16Length(c.text)) << c.text;
        EXPECT_EQ(c.cut, utf8_text::cutToUtf16Units(c.text, c.maxUnits)) << c.text << " " << c.maxUnits;
    }
}

TEST(Utf8Text, DropsTheWholeLastCharacter) {
    const struct {
        std::string text, without;
    } cases[] = {
        {"ab", "a"}, {"a" + kE, "a"}, {"a" + kHyo, "a"}, {kHyo + kSmile, kHyo}, {"x", ""}, {"", ""}, {"a\xBF", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.without, utf8_text::withoutLastChar(c.text)) << c.text;
}

TEST(Utf8Text, LowersAsciiLettersOnly) {
    const struct {
        std::string text, lowered;
    } cases[] = {
        {"ABC.JPG", "abc.jpg"},
        {"Photo.JpEg", "photo.jpeg"},
        // Ä (0xC3 0x84) and É stay as they are, bytes and all.
        {"\xC3\x84" "PFEL.PNG", "\xC3\x84" "pfel.png"},
        {"\xC3\x89" + kHyo + "Z", "\xC3\x89" + kHyo + "z"},
        {"@[`{", "@[`{"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lowered, utf8_text::asciiLower(c.text)) << c.text;
}

TEST(Utf8Text, ComparesInCodePointOrder) {
    // Each text sorts before the next. U+FF71 (ｱ) before U+1F600 (😀): code
    // points, not UTF-16 units, in which the emoji's first unit 0xD83D would
    // come first. A prefix before the longer text, capitals before small
    // letters, and bytes above 0x7F after every ASCII one.
    const std::string ordered[] = {"",     "C:",      "C:\\",          "C:\\B",        "C:\\a",
                                   "C:\\a" + kE, "C:\\" + kE,  "C:\\\xE3\x82\xBD", "C:\\" + kHyo, "C:\\\xEF\xBD\xB1",
                                   "C:\\" + kSmile};
    const std::size_t n = sizeof ordered / sizeof ordered[0];
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const int c = utf8_text::compare(ordered[i], ordered[j]);
            EXPECT_EQ(i < j ? -1 : i > j ? 1 : 0, c) << ordered[i] << " / " << ordered[j];
        }
}

TEST(Utf8Text, CaseBlindEqualityFoldsAsciiUnlessThePlatformSaysMore) {
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"NOTEPAD.EXE", "notepad.exe", true},
        {"Notepad.exe", "notepad.ex", false},
        {"\xC3\x84pfel.EXE", "\xC3\x84PFEL.exe", true},
        {"\xC3\x84pfel.exe", "\xC3\xA4pfel.exe", false},  // Ä and ä: not ASCII, not folded
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, utf8_text::equalIgnoringAsciiCase(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.equal, utf8_text::equalIgnoringCase(c.a, c.b)) << c.a << " / " << c.b;
    }

    // An installed comparison takes over, and nullptr puts the default back.
    utf8_text::SetCaseBlindEqual([](const std::string& a, const std::string& b) { return a.size() == b.size(); });
    EXPECT_TRUE(utf8_text::equalIgnoringCase("abc", "xyz"));
    utf8_text::SetCaseBlindEqual(nullptr);
    EXPECT_FALSE(utf8_text::equalIgnoringCase("abc", "xyz"));
}

// ---------------------------------------------------------------- the files' bytes

TEST(StoredText, ReadsUtf8AsItIsAndTheRestInTheLegacyCodePage) {
    legacy_text::Cp932Reading cp932;
    const struct {
        const char* what;
        std::string bytes, text;
    } cases[] = {
        {"ASCII", "[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
        {"UTF-8 without a mark", "0=" + legacy_text::kPhotosUtf8, "0=" + legacy_text::kPhotosUtf8},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" "0=" + legacy_text::kPhotosUtf8, "0=" + legacy_text::kPhotosUtf8},
        {"only a mark", "\xEF\xBB\xBF", ""},
        {"the mark only at the start is dropped", "\xEF\xBB\xBF" "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
        {"Shift-JIS", "0=" + legacy_text::kPhotosSjis, "0=" + legacy_text::kPhotosUtf8},
        {"Shift-JIS with trail bytes 0x5C", legacy_text::kTableSjis, legacy_text::kTableUtf8},
        // One line of UTF-8 does not make the file UTF-8: the whole file is
        // read in the legacy code page, é (0xC3 0xA9) as the two half-width
        // katakana ﾃｩ.
        {"mixed", "\xC3\xA9\r\n\x95\x5C", "ﾃｩ\r\n表"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, stored_text::Utf8FromFile(c.bytes)) << c.what;
}

TEST(StoredText, WithoutADecoderEveryByteBeyondAsciiIsReplaced) {
    const stored_text::LegacyDecoder before = stored_text::InstalledLegacyDecoder();
    stored_text::SetLegacyDecoder(nullptr);
    EXPECT_EQ("C:\\\xEF\xBF\xBD\\\\x", stored_text::Utf8FromFile("C:\\\x95\x5C\\x"));
    // A decoder that gives nothing for some bytes does not lose the file:
    // each byte beyond ASCII reads as U+FFFD instead.
    stored_text::SetLegacyDecoder([](const std::string&) { return std::string(); });
    EXPECT_EQ("a\xEF\xBF\xBD" "b", stored_text::Utf8FromFile("a\xFF" "b"));
    EXPECT_EQ("", stored_text::Utf8FromFile(""));
    stored_text::SetLegacyDecoder(before);
}

#ifndef _WIN32
TEST(StoredText, NativeCodePage932ReplacesWhatItCannotRead) {
    legacy_text::Cp932Reading cp932;
    const struct {
        const char* what;
        std::string bytes, text;
    } cases[] = {
        {"names", legacy_text::kPhotosSjis, legacy_text::kPhotosUtf8},
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},
        // A byte the code page does not define, a lead byte before a byte
        // that is no trail byte, and a lead byte at the very end: each one
        // replacement character, and the text around them kept.
        {"undefined byte", "a\xFD" "b", "a\xEF\xBF\xBD" "b"},
        {"lead byte without a trail", "a\x95 b", "a\xEF\xBF\xBD b"},
        {"lead byte at the end", "ab\x95", "ab\xEF\xBF\xBD"},
        {"long text", std::string(10000, 'x') + legacy_text::kPhotosSjis, std::string(10000, 'x') + legacy_text::kPhotosUtf8},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, stored_text::Utf8FromLegacy(c.bytes)) << c.what;
}
#endif

}  // namespace
