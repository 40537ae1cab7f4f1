/*
 * Runs IniDocument against both shared tables, then against what they leave out: the cut counted
 * in UTF-16 units, defaults for integers, stray bytes and writing. Each test parses text held in
 * memory and looks at the result through getString, getInt or serialize, so none needs a file or
 * another test to have run first.
 */
#include <gtest/gtest.h>

#include "core/settings/IniDocument.h"
#include "IniCases.h"

namespace {

using inicases::ReadCase;

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesWhatTheSystemGives) {
    const ReadCase& c = GetParam();
    IniDocument doc = IniDocument::parse(c.file);
    std::string value;
    // A wrong found flag ends the test here, before a value that may never have been set is
    // compared.
    ASSERT_EQ(c.found, doc.getString(c.group, c.key, value));
    if (c.found) {
        EXPECT_EQ(c.value, value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(inicases::readCases()),
                         [](const testing::TestParamInfo<ReadCase>& i) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "value of 4094 bytes" becomes "value_of_4094_bytes".
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(IniDocument, CutCountsUtf16UnitsAndNeverSplitsACharacter) {
    // The read keeps at most 4095 UTF-16 units, however many bytes they take;
    // a character across the limit goes whole. In a quoted value that fills
    // the buffer exactly, the character given up in place of the closing
    // quote goes whole too.
    const auto x = [](std::size_t n) { return std::string(n, 'x'); };
    const auto times = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // 表 is three bytes but one unit, so 4095 of them, 12285 bytes, come back whole. 😀 is two
    // units: after 4094 others it would end at 4096 and is dropped, leaving the result one unit
    // short of the limit.
    const struct {
        const char* what;
        std::string value, read;
    } cases[] = {
        {"two bytes, one unit, up to the limit", x(4094) + "é", x(4094) + "é"},
        {"three bytes across the limit", x(4095) + "表", x(4095)},
        {"three-byte characters up to the limit", times("表", 4095), times("表", 4095)},
        {"three-byte characters beyond the limit", times("表", 4096), times("表", 4095)},
        {"two units across the limit", x(4094) + "😀", x(4094)},
        {"two units up to the limit", x(4093) + "😀", x(4093) + "😀"},
        {"quoted, last character dropped whole", "\"" + x(4094) + "表\"", x(4094)},
        {"quoted, two units dropped whole", "\"" + x(4093) + "😀\"", x(4093)},
        {"quoted, fits with its quote", "\"" + x(4093) + "表\"", x(4093) + "表"},
    };
    for (const auto& c : cases) {
        std::string v;
        ASSERT_TRUE(IniDocument::parse("[a]\r\nk=" + c.value + "\r\n").getString("a", "k", v)) << c.what;
        EXPECT_EQ(c.read, v) << c.what;
    }
}

TEST(IniDocument, IntegersReadLikeTheSystem) {
    for (const inicases::IntCase& c : inicases::kInts) {
        // The std::string comes first because two character pointers cannot be added.
        IniDocument doc = IniDocument::parse(std::string("[a]\r\nk=") + c.value + "\r\n");
        // No row expects -99, so a read that wrongly falls back to the default shows up. Text
        // without digits, such as "abc", must give 0 instead.
        EXPECT_EQ(c.expected, doc.getInt("a", "k", -99)) << c.value;
    }
    IniDocument doc = IniDocument::parse("[a]\r\nempty=\r\nnovalue\r\n");
    // An empty value gives the default here, although getString reports the same key as found.
    EXPECT_EQ(-99, doc.getInt("a", "empty", -99));
    EXPECT_EQ(-99, doc.getInt("a", "novalue", -99));
    EXPECT_EQ(-99, doc.getInt("a", "missing", -99));
}

TEST(IniDocument, GarbageReadsWithoutHarm) {
    std::string garbage;
    // 7919 is odd, so each run of 256 steps yields every byte value once, NUL, brackets and line
    // ends among them, and the same garbage on every run.
    for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    IniDocument doc = IniDocument::parse(garbage);
    std::string v;
    doc.getString("app", "nTimeSpan", v);
    doc.getInt("app", "nTimeSpan", 5);
    // A NUL ends a name or a value, as in a C string.
    IniDocument nul = IniDocument::parse(std::string("[a]\r\nk=ab\0cd\r\n", 14));
    // The length of 14 passed above carries the text past its NUL; without it the string would
    // already end at "ab" and the check would prove nothing.
    ASSERT_TRUE(nul.getString("a", "k", v));
    EXPECT_EQ("ab", v);
}

TEST(IniDocument, WritesReplaceInPlaceAndAppendAtTheEnds) {
    IniDocument doc = IniDocument::parse("; settings\r\n[a]\r\n  K = old \r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    doc.setString("A", "k", "new");
    doc.setString("a", "z", "  lead");
    doc.setString("c", "w", "3");
    doc.setString("b", "y", "2");
    // A replaced key keeps its stored spelling K but loses the blanks around it. z goes behind the
    // last key of its group, ahead of the blank line, and the unknown group c goes to the end.
    EXPECT_EQ("; settings\r\n[a]\r\nK=new\r\nx=1\r\nz=lead\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=3\r\n", doc.serialize());

    doc.removeKey("a", "x");
    std::string v;
    EXPECT_FALSE(doc.getString("a", "x", v));
    ASSERT_TRUE(doc.getString("a", "z", v));
    EXPECT_EQ("lead", v);
}

TEST(IniDocument, FreshDocumentHasTheWindowsLayout) {
    IniDocument doc = IniDocument::parse("");
    doc.setString("Software", "version", "195");
    doc.setString("app", "nIndex", "-1");
    doc.setString("app", "szTempPath", "C:\\TEMP\\");
    // Groups stand in the order of their first write with no blank line between them, and the
    // final backslash of the path is stored as it is.
    EXPECT_EQ("[Software]\r\nversion=195\r\n[app]\r\nnIndex=-1\r\nszTempPath=C:\\TEMP\\\r\n", doc.serialize());
}

}  // namespace
