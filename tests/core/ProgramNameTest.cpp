// How an excluded-program entry is matched with the name under which the
// system lists a running program.

#include <gtest/gtest.h>

#include <string>

#include "core/scheduler/ProgramName.h"
#include "core/text/Mbcs.h"

namespace {

struct NameCase {
    const char* what;
    std::string entry;
    std::string processName;
    bool same;
};

// The lead-byte table is shared by the whole program; each test that changes
// it puts code page 932 back, the table every test starts from.
class ProgramNameTest : public ::testing::Test {
protected:
    void TearDown() override { mbcs::useCodePage932(); }
};

TEST_F(ProgramNameTest, MatchesTheEntrysFileNameWithTheProcessName) {
    const NameCase cases[] = {
        {"full path and bare process name", "C:\\Program Files\\Editor\\editor.exe", "editor.exe", true},
        {"case of the entry", "C:\\TOOLS\\EDITOR.EXE", "editor.exe", true},
        {"case of the process name", "c:\\tools\\editor.exe", "Editor.EXE", true},
        {"forward slashes", "C:/Tools/editor.exe", "editor.exe", true},
        {"both separators", "C:\\Tools/bin\\editor.exe", "editor.exe", true},
        {"a forward slash last", "C:\\Tools\\bin/editor.exe", "editor.exe", true},
        {"entry that is a bare name", "editor.exe", "editor.exe", true},
        {"process listed with its own path", "C:\\Tools\\editor.exe", "D:\\Other\\EDITOR.EXE", true},
        {"empty entry", "", "editor.exe", false},
        {"empty entry and nameless process", "", "", false},
        {"entry naming a folder", "C:\\Tools\\", "", false},
        {"entry naming a folder, forward slash", "C:/Tools/", "editor.exe", false},
        {"process without a name", "C:\\Tools\\editor.exe", "", false},
        {"entry a prefix of the name", "C:\\Tools\\edit.exe", "editor.exe", false},
        {"entry without the extension", "C:\\Tools\\editor", "editor.exe", false},
        {"name a prefix of the entry", "C:\\Tools\\editor.exe.old", "editor.exe", false},
        {"entry ending the name", "C:\\Tools\\editor.exe", "myeditor.exe", false},
        {"folder name alone", "C:\\editor.exe\\run.exe", "editor.exe", false},
        {"another extension", "C:\\Tools\\editor.com", "editor.exe", false},
        // C:\ソフト.exe: the second byte of ソ is a backslash, which must not
        // split the name into フト.exe.
        {"Shift-JIS name whose trail byte is 0x5C", "C:\\\x83\x5C\x83\x74\x83\x67.exe", "\x83\x5C\x83\x74\x83\x67.exe",
         true},
        {"Shift-JIS name not split at its trail byte", "C:\\\x83\x5C\x83\x74\x83\x67.exe", "\x83\x74\x83\x67.exe",
         false},
        // C:\表\editor.exe: the folder's last byte is 0x5C, the separator follows.
        {"Shift-JIS folder ending in 0x5C", "C:\\\x95\x5C\\editor.exe", "editor.exe", true},
        {"Shift-JIS folder, name at its trail byte", "C:\\\x95\x5C", "", false},
        // A (0x41) as the second byte of ア (0x83 0x41) is not a letter to
        // fold: 0x83 0x61 is another character.
        {"trail byte that looks like a capital", "C:\\\x83\x41.exe", "\x83\x61.exe", false},
        {"Shift-JIS name, ASCII case ignored", "C:\\\x83\x41.EXE", "\x83\x41.exe", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameProgramName(c.entry, c.processName), c.same) << c.entry << " / " << c.processName;
    }
}

TEST_F(ProgramNameTest, SeparatorsFollowTheCodePageInForce) {
    // C:\cafƒ\editor.exe in code page 1252, where 0x83 is a character of its
    // own; in code page 932 it would take the backslash after it as its
    // second byte.
    const std::string entry = "C:\\caf\x83\\editor.exe";
    mbcs::useSingleByteCodePage();
    EXPECT_EQ(ProgramFileName(entry), "editor.exe");
    EXPECT_TRUE(SameProgramName(entry, "editor.exe"));
    mbcs::useCodePage932();
    EXPECT_EQ(ProgramFileName(entry), "caf\x83\\editor.exe");
    EXPECT_FALSE(SameProgramName(entry, "editor.exe"));
}

TEST_F(ProgramNameTest, FileNameIsWhatFollowsTheLastSeparator) {
    const struct {
        std::string path, name;
    } cases[] = {
        {"C:\\a\\b.exe", "b.exe"},
        {"C:/a/b.exe", "b.exe"},
        {"b.exe", "b.exe"},
        {"C:\\a\\", ""},
        {"", ""},
        {"\\\\host\\share\\b.exe", "b.exe"},
        {"C:\\\x83\x5C\x83\x74\x83\x67.exe", "\x83\x5C\x83\x74\x83\x67.exe"},
        // A lone lead byte at the end stands for itself, so a separator
        // before it still counts.
        {"C:\\a\\\x83", "\x83"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramFileName(c.path), c.name) << c.path;
}

}  // namespace
