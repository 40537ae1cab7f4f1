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
    ASSERT_EQ(c.found, doc.getString(c.group, c.key, value));
    if (c.found) {
        EXPECT_EQ(c.value, value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(inicases::readCases()),
                         [](const testing::TestParamInfo<ReadCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(IniDocument, CutNeverSplitsACharacter) {
    // The read keeps at most 4095 bytes; a character across the limit goes
    // whole. In a quoted value that fills the buffer exactly, the character
    // given up in place of the closing quote goes whole too.
    const std::string x4093(4093, 'x'), x4094(4094, 'x');
    const struct {
        const char* what;
        std::string value, read;
    } cases[] = {
        {"two bytes across the limit", x4094 + "é", x4094},
        {"two bytes up to the limit", x4093 + "é", x4093 + "é"},
        {"three bytes across the limit", x4093 + "表", x4093},
        {"four bytes across the limit", x4093 + "😀", x4093},
        {"four bytes after a short run", std::string(4091, 'x') + "😀", std::string(4091, 'x') + "😀"},
        {"quoted, last character dropped whole", "\"" + std::string(4092, 'x') + "表\"", std::string(4092, 'x')},
        {"quoted, fits with its quote", "\"" + std::string(4090, 'x') + "表\"", std::string(4090, 'x') + "表"},
    };
    for (const auto& c : cases) {
        std::string v;
        ASSERT_TRUE(IniDocument::parse("[a]\r\nk=" + c.value + "\r\n").getString("a", "k", v)) << c.what;
        EXPECT_EQ(c.read, v) << c.what;
    }
}

TEST(IniDocument, IntegersReadLikeTheSystem) {
    for (const inicases::IntCase& c : inicases::kInts) {
        IniDocument doc = IniDocument::parse(std::string("[a]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(c.expected, doc.getInt("a", "k", -99)) << c.value;
    }
    IniDocument doc = IniDocument::parse("[a]\r\nempty=\r\nnovalue\r\n");
    EXPECT_EQ(-99, doc.getInt("a", "empty", -99));
    EXPECT_EQ(-99, doc.getInt("a", "novalue", -99));
    EXPECT_EQ(-99, doc.getInt("a", "missing", -99));
}

TEST(IniDocument, GarbageReadsWithoutHarm) {
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    IniDocument doc = IniDocument::parse(garbage);
    std::string v;
    doc.getString("app", "nTimeSpan", v);
    doc.getInt("app", "nTimeSpan", 5);
    // A NUL ends a name or a value, as in a C string.
    IniDocument nul = IniDocument::parse(std::string("[a]\r\nk=ab\0cd\r\n", 14));
    ASSERT_TRUE(nul.getString("a", "k", v));
    EXPECT_EQ("ab", v);
}

TEST(IniDocument, WritesReplaceInPlaceAndAppendAtTheEnds) {
    IniDocument doc = IniDocument::parse("; settings\r\n[a]\r\n  K = old \r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    doc.setString("A", "k", "new");
    doc.setString("a", "z", "  lead");
    doc.setString("c", "w", "3");
    doc.setString("b", "y", "2");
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
    EXPECT_EQ("[Software]\r\nversion=195\r\n[app]\r\nnIndex=-1\r\nszTempPath=C:\\TEMP\\\r\n", doc.serialize());
}

}  // namespace
