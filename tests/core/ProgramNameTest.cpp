// How an excluded-program entry is matched with the name under which the
// system lists a running program.

#include <gtest/gtest.h>

#include <string>

#include "core/ports/SystemPorts.h"
#include "core/scheduler/ProgramName.h"
#include "core/text/StoredText.h"
#include "core/text/Utf8Text.h"

namespace {

struct NameCase {
    const char* what;
    std::string entry;
    std::string processName;
    bool same;
};

// The comparison of names is shared by the whole program; a test that lets
// the platform install its own puts the default back.
class ProgramNameTest : public ::testing::Test {
protected:
    void TearDown() override {
        utf8_text::SetCaseBlindEqual(nullptr);
        stored_text::SetLegacyDecoder(decoderBefore_);
    }

private:
    stored_text::LegacyDecoder decoderBefore_ = stored_text::InstalledLegacyDecoder();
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
        {"Japanese name", "C:\\ツール\\ソフト.exe", "ソフト.exe", true},
        {"Japanese name not a part of another", "C:\\ツール\\ソフト.exe", "フト.exe", false},
        {"Japanese folder", "C:\\表\\editor.exe", "editor.exe", true},
        {"Japanese folder, no name", "C:\\表\\", "", false},
        {"name beyond ASCII, ASCII case ignored", "C:\\Tools\\Äpfel😀.EXE", "Äpfel😀.exe", true},
        // Names are compared as they are spelt: é as one character (U+00E9)
        // is not e with a combining accent (U+0065 U+0301).
        {"no normalisation", "C:\\caf\xC3\xA9.exe", "cafe\xCC\x81.exe", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameProgramName(c.entry, c.processName), c.same) << c.entry << " / " << c.processName;
    }
}

TEST_F(ProgramNameTest, LettersBeyondAsciiFoldAsThePlatformFoldsThem) {
    // Windows compares file names with every letter folded, and the program
    // installs that comparison at start-up; natively only ASCII letters fold.
#ifdef _WIN32
    const bool beyondAsciiFolds = true;
#else
    const bool beyondAsciiFolds = false;
#endif
    const NameCase cases[] = {
        {"ASCII", "C:\\Windows\\NOTEPAD.EXE", "notepad.exe", true},
        {"Latin capitals", "C:\\Spiele\\ÄPFEL.EXE", "äpfel.exe", beyondAsciiFolds},
        {"Greek and Cyrillic", "D:\\ΣΟΦΤ\\ПРОГА.EXE", "прога.exe", beyondAsciiFolds},
        {"Japanese, no case", "C:\\表\\ソフト.EXE", "ソフト.exe", true},
        {"other letters", "C:\\ÄPFEL.EXE", "öpfel.exe", false},
        {"no normalisation", "C:\\CAF\xC3\x89.EXE", "cafe\xCC\x81.exe", false},
    };
    UseSystemCodePage();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SameProgramName(c.entry, c.processName), c.same) << c.entry << " / " << c.processName;
    }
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
        {"C:\\ソフト.exe", "ソフト.exe"},
        {"/写真/旅行😀", "旅行😀"},
        // A byte that begins no character stands for itself, so a separator
        // before it still counts.
        {"C:\\a\\\x83", "\x83"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramFileName(c.path), c.name) << c.path;
}

}  // namespace
