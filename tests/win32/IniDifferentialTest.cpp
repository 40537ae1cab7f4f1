// IniDocument and IniProfileStore against the system's private-profile
// functions: every file here is read, or written, both ways and the results
// compared. The file names are absolute, because the system looks for a bare
// name in the Windows folder, and every case gets a file of its own, because
// the system keeps recently used files in memory.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../core/IniCases.h"
#include "TempFolder.h"
#include "core/ports/SystemPorts.h"
#include "core/settings/IniDocument.h"
#include "core/settings/IniProfileStore.h"
#include "win32/platform/Win32FileSystem.h"

namespace {

// The default of every string read. No file here holds it, so getting it
// back means that the system did not find the key.
const char kDefault[] = "\x01" "default";
const int kIntDefault = -7777;

// A folder of its own for the files of one test run, removed with all of
// them at the end, whether the tests passed or not.
class ScratchFolder : public testing::Environment {
public:
    static std::string file(const std::string& name) { return folder()->file(name); }

    void SetUp() override {
        // The program adopts the system code page at start-up; the reader's
        // cut of long values depends on it.
        UseSystemCodePage();
        folder() = std::make_unique<TempFolder>("corvella-ini");
    }

    void TearDown() override { folder().reset(); }

private:
    static std::unique_ptr<TempFolder>& folder() {
        static std::unique_ptr<TempFolder> held;
        return held;
    }
};

[[maybe_unused]] testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new ScratchFolder);

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::string readFile(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "(no file)";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

// Bytes as a C string literal would show them, long runs shortened, so that
// a failure shows where two files or values part.
std::string shown(const std::string& s, std::size_t limit = 160) {
    std::ostringstream out;
    out << '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.size() > limit && i == limit / 2) {
            out << "\"...(" << s.size() << " bytes)...\"";
            i = s.size() - limit / 2;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\r') {
            out << "\\r";
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\t') {
            out << "\\t";
        } else if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out << hex;
        } else {
            out << c;
        }
    }
    out << '"';
    return out.str();
}

// One string read: whether the key was found, and its value.
struct Read {
    bool found;
    std::string value;
    bool operator==(const Read& o) const { return found == o.found && value == o.value; }
};

void PrintTo(const Read& r, std::ostream* os) {
    if (r.found) *os << shown(r.value) << " (" << r.value.size() << " bytes)";
    else *os << "(not found)";
}

Read systemRead(const std::string& path, const std::string& group, const std::string& key) {
    std::vector<char> buf(IniDocument::kMaxValue + 1, '\0');
    DWORD n = GetPrivateProfileStringA(group.c_str(), key.c_str(), kDefault, buf.data(),
                                       static_cast<DWORD>(buf.size()), path.c_str());
    std::string value(buf.data(), n);
    if (value == kDefault) return {false, ""};
    return {true, value};
}

int systemInt(const std::string& path, const std::string& group, const std::string& key) {
    return static_cast<int>(GetPrivateProfileIntA(group.c_str(), key.c_str(), kIntDefault, path.c_str()));
}

Read ourRead(const IniDocument& doc, const std::string& group, const std::string& key) {
    std::string value;
    bool found = doc.getString(group, key, value);
    return {found, found ? value : ""};
}

// Makes the system forget what it keeps of the file in memory, so that the
// next read sees the file as it stands on disk.
void forgetCachedFile(const std::string& path) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()); }

struct Query {
    std::string group;
    std::string key;
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The requested names themselves, in another case, with blanks around them,
// and a key and a group the file does not have.
std::vector<Query> queriesAround(const std::string& group, const std::string& key) {
    return {{group, key},
            {upper(group), upper(key)},
            {" \t" + group + " ", "  " + key + "\t"},
            {group, "missing"},
            {"missing group", key}};
}

// Empty when our reads of doc agree with the system's reads of the file at
// path; otherwise a description of the first disagreement.
std::string firstDifference(const std::string& path, const IniDocument& doc, const std::vector<Query>& queries) {
    for (const Query& q : queries) {
        Read system = systemRead(path, q.group, q.key), ours = ourRead(doc, q.group, q.key);
        int systemNumber = systemInt(path, q.group, q.key), ourNumber = doc.getInt(q.group, q.key, kIntDefault);
        if (system == ours && systemNumber == ourNumber) continue;
        std::ostringstream out;
        out << "[" << shown(q.group) << "] " << shown(q.key) << ": system ";
        PrintTo(system, &out);
        out << " int " << systemNumber << "; ours ";
        PrintTo(ours, &out);
        out << " int " << ourNumber;
        return out.str();
    }
    return {};
}

std::string fileName(const std::string& prefix, const std::string& caseName) {
    std::string n = prefix + "-" + caseName;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    return ScratchFolder::file(n + ".ini");
}

std::string testName(const std::string& caseName) {
    std::string n = caseName;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

// ---------------------------------------------------------------- reads

class SystemRead : public testing::TestWithParam<inicases::ReadCase> {};

TEST_P(SystemRead, MatchesIniDocumentAndTheTable) {
    const inicases::ReadCase& c = GetParam();
    const std::string path = fileName("read", c.name);
    ASSERT_TRUE(writeFile(path, c.file));

    // The table is what the native tests hold IniDocument to.
    EXPECT_EQ((Read{c.found, c.found ? c.value : ""}), systemRead(path, c.group, c.key))
        << "the table's expectation for [" << c.group << "] " << c.key;

    IniDocument doc = IniDocument::parse(c.file);
    for (const Query& q : queriesAround(c.group, c.key)) {
        SCOPED_TRACE("[" + shown(q.group) + "] " + shown(q.key));
        EXPECT_EQ(systemRead(path, q.group, q.key), ourRead(doc, q.group, q.key));
        EXPECT_EQ(systemInt(path, q.group, q.key), doc.getInt(q.group, q.key, kIntDefault));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemRead, testing::ValuesIn(inicases::readCases()),
                         [](const testing::TestParamInfo<inicases::ReadCase>& i) { return testName(i.param.name); });

TEST(SystemReadInt, MatchesIniDocumentAndTheTable) {
    int n = 0;
    for (const inicases::IntCase& c : inicases::kInts) {
        const std::string path = fileName("int", std::to_string(n++));
        const std::string file = std::string("[a]\r\nk=") + c.value + "\r\n";
        ASSERT_TRUE(writeFile(path, file));
        EXPECT_EQ(c.expected, systemInt(path, "a", "k")) << "the table's expectation for " << c.value;
        EXPECT_EQ(systemInt(path, "a", "k"), IniDocument::parse(file).getInt("a", "k", kIntDefault)) << c.value;
    }
}

// Files of headers, entries and junk lines made of the pieces the reader has
// to tell apart, with stray ASCII bytes thrown in, so that the names the
// tests ask for are often found, half-formed or spread over line breaks.
std::string generatedFile(unsigned seed) {
    static const char* const kNames[] = {"a", "b", "k", "x", "A", "K", "ab", "a b", "[a", "k]", ""};
    static const char* const kBlanks[] = {"", "", "", " ", "  ", "\t", " \t ", "\v", "\f", "\x1a"};
    static const char* const kValues[] = {"",      "1",    "v",   "\"q\"", "'q'",        "\"",     "\"q'",
                                          "0x1f",  "-12",  "+7",  "a=b",   "[a]",        "0b101", "4294967296",
                                          "\"\"",  "  ",   "0o17", "-0x10", "1 2",        ";c"};
    static const char* const kPieces[] = {"[", "]", "=", "\"", "'", " ", "\t", "\r", "\n", "a", "k", ";", "\x01", "\x7f"};
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    std::mt19937 rng(seed);
    auto pick = [&rng](const auto& list) { return list[rng() % (sizeof list / sizeof list[0])]; };
    std::string file;
    const unsigned lines = rng() % 24;
    for (unsigned i = 0; i < lines; ++i) {
        std::string line = pick(kBlanks);
        switch (rng() % 3) {
        case 0:
            line += std::string("[") + pick(kBlanks) + pick(kNames) + pick(kBlanks);
            if (rng() % 5) line += "]";
            if (rng() % 4 == 0) line += pick(kValues);
            break;
        case 1:
            line += std::string(pick(kNames)) + pick(kBlanks);
            if (rng() % 6) line += "=";
            line += std::string(pick(kBlanks)) + pick(kValues);
            break;
        default:
            for (unsigned n = rng() % 8; n > 0; --n) line += pick(kPieces);
        }
        line += pick(kBlanks);
        // A stray byte anywhere in the line.
        if (rng() % 6 == 0) line.insert(rng() % (line.size() + 1), 1, static_cast<char>(1 + rng() % 127));
        file += line;
        if (i + 1 < lines || rng() % 4) file += pick(kEnds);
    }
    return file;
}

TEST(SystemReadGenerated, ReadsAlikeWithIniDocument) {
    std::vector<Query> queries;
    for (const char* g : {"a", "B", "ab", "k", "k]", "[a", "a b", " a"})
        for (const char* k : {"a", "b", "k", "K", "x", "ab", "[a", "a b", "k]"}) queries.push_back({g, k});
    int failures = 0;
    for (unsigned seed = 1; seed <= 300 && failures < 10; ++seed) {
        const std::string file = generatedFile(seed);
        const std::string path = fileName("generated", std::to_string(seed));
        ASSERT_TRUE(writeFile(path, file));
        std::string difference = firstDifference(path, IniDocument::parse(file), queries);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", file " << shown(file, 4000) << "\n  " << difference;
        }
    }
}

TEST(SystemReadGenerated, EntriesAmongRandomBytesReadAlike) {
    // Random bytes without NUL and without the bytes that change meaning
    // between code pages, with one real entry in their middle.
    std::mt19937 rng(20240601);
    auto garbage = [&rng](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(1 + rng() % 127);
        return s;
    };
    const std::string file = garbage(30000) + "\r\n[entry]\r\nkey=found\r\n" + garbage(30000);
    const std::string path = fileName("random", "bytes");
    ASSERT_TRUE(writeFile(path, file));
    IniDocument doc = IniDocument::parse(file);
    EXPECT_EQ((Read{true, "found"}), systemRead(path, "entry", "key"));
    std::vector<Query> queries = queriesAround("entry", "key");
    for (const char* g : {"a", "b", "x", "app"})
        for (const char* k : {"a", "b", "k", "x"}) queries.push_back({g, k});
    EXPECT_EQ("", firstDifference(path, doc, queries));
}

// ---------------------------------------------------------------- writes

struct WriteOp {
    const char* group;
    const char* key;
    const char* value;  // null removes the key
};

const WriteOp kWrites[] = {
    {"app", "nIndex", "5"},
    {"App", "NINDEX", "6"},
    {"app", "newKey", "added"},
    {"NewGroup", "k", "v"},
    {"app", "lead", " \t padded value"},
    {"app", "old", nullptr},
    {"app", "newKey", "added"},
    {"nogroup", "k", nullptr},
    {"NewGroup", "q", "\"quoted\""},
    {"b", "y", "3"},
    {"app", "empty", ""},
};

struct WriteStart {
    std::string name;
    bool exists;
    std::string file;
    // The system writes the whole file in the layout "[group]\r\nkey=value\r\n"
    // without blank lines; where the file starts in that layout, both writers
    // must give the same bytes.
    bool sameBytes;
};

void PrintTo(const WriteStart& s, std::ostream* os) { *os << s.name; }

const WriteStart kStarts[] = {
    {"missing file", false, "", true},
    {"empty file", true, "", true},
    {"normalized", true, "[app]\r\nnIndex=1\r\nold=gone\r\n[FilePath]\r\n0=C:\\pics\\\r\n", true},
    {"keys before any group", true, "x=1\r\n[app]\r\nold=gone\r\n", true},
    {"comments", true, "; Corvella settings\r\n[app]\r\n; the index\r\nnIndex=1\r\nold=gone\r\n", true},
    // The system removes "old" from the second group of the name, which no
    // read can see, while IniDocument leaves it there; only reads compare.
    {"duplicate groups", true, "[app]\r\nnIndex=1\r\n[b]\r\ny=2\r\n[APP]\r\nold=gone\r\nnIndex=2\r\n", false},
    {"duplicate keys", true, "[app]\r\nold=1\r\nold=2\r\nnIndex=1\r\n", true},
    {"blank lines", true, "\r\n[app]\r\n\r\nnIndex=1\r\n\r\nold=gone\r\n\r\n[b]\r\n\r\n", false},
    {"loose layout", true, "  [app]  \n nIndex = 1 \nold= \"gone\"\n[b]\ny=2", false},
    {"header tails and keys without values", true, "[app] settings\r\nnIndex=1\r\nflag\r\n[b\r\n", false},
    {"CR line ends", true, "[b]\ry=1\r\r[app]\rold=x\r", false},
    {"blanks inside brackets", true, "[ app ]\r\nnIndex=1\r\n[\tb ]\r\ny=2\r\n", false},
};

class SystemWrite : public testing::TestWithParam<WriteStart> {};

TEST_P(SystemWrite, LeavesAFileThatReadsAlike) {
    const WriteStart& start = GetParam();
    const std::string systemPath = fileName("write-system", start.name);
    const std::string ourPath = fileName("write-ours", start.name);
    DeleteFileA(systemPath.c_str());
    if (start.exists) {
        ASSERT_TRUE(writeFile(systemPath, start.file));
    }

    IniDocument doc = IniDocument::parse(start.file);
    for (const WriteOp& w : kWrites) {
        BOOL written = WritePrivateProfileStringA(w.group, w.key, w.value, systemPath.c_str());
        if (w.value) {
            EXPECT_TRUE(written) << w.group << " " << w.key;
            doc.setString(w.group, w.key, w.value);
        } else {
            doc.removeKey(w.group, w.key);
        }
    }
    ASSERT_TRUE(writeFile(ourPath, doc.serialize()));
    forgetCachedFile(systemPath);

    std::vector<Query> queries;
    for (const char* g : {"app", "b", "NewGroup", "nogroup", "FilePath"})
        for (const char* k : {"nIndex", "newKey", "lead", "old", "empty", "k", "q", "y", "x", "0", "flag"})
            queries.push_back({g, k});
    for (const Query& q : queries) {
        SCOPED_TRACE("[" + q.group + "] " + q.key);
        Read system = systemRead(systemPath, q.group, q.key);
        EXPECT_EQ(system, systemRead(ourPath, q.group, q.key)) << "our file read by the system";
        EXPECT_EQ(system, ourRead(doc, q.group, q.key)) << "our document read in memory";
    }

    if (start.sameBytes) {
        EXPECT_EQ(shown(readFile(systemPath), 100000), shown(readFile(ourPath), 100000));
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, SystemWrite, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<WriteStart>& i) { return testName(i.param.name); });

TEST(SystemWriteTrailingBlanks, ReadBackWithoutThem) {
    // The file keeps the trailing blanks of a written value until the system
    // next parses it and writes it out whole, so here only reads compare.
    const std::string systemPath = fileName("trailing", "system");
    const std::string ourPath = fileName("trailing", "ours");
    IniDocument doc = IniDocument::parse("");
    for (const WriteOp& w : {WriteOp{"app", "trail", "value \t "}, WriteOp{"app", "next", " 1\f"}}) {
        EXPECT_TRUE(WritePrivateProfileStringA(w.group, w.key, w.value, systemPath.c_str()));
        doc.setString(w.group, w.key, w.value);
    }
    ASSERT_TRUE(writeFile(ourPath, doc.serialize()));
    forgetCachedFile(systemPath);
    EXPECT_EQ((Read{true, "value"}), systemRead(systemPath, "app", "trail"));
    for (const char* key : {"trail", "next"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(systemRead(systemPath, "app", key), systemRead(ourPath, "app", key));
        EXPECT_EQ(systemRead(systemPath, "app", key), ourRead(doc, "app", key));
    }
}

// ---------------------------------------------------------------- IniProfileStore

const char kNoString[] = "There is no string";

const char kSettings[] =
    "[Software]\r\nversion=195\r\n"
    "[FilePath]\r\n0=C:\\pics\\\r\n1=D:\\walls\\\r\n3=E:\\skipped\\\r\n"
    "[TimeChange]\r\nsize=2\r\n"
    "[Clock0]\r\nnHour=7\r\n"
    "[app]\r\nnIndex=-1\r\nnTimeSpan=600000\r\nszTempPath=C:\\TEMP\\\r\nszFileWhenEnd=\"C:\\pics\\end.bmp\"\r\n";

const Query kSettingsQueries[] = {
    {"Software", "version"}, {"FilePath", "0"},      {"FilePath", "1"},      {"FilePath", "2"},
    {"FilePath", "3"},       {"TimeChange", "size"}, {"Clock0", "nHour"},    {"Clock0", "nMinute"},
    {"Clock1", "nHour"},     {"app", "nIndex"},      {"app", "nTimeSpan"},   {"app", "nMethod"},
    {"app", "szTempPath"},   {"app", "szFileWhenEnd"}, {"app", "szFileWhenStart"},
};

void expectStoreReadsLikeSystem(IniProfileStore& store, const std::string& systemPath) {
    for (const Query& q : kSettingsQueries) {
        SCOPED_TRACE("[" + q.group + "] " + q.key);
        std::vector<char> buf(IniDocument::kMaxValue + 1, '\0');
        GetPrivateProfileStringA(q.group.c_str(), q.key.c_str(), kNoString, buf.data(),
                                 static_cast<DWORD>(buf.size()), systemPath.c_str());
        store.setGroup(q.group);
        EXPECT_EQ(std::string(buf.data()), store.GetString(q.key, kNoString));
        EXPECT_EQ(systemInt(systemPath, q.group, q.key), store.GetInt(q.key, kIntDefault));
    }
}

// The writes the program makes when it saves: strings, numbers, a removal.
void writeThroughStore(IniProfileStore& store) {
    store.setGroup("FilePath");
    store.WriteString("2", "F:\\new\\");
    store.WriteString("3", nullptr);
    store.setGroup("TimeChange");
    store.WriteInt("size", 1);
    store.setGroup("Clock1");
    store.WriteInt("nHour", 8);
    store.setGroup("app");
    store.WriteInt("nIndex", -5);
    store.WriteInt("nMethod", 2);
    store.WriteString("szFileWhenStart", "C:\\pics\\start.bmp");
}

void writeThroughSystem(const std::string& path) {
    const char* p = path.c_str();
    WritePrivateProfileStringA("FilePath", "2", "F:\\new\\", p);
    WritePrivateProfileStringA("FilePath", "3", nullptr, p);
    WritePrivateProfileStringA("TimeChange", "size", "1", p);
    WritePrivateProfileStringA("Clock1", "nHour", "8", p);
    WritePrivateProfileStringA("app", "nIndex", "-5", p);
    WritePrivateProfileStringA("app", "nMethod", "2", p);
    WritePrivateProfileStringA("app", "szFileWhenStart", "C:\\pics\\start.bmp", p);
    forgetCachedFile(path);
}

TEST(IniProfileStoreOnDisk, ReadsWritesAndCommitsLikeTheSystem) {
    const std::string ourPath = ScratchFolder::file("store-ours.ini");
    const std::string systemPath = ScratchFolder::file("store-system.ini");
    ASSERT_TRUE(writeFile(ourPath, kSettings));
    ASSERT_TRUE(writeFile(systemPath, kSettings));
    Win32FileSystem fs;

    IniProfileStore store(fs, ourPath, "FilePath");
    ASSERT_TRUE(store.loaded());
    expectStoreReadsLikeSystem(store, systemPath);

    writeThroughStore(store);
    writeThroughSystem(systemPath);
    // Nothing reaches the file before commit().
    EXPECT_EQ(kSettings, readFile(ourPath));
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(shown(readFile(systemPath), 100000), shown(readFile(ourPath), 100000));

    expectStoreReadsLikeSystem(store, systemPath);
    IniProfileStore reread(fs, ourPath, "");
    expectStoreReadsLikeSystem(reread, systemPath);
}

TEST(IniProfileStoreOnDisk, StartingEmptyWritesWhatTheSystemWritesToANewFile) {
    const std::string ourPath = ScratchFolder::file("fresh-ours.ini");
    const std::string systemPath = ScratchFolder::file("fresh-system.ini");
    ASSERT_TRUE(writeFile(ourPath, "[old]\r\nstale=1\r\n[app]\r\nnIndex=3\r\n"));
    DeleteFileA(systemPath.c_str());
    Win32FileSystem fs;

    IniProfileStore store(fs, ourPath, "Software", IniProfileStore::Start::Empty);
    store.WriteInt("version", 195);
    writeThroughStore(store);
    ASSERT_TRUE(store.commit());

    WritePrivateProfileStringA("Software", "version", "195", systemPath.c_str());
    writeThroughSystem(systemPath);
    EXPECT_EQ(shown(readFile(systemPath), 100000), shown(readFile(ourPath), 100000));
}

TEST(IniProfileStoreOnDisk, MissingFileReadsAsDefaults) {
    Win32FileSystem fs;
    const std::string path = ScratchFolder::file("never-written.ini");
    IniProfileStore store(fs, path, "app");
    EXPECT_FALSE(store.loaded());
    EXPECT_EQ(std::string(kNoString), store.GetString("szTempPath", kNoString));
    EXPECT_EQ(systemInt(path, "app", "nIndex"), store.GetInt("nIndex", kIntDefault));
}

}  // namespace
