// The walk over the NT family's performance data, fed with data built here
// (Wine's performance data has no process object). The builder writes the
// documented layouts by offset, independently of the structures the walk
// reads them with.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "win32/platform/PerfDataProcesses.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Layout of the data block header, the object header, an instance header
// and a counter block.
const std::size_t kDataHeaderSize = 88;
const std::size_t kDataHeaderLengthAt = 24;
const std::size_t kDataObjectCountAt = 28;
const std::size_t kObjectSize = 64;
const std::size_t kObjectDefinitionLengthAt = 4;
const std::size_t kObjectInstanceCountAt = 40;
// One counter definition of 40 bytes sits between the object header and the
// first instance, as in real data.
const std::size_t kObjectDefinitionLength = kObjectSize + 40;
const std::size_t kInstanceSize = 24;
const std::size_t kInstanceNameOffsetAt = 16;
const std::size_t kInstanceNameLengthAt = 20;
const std::uint32_t kCounterBlockLength = 16;

void put32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, sizeof v); }

struct PerfData {
    Bytes bytes;
    std::size_t object = 0;
    std::vector<std::size_t> instances;  // where each instance header starts
    std::vector<std::size_t> nameEnds;   // one past each name's last byte
    std::vector<std::size_t> counters;   // where each counter block starts
};

// Performance data with one object whose instances carry the given names.
PerfData Build(const std::vector<std::wstring>& names) {
    PerfData d;
    d.bytes.assign(kDataHeaderSize, 0);
    const wchar_t signature[] = L"PERF";
    std::memcpy(&d.bytes[0], signature, 8);
    put32(d.bytes, kDataHeaderLengthAt, kDataHeaderSize);
    put32(d.bytes, kDataObjectCountAt, 1);

    d.object = d.bytes.size();
    d.bytes.resize(d.object + kObjectDefinitionLength, 0);
    put32(d.bytes, d.object + kObjectDefinitionLengthAt, kObjectDefinitionLength);
    put32(d.bytes, d.object + kObjectInstanceCountAt, static_cast<std::uint32_t>(names.size()));

    for (const std::wstring& name : names) {
        const std::size_t at = d.bytes.size();
        const std::size_t nameBytes = (name.size() + 1) * 2;
        // Instances are padded to 8 bytes, as the system does.
        const std::size_t byteLength = (kInstanceSize + nameBytes + 7) / 8 * 8;
        d.bytes.resize(at + byteLength + kCounterBlockLength, 0);
        put32(d.bytes, at, static_cast<std::uint32_t>(byteLength));
        put32(d.bytes, at + kInstanceNameOffsetAt, kInstanceSize);
        put32(d.bytes, at + kInstanceNameLengthAt, static_cast<std::uint32_t>(nameBytes));
        std::memcpy(&d.bytes[at + kInstanceSize], name.c_str(), nameBytes);
        put32(d.bytes, at + byteLength, kCounterBlockLength);
        d.instances.push_back(at);
        d.nameEnds.push_back(at + kInstanceSize + nameBytes);
        d.counters.push_back(at + byteLength);
    }
    return d;
}

// Looks the entry up in exactly the bytes given, copied to a buffer of their
// own size so that nothing the walk could over-read lies behind them.
bool Has(const Bytes& bytes, std::size_t size, const std::string& entry) {
    Bytes exact(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return PerfDataHasProcess(exact.empty() ? nullptr : exact.data(), exact.size(), entry);
}
bool Has(const PerfData& d, const std::string& entry) { return Has(d.bytes, d.bytes.size(), entry); }

const char kEditorEntry[] = "C:\\any\\folder\\Editor.EXE";

TEST(PerfDataWalk, MatchesTheEntrysFileNameWithExeAdded) {
    struct Case {
        const char* name;
        std::vector<std::wstring> instances;
        std::string entry;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"the only instance", {L"editor"}, kEditorEntry, true},
        {"the second instance", {L"Idle", L"editor"}, kEditorEntry, true},
        {"among several", {L"Idle", L"System", L"editor", L"shell"}, kEditorEntry, true},
        {"no instance of that name", {L"Idle", L"shell"}, kEditorEntry, false},
        {"case of the instance ignored", {L"EDITOR"}, "C:\\any\\editor.exe", true},
        {"a bare entry", {L"editor"}, "editor.exe", true},
        {"forward slashes in the entry", {L"editor"}, "C:/any/folder/editor.exe", true},
        {"a folder of that name is not the program", {L"editor"}, "C:\\editor\\other.exe", false},
        {"the name must be the whole file name", {L"edit"}, kEditorEntry, false},
        {"the instance name is not a prefix", {L"editor"}, "C:\\any\\editor.exe2", false},
        {"the instance has no extension of its own", {L"editor.exe"}, kEditorEntry, false},
        {"an entry without a file name", {L"editor"}, "C:\\any\\", false},
        {"an empty entry", {L"editor"}, "", false},
        {"an empty instance name", {L""}, "C:\\any\\.exe", false},
        {"no instances at all", {}, kEditorEntry, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Has(Build(c.instances), c.entry), c.expected);
    }
}

TEST(PerfDataWalk, NamesUpTo260CharactersAreRead) {
    const std::wstring longest(260, L'n');
    const std::wstring tooLong(261, L'n');
    EXPECT_TRUE(Has(Build({longest}), "C:\\x\\" + std::string(260, 'n') + ".exe"));
    EXPECT_FALSE(Has(Build({tooLong}), "C:\\x\\" + std::string(261, 'n') + ".exe"));
    // A name that is skipped does not stop the walk.
    EXPECT_TRUE(Has(Build({tooLong, L"editor"}), kEditorEntry));
}

TEST(PerfDataWalk, RefusesDataWithoutTheSignature) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    const std::vector<Case> cases = {
        {"another word", [](Bytes& b) { b[6] = 'G'; }},
        {"the word in single bytes", [](Bytes& b) { std::memcpy(&b[0], "PERF\0\0\0\0", 8); }},
        {"no object in it", [](Bytes& b) { put32(b, kDataObjectCountAt, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerfData d = Build({L"editor"});
        c.spoil(d.bytes);
        EXPECT_FALSE(Has(d, kEditorEntry));
    }
}

// Every length of data cut short either still holds the whole name of the
// matching second instance or finds nothing; none reads past its end.
TEST(PerfDataWalk, DataCutShortFindsOnlyWhatIsWhollyInside) {
    const PerfData d = Build({L"shell", L"editor"});
    const std::size_t needed = d.nameEnds[1];
    for (std::size_t size = 0; size <= d.bytes.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Has(d.bytes, size, kEditorEntry), size >= needed);
    }
}

TEST(PerfDataWalk, OffsetsAndLengthsFromOutsideAreChecked) {
    struct Case {
        const char* name;
        std::function<void(PerfData&)> spoil;
        bool expected;
    };
    const std::uint32_t huge = 0xFFFFFFF0u;
    // The match is the second instance throughout, so each fault on the way
    // to it must stop the walk, not skip it.
    const std::vector<Case> cases = {
        {"untouched", [](PerfData&) {}, true},
        {"header length past the end", [&](PerfData& d) { put32(d.bytes, kDataHeaderLengthAt, huge); }, false},
        {"header length leaving no room for the object",
         [](PerfData& d) { put32(d.bytes, kDataHeaderLengthAt, static_cast<std::uint32_t>(d.bytes.size() - 8)); },
         false},
        {"definition length past the end",
         [&](PerfData& d) { put32(d.bytes, d.object + kObjectDefinitionLengthAt, huge); }, false},
        {"no instances (-1)",
         [](PerfData& d) { put32(d.bytes, d.object + kObjectInstanceCountAt, 0xFFFFFFFFu); }, false},
        {"fewer instances counted than there are",
         [](PerfData& d) { put32(d.bytes, d.object + kObjectInstanceCountAt, 1); }, false},
        {"more instances counted than there are",
         [](PerfData& d) { put32(d.bytes, d.object + kObjectInstanceCountAt, 1000); }, true},
        {"first instance of zero length", [](PerfData& d) { put32(d.bytes, d.instances[0], 0); }, false},
        {"first instance shorter than its header",
         [](PerfData& d) { put32(d.bytes, d.instances[0], kInstanceSize - 1); }, false},
        {"first instance length past the end", [&](PerfData& d) { put32(d.bytes, d.instances[0], huge); }, false},
        {"first counter block of zero length", [](PerfData& d) { put32(d.bytes, d.counters[0], 0); }, false},
        {"first counter block length past the end",
         [&](PerfData& d) { put32(d.bytes, d.counters[0], huge); }, false},
        // A name that cannot be read is skipped; the walk goes on.
        {"first name offset past the end",
         [&](PerfData& d) { put32(d.bytes, d.instances[0] + kInstanceNameOffsetAt, huge); }, true},
        {"matching name offset past the end",
         [&](PerfData& d) { put32(d.bytes, d.instances[1] + kInstanceNameOffsetAt, huge); }, false},
        {"matching name length past the end",
         [&](PerfData& d) { put32(d.bytes, d.instances[1] + kInstanceNameLengthAt, huge); }, false},
        {"matching name of zero length",
         [](PerfData& d) { put32(d.bytes, d.instances[1] + kInstanceNameLengthAt, 0); }, false},
        // The name fills its field exactly, without the null: still read whole.
        {"matching name without its null",
         [](PerfData& d) { put32(d.bytes, d.instances[1] + kInstanceNameLengthAt, 12); }, true},
        {"matching name cut to its first five characters",
         [](PerfData& d) { put32(d.bytes, d.instances[1] + kInstanceNameLengthAt, 10); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerfData d = Build({L"shell", L"editor"});
        c.spoil(d);
        EXPECT_EQ(Has(d, kEditorEntry), c.expected);
    }
}

TEST(PerfDataWalk, CountPastTheDataEndsAtItsEnd) {
    PerfData d = Build({L"shell", L"viewer"});
    put32(d.bytes, d.object + kObjectInstanceCountAt, 1000);
    EXPECT_FALSE(Has(d, kEditorEntry));
    EXPECT_TRUE(Has(d, "C:\\any\\viewer.exe"));
}

TEST(PerfDataWalk, NoDataFindsNothing) {
    EXPECT_FALSE(PerfDataHasProcess(nullptr, 0, kEditorEntry));
    EXPECT_FALSE(PerfDataHasProcess(nullptr, 100, kEditorEntry));
}

// A counter list as the registry stores it: each string ended by a null,
// the list by an empty string.
std::string List(const std::vector<std::string>& strings) {
    std::string list;
    for (const std::string& s : strings) list += s + '\0';
    return list + '\0';
}

TEST(ProcessObjectIndex, TakesTheIndexBeforeTheLastProcessName) {
    struct Case {
        const char* name;
        std::string counters;
        std::string expected;
    };
    const std::string longIndex(200, '7');
    const std::vector<Case> cases = {
        {"among other objects", List({"1", "1847", "2", "System", "230", "Process", "232", "Thread"}), "230"},
        {"case ignored", List({"230", "PROCESS"}), "230"},
        {"the last one wins", List({"230", "Process", "740", "process"}), "740"},
        {"not the name of another object", List({"230", "Process Address Space"}), ""},
        {"none", List({"2", "System", "232", "Thread"}), ""},
        {"a name with nothing before it", List({"Process", "230"}), ""},
        {"the list ends at an empty string", List({"230", "Process", "", "740", "Process"}), "230"},
        {"an index cut to 128 characters", List({longIndex, "Process"}), std::string(128, '7')},
        {"empty", std::string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessObjectIndex(c.counters.data(), c.counters.size()), c.expected);
    }
}

TEST(ProcessObjectIndex, ReadsNothingPastTheGivenSize) {
    // A value that ends without its nulls: the bytes after it must not count.
    const std::string stored("230\0Process", 11);
    const std::string withMore = stored + '\0' + List({"999", "Process"});
    EXPECT_EQ(ProcessObjectIndex(stored.data(), stored.size()), "230");
    EXPECT_EQ(ProcessObjectIndex(withMore.data(), stored.size()), "230");
    EXPECT_EQ(ProcessObjectIndex(withMore.data(), stored.size() - 1), "");
    EXPECT_EQ(ProcessObjectIndex(withMore.data(), withMore.size()), "999");
}

}  // namespace
