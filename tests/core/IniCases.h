/*
 * Holds expected reads as plain data and runs no test itself. readCases() builds its list at run
 * time because the rows on long values are generated by length, while kInts is a constant array. A
 * string case carries a whole file text with the group and key to ask for; an integer case carries
 * just the text after "k=", which the test wraps in a one-key file. PrintTo sits beside ReadCase
 * so that GoogleTest finds it by argument-dependent lookup.
 */
#pragma once
// INI files with what the Windows private-profile functions read from them.
//
// The native tests hold IniDocument to these expectations; the Windows tests
// check the expectations themselves against GetPrivateProfileStringA and
// GetPrivateProfileIntA, so that the native table cannot drift away from what
// the system does.

#include <ostream>
#include <string>
#include <vector>

namespace inicases {

// Rows fill this struct by position, so a change in the order of the fields shifts every row. The
// strings are made from plain literals, which end at the first NUL, so a file text with a NUL
// inside cannot be written as a row here.
struct ReadCase {
    // Also becomes part of a GoogleTest name once punctuation and blanks turn into underscores, so
    // two names must differ in more than those.
    std::string name;
    std::string file;
    std::string group;
    std::string key;
    // False covers a key without an equals sign as well as an absent one. "k=" is found, with an
    // empty value.
    bool found;
    // The native test compares this only when found is true; the other rows just fill it with "".
    std::string value;
};

// Test output names a case rather than dumping its bytes.
inline void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<ReadCase> readCases() {
    // The rows on duplicates fix the search order. In "[a] x=1 [b] [a] k=2" the read stops at the
    // first [a], so k is missing although the second [a] has it. A hex escape swallows every hex
    // digit after it, so a new row with a letter from a to f behind one must split its literal.
    std::vector<ReadCase> cases = {
        {"plain", "[app]\r\nkey=value\r\n", "app", "key", true, "value"},
        {"names ignore case", "[App]\r\nKEY=value\r\n", "aPP", "kEy", true, "value"},
        {"blanks around names and values", "  [app]  \r\n \t key \t=  some value \t\r\n", "app", "key", true,
         "some value"},
        {"blanks around requested names", "[app]\r\nkey=v\r\n", " app ", " key ", true, "v"},
        {"control blanks around value", "[a]\r\nk=\v\f v\x1a\f\r\n", "a", "k", true, "v"},
        {"blanks inside value kept", "[a]\r\nk=a \t b\r\n", "a", "k", true, "a \t b"},
        {"double quotes removed", "[a]\r\nk=\"quoted  \"\r\n", "a", "k", true, "quoted  "},
        {"single quotes removed", "[a]\r\nk='x'\r\n", "a", "k", true, "x"},
        {"quotes inside blanks removed", "[a]\r\nk=  \" x \"  \r\n", "a", "k", true, " x "},
        {"unmatched quotes kept", "[a]\r\nk=\"x'\r\n", "a", "k", true, "\"x'"},
        {"opening quote only kept", "[a]\r\nk=\"x\r\n", "a", "k", true, "\"x"},
        {"closing quote only kept", "[a]\r\nk=x\"\r\n", "a", "k", true, "x\""},
        {"lone quote kept", "[a]\r\nk=\"\r\n", "a", "k", true, "\""},
        {"empty quotes", "[a]\r\nk=\"\"\r\n", "a", "k", true, ""},
        {"inner quotes kept", "[a]\r\nk=\"a\"b\"\r\n", "a", "k", true, "a\"b"},
        {"empty value", "[a]\r\nk=\r\n", "a", "k", true, ""},
        {"missing key", "[a]\r\nk=1\r\n", "a", "other", false, ""},
        {"missing group", "[a]\r\nk=1\r\n", "b", "k", false, ""},
        {"key without equals sign reads as missing", "[a]\r\nk\r\n", "a", "k", false, ""},
        {"key without equals sign hides a later one", "[a]\r\nk\r\nk=v\r\n", "a", "k", false, ""},
        {"line of only an equals sign", "[a]\r\n=\r\nk=v\r\n", "a", "k", true, "v"},
        {"first of two keys wins", "[a]\r\nk=1\r\nk=2\r\n", "a", "k", true, "1"},
        {"first of two keys differing in case wins", "[a]\r\nK=1\r\nk=2\r\n", "a", "k", true, "1"},
        {"first of two groups is searched", "[a]\r\nx=1\r\n[b]\r\n[a]\r\nk=2\r\n", "a", "k", false, ""},
        {"key in the first of two groups", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\n", "A", "k", true, "1"},
        {"LF line ends", "[a]\nk=lf\n", "a", "k", true, "lf"},
        {"CR line ends", "[a]\rk=cr\r", "a", "k", true, "cr"},
        {"mixed line ends", "[a]\r\n\n\rk=v\n\r[b]\rx=1", "b", "x", true, "1"},
        {"no final line end", "[a]\r\nk=end", "a", "k", true, "end"},
        {"blank lines", "\r\n\r\n[a]\r\n\r\nk=v\r\n\r\n", "a", "k", true, "v"},
        {"equals sign in value", "[a]\r\nk=x=y\r\n", "a", "k", true, "x=y"},
        {"brackets in key name", "[a]\r\nx[1]=v\r\n", "a", "x[1]", true, "v"},
        {"header text after bracket", "[a] tail\r\nk=v\r\n", "a", "k", true, "v"},
        {"header followed by equals sign", "[a]=x\r\nk=v\r\n", "a", "k", true, "v"},
        {"header up to the last bracket", "[a]b]\r\nk=v\r\n", "a]b", "k", true, "v"},
        {"blanks inside brackets dropped", "[ a ]\r\nk=v\r\n", "a", "k", true, "v"},
        {"control blanks inside brackets dropped", "[\ta\v] tail\r\nk=v\r\n", "A", "k", true, "v"},
        {"header without closing bracket is a key", "[a]\r\n[b\r\nk=v\r\n", "a", "k", true, "v"},
        {"header without closing bracket with a value", "[a]\r\n[b=1\r\n", "a", "[b", true, "1"},
        {"keys before any group", "k=v\r\n[a]\r\n", "a", "k", false, ""},
        {"comment lines are not keys", "[a]\r\n;k=v\r\nk=w\r\n", "a", "k", true, "w"},
        {"Shift-JIS value", "[a]\r\nk=C:\\\x95\x5C\\\r\n", "a", "k", true, "C:\\\x95\x5C\\"},
        {"UTF-8 value", "[a]\r\nk=C:\\写真\\😀\r\n", "a", "k", true, "C:\\写真\\😀"},
    };

    // A read returns at most 4095 bytes, as through a 4096-byte buffer.
    for (std::size_t n : {4094u, 4095u, 4096u, 5000u}) {
        std::string v(n, 'x');
        // A different first byte shows whether the start of the value was kept; with equal bytes
        // only the length could tell.
        v[0] = 'b';
        // substr clamps its count, so 4094 and 4095 bytes are expected whole, 4096 loses one byte
        // and 5000 loses 905.
        cases.push_back({"value of " + std::to_string(n) + " bytes", "[a]\r\nk=" + v + "\r\nz=1\r\n", "a", "k",
                         true, v.substr(0, 4095)});
    }
    // A quoted value that fills the buffer loses its closing quote to the cut,
    // and one that fills it exactly loses its last character as well.
    const struct {
        // Bytes between the quotes; the stored text is two longer.
        std::size_t inner;
        // Not simply the smaller of inner and 4095: 4094 comes back whole, 4095 gives 4094, yet
        // 4096 gives 4095.
        std::size_t read;
    } quoted[] = {{4093, 4093}, {4094, 4094}, {4095, 4094}, {4096, 4095}, {5000, 4095}};
    for (const auto& q : quoted) {
        std::string inner(q.inner, 'y');
        inner[0] = 'b';
        // The expectation is cut from the text without its quotes, so the opening quote must be
        // gone even where the closing one was lost.
        cases.push_back({"quoted value of " + std::to_string(q.inner) + " bytes",
                         "[a]\r\nk=\"" + inner + "\"\r\n", "a", "k", true, inner.substr(0, q.read)});
    }
    return cases;
}

struct IntCase {
    // Quotes count against the length that is read: the same 29 digits give 1234 bare but 123 in
    // quotes, as the opening quote pushes the last digit out. An unmatched quote stays in the
    // text, so "-3 behind a lone quote reads as 0.
    const char* value;
    // Wrapped to 32 signed bits: 0x100000005 is 2^32 + 5 and gives 5. The smallest int is written
    // as -2147483647 - 1 because 2147483648 alone does not fit an int.
    int expected;
};

// The integer GetPrivateProfileIntA reads from "k=<value>".
const IntCase kInts[] = {
    {"42", 42},
    {"-1", -1},
    {"+7", 7},
    {"  12abc", 12},
    {"1 2", 1},
    {"1e3", 1},
    {"abc", 0},
    {"-", 0},
    {"--1", 0},
    {"+-1", 0},
    {"-0", 0},
    {"08", 8},
    {"0x1F", 31},
    {"0x1f", 31},
    {"-0x10", -16},
    {"+0x10", 16},
    {"0X1F", 0},  // only a lower-case prefix is recognised
    {"0x", 0},
    {"0xg", 0},
    {"0xFFFFFFFF", -1},
    {"0x100000005", 5},
    {"0o17", 15},
    {"0o8", 0},
    {"0b101", 5},
    {"0b2", 0},
    {"0B1", 0},
    {"4294967297", 1},  // wraps modulo 2^32
    {"4294967295", -1},
    {"2147483648", -2147483647 - 1},
    {"-2147483649", 2147483647},
    {"99999999999999999999", 1661992959},
    {"\"65\"", 65},
    {"' 66'", 66},
    {"\"-3", 0},
    {"00000000000000000000000001234", 1234},  // 29 characters still fit
    {"000000000000000000000000001234", 123},  // read through 30 characters
    {"\"0000000000000000000000001234\"", 1234},
    {"\"00000000000000000000000001234\"", 123},
};

}  // namespace inicases
