// The Win32 services around a change, on the real system: the launch and the
// sound after a change, and the system's error texts.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/ports/Desktop.h"
#include "core/ports/Messages.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "core/imaging/Image.h"
#include "win32/platform/Win32Launcher.h"
#include "win32/platform/Win32Messages.h"
#include "win32/settings/RegistryProfileStore.h"

namespace {

// Messages are recorded instead of shown, so that no box waits for a click.
class RecordedMessages : public Win32Messages {
public:
    std::vector<std::string> shown;
    void show(const std::string& text) override { shown.push_back(text); }
};

// A change to a real picture through the real desktop, launcher and sound,
// in a working folder of its own (one per test: CTest runs them in parallel).
// The folder comes before the launcher, which closes a sound device it left
// open when it goes, so that nothing in the folder is held when it is
// removed.
struct AfterChange : testing::Test {
    TempFolder folder{"corvella-after-change"};
    RecordedMessages messages;
    Win32Launcher launcher;
    std::string work = folder.path();
    std::string picture = work + "picture.bmp";
    Ports ports;
    AppSettings settings;
    Session session;
    WallpaperChange change{settings, session, ports};

    void SetUp() override {
        imaging::Image im;
        im.Create(4, 4, 24);
        std::ofstream(picture, std::ios::binary) << im.EncodeBmp();
        ports = SystemPorts();
        ports.messages = &messages;
        ports.launcher = &launcher;
        ports.mainWindow = nullptr;
        settings.wallpaperFolder = work;
        settings.displayStyle = DisplayStyle::Centre;
        session.wallpapers = {picture};
        session.order = std::make_shared<OrderState>(session.wallpapers);
        session.order->setOrder(OrderKind::Ascending);
        session.order->index = 0;
    }
    std::string wallPaperValue() {
        RegistryProfileStore desktop(HKEY_CURRENT_USER, "Control Panel\\desktop");
        return desktop.GetString("WallPaper", "(none)");
    }
};

TEST_F(AfterChange, LaunchOfAMissingProgramIsShownAndOneThatStartsIsNot) {
    settings.runProgramAfterChange = true;
    settings.programAfterChange = "C:\\nowhere\\gone.exe";
    change.changeToCurrent(false);
    EXPECT_EQ(std::vector<std::string>{"ProgramNotStarted: C:\\nowhere\\gone.exe"}, messages.shown);
    EXPECT_EQ(work + "corvella.bmp", wallPaperValue());

    // The arguments travel as one value: quotes and an ampersand inside them
    // reach the program, not a command interpreter.
    messages.shown.clear();
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    settings.programAfterChange = std::string(system) + "\\hostname.exe";
    settings.programArguments = "\"a b\" & del x";
    change.changeToCurrent(false);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

TEST_F(AfterChange, SoundThatIsNotAWaveFileShowsTheMciErrorAndTheChangeStands) {
    const std::string notWave = work + "notes.wav";
    std::ofstream(notWave, std::ios::binary) << "these are words, not a sound";
    settings.playSoundAfterChange = true;
    settings.soundAfterChange = notWave;
    change.changeToCurrent(false);
    ASSERT_EQ(1u, messages.shown.size());
    wchar_t expected[128] = {};
    ASSERT_TRUE(mciGetErrorStringW(MCIERR_INVALID_FILE, expected, 128));
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, expected, -1, utf8, sizeof utf8, nullptr, nullptr);
    EXPECT_EQ(std::string(utf8), messages.shown[0]);
    EXPECT_EQ(work + "corvella.bmp", wallPaperValue());

    // A file that does not exist is reported too.
    messages.shown.clear();
    settings.soundAfterChange = work + "missing.wav";
    change.changeToCurrent(false);
    EXPECT_EQ(1u, messages.shown.size());
}

TEST(SystemErrorText, GivesTheSystemsTextForTheLastError) {
    Win32Messages messages;
    SetLastError(ERROR_FILE_NOT_FOUND);
    const std::string notFound = messages.lastErrorText();
    SetLastError(ERROR_ACCESS_DENIED);
    const std::string denied = messages.lastErrorText();
    EXPECT_FALSE(notFound.empty());
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(notFound, denied);
    // Success has a text of its own as well.
    SetLastError(0);
    EXPECT_FALSE(messages.lastErrorText().empty());
    // A code the system has no text for gives an empty one.
    EXPECT_EQ("", SystemErrorText(0x2000FFFF));
}

}  // namespace
