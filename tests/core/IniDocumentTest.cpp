#include <gtest/gtest.h>

#include "core/settings/IniDocument.h"

namespace {

struct ReadCase {
    const char* name;
    const char* file;
    const char* group;
    const char* key;
    bool found;
    const char* value;
};

// What a read gives, case by case; the same table runs against the system's
// own functions in the Windows tests.
const ReadCase kReads[] = {
    {"plain", "[app]\r\nkey=value\r\n", "app", "key", true, "value"},
    {"names ignore case", "[App]\r\nKEY=value\r\n", "aPP", "kEy", true, "value"},
    {"blanks around names and values", "  [app]  \r\n \t key \t=  some value \t\r\n", "app", "key", true, "some value"},
    {"blanks around requested names", "[app]\r\nkey=v\r\n", " app ", " key ", true, "v"},
    {"double quotes removed", "[a]\r\nk=\"quoted  \"\r\n", "a", "k", true, "quoted  "},
    {"single quotes removed", "[a]\r\nk='x'\r\n", "a", "k", true, "x"},
    {"unmatched quotes kept", "[a]\r\nk=\"x'\r\n", "a", "k", true, "\"x'"},
    {"lone quote kept", "[a]\r\nk=\"\r\n", "a", "k", true, "\""},
    {"empty quotes", "[a]\r\nk=\"\"\r\n", "a", "k", true, ""},
    {"inner quotes kept", "[a]\r\nk=\"a\"b\"\r\n", "a", "k", true, "a\"b"},
    {"empty value", "[a]\r\nk=\r\n", "a", "k", true, ""},
    {"missing key", "[a]\r\nk=1\r\n", "a", "other", false, ""},
    {"missing group", "[a]\r\nk=1\r\n", "b", "k", false, ""},
    {"key without equals sign reads as missing", "[a]\r\nk\r\n", "a", "k", false, ""},
    {"first of two keys wins", "[a]\r\nk=1\r\nk=2\r\n", "a", "k", true, "1"},
    {"first of two groups is searched", "[a]\r\nx=1\r\n[b]\r\n[a]\r\nk=2\r\n", "a", "k", false, ""},
    {"LF line ends", "[a]\nk=lf\n", "a", "k", true, "lf"},
    {"CR line ends", "[a]\rk=cr\r", "a", "k", true, "cr"},
    {"no final line end", "[a]\r\nk=end", "a", "k", true, "end"},
    {"blank lines", "\r\n\r\n[a]\r\n\r\nk=v\r\n\r\n", "a", "k", true, "v"},
    {"equals sign in value", "[a]\r\nk=x=y\r\n", "a", "k", true, "x=y"},
    {"header text after bracket", "[a] tail\r\nk=v\r\n", "a", "k", true, "v"},
    {"header up to the last bracket", "[a]b]\r\nk=v\r\n", "a]b", "k", true, "v"},
    {"blanks inside brackets belong to the name", "[ a ]\r\nk=v\r\n", "a", "k", false, ""},
    {"header without closing bracket is a key", "[a]\r\n[b\r\nk=v\r\n", "a", "k", true, "v"},
    {"keys before any group", "k=v\r\n[a]\r\n", "a", "k", false, ""},
    {"comment lines are not keys", "[a]\r\n;k=v\r\nk=w\r\n", "a", "k", true, "w"},
    {"Shift-JIS value", "[a]\r\nk=C:\\\x95\x5C\\\r\n", "a", "k", true, "C:\\\x95\x5C\\"},
};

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

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(kReads),
                         [](const testing::TestParamInfo<ReadCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(IniDocument, LongValuesAreCutTo4095Bytes) {
    std::string file = "[a]\r\nk=" + std::string(5000, 'x') + "\r\nq=\"" + std::string(5000, 'y') + "\"\r\n";
    IniDocument doc = IniDocument::parse(file);
    std::string v;
    ASSERT_TRUE(doc.getString("a", "k", v));
    EXPECT_EQ(std::string(4095, 'x'), v);
    // A quoted value that does not fit loses its closing quote to the cut.
    ASSERT_TRUE(doc.getString("a", "q", v));
    EXPECT_EQ(std::string(4095, 'y'), v);
}

TEST(IniDocument, CutNeverSplitsADoubleByteCharacter) {
    std::string file = "[a]\r\nk=" + std::string(4094, 'x') + "\x95\x5C" + "\r\n";
    std::string v;
    ASSERT_TRUE(IniDocument::parse(file).getString("a", "k", v));
    EXPECT_EQ(std::string(4094, 'x'), v);
}

TEST(IniDocument, IntegersReadLikeTheSystem) {
    struct {
        const char* value;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"  12abc", 12},
        {"abc", 0},
        {"0x1F", 31},
        {"0X1F", 0},  // only a lower-case prefix is recognised
        {"0o17", 15},
        {"0b101", 5},
        {"4294967297", 1},  // wraps modulo 2^32
        {"2147483648", -2147483647 - 1},
        {"99999999999999999999", 1661992959},
        {"-", 0},
        {"\"65\"", 65},
        {"000000000000000000000000000001234", 0},  // read through 30 characters
    };
    for (const auto& c : cases) {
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
