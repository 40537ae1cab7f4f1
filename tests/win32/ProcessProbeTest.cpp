// The process probe against processes the test starts itself, asked the way
// the change conditions ask it: with the full path the settings page stores.
// CMake runs this program twice, in an English and in a Japanese locale, and
// tells it through CORVELLA_EXPECTED_CODE_PAGE which ANSI code page Wine is to
// give it there.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "core/ports/SystemPorts.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "win32/platform/Win32Processes.h"
#include "win32/platform/Win32Text.h"

namespace {

const char kWaiter[] = "corvella_probe_waiter.exe";

// A program started and known to run: a copy of the waiter, which has set
// the event it was given.
class RunningWaiter {
public:
    explicit RunningWaiter(const std::string& program = BesideTestProgram(kWaiter)) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        started_ = CreateEventA(&inherit, TRUE, FALSE, nullptr);
        if (!started_) return;
        const std::string arguments = std::to_string(GetCurrentProcessId()) + " " +
                                      std::to_string(reinterpret_cast<std::uintptr_t>(started_));
        if (!child_.start(program, arguments)) return;
        // The waiter either signals or ends; neither needs a time limit.
        HANDLE either[2] = {started_, child_.handle()};
        ready_ = WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    ~RunningWaiter() {
        child_.end();
        if (started_) CloseHandle(started_);
    }

    bool ready() const { return ready_; }
    void end() { child_.end(); }

private:
    HANDLE started_ = nullptr;
    ChildProcess child_;
    bool ready_ = false;
};

// The path with its separators turned into '/'. In UTF-8 no byte of another
// character is a backslash.
std::string WithForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The program adopts the system's code page at start-up, and so does every
// test here, since the probe splits entries with the lead-byte table.
class ProcessProbe : public ::testing::Test {
protected:
    void SetUp() override { UseSystemCodePage(); }
};

TEST_F(ProcessProbe, RunsInTheCodePageItWasStartedFor) {
    const char* expected = std::getenv("CORVELLA_EXPECTED_CODE_PAGE");
    if (!expected) GTEST_SKIP() << "started without a code page to expect";
    EXPECT_EQ(GetACP(), std::strtoul(expected, nullptr, 10)) << "LANG did not reach Wine as it should";
}

TEST_F(ProcessProbe, FindsARunningProgramByItsEntryAndLosesItWhenItEnds) {
    const std::string path = BesideTestProgram(kWaiter);
    RunningWaiter waiter(path);
    ASSERT_TRUE(waiter.ready()) << path;

    Win32Processes processes;
    const struct {
        std::string entry;
        bool running;
    } cases[] = {
        {path, true},
        {WithForwardSlashes(path), true},
        {kWaiter, true},
        {"C:\\elsewhere\\CORVELLA_Probe_Waiter.EXE", true},
        // The file name is compared whole, not as a prefix or part of it.
        {"corvella_probe_waiter", false},
        {"corvella_probe_waiter.exe.old", false},
        {"C:\\elsewhere\\probe_waiter.exe", false},
        {"C:\\nowhere\\corvella_not_running.exe", false},
        {path.substr(0, path.size() - sizeof kWaiter + 1), false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(processes.isRunning(c.entry), c.running) << c.entry;

    waiter.end();
    EXPECT_FALSE(processes.isRunning(path));
    EXPECT_FALSE(processes.isRunning(kWaiter));
}

TEST_F(ProcessProbe, RunningExcludedProgramHoldsTheChangeBack) {
    const std::string path = BesideTestProgram(kWaiter);
    Win32Processes processes;
    Ports ports;
    ports.processes = &processes;
    AppSettings settings;
    Session session;
    session.wallpapers = {"C:\\pictures\\a.bmp"};
    settings.holdWhileExcludedRuns = true;
    settings.excludedPrograms = {"C:\\nowhere\\corvella_not_running.exe", path};
    {
        RunningWaiter waiter(path);
        ASSERT_TRUE(waiter.ready());
        EXPECT_FALSE(ChangeConditionsHold(settings, session, ports));
    }
    EXPECT_TRUE(ChangeConditionsHold(settings, session, ports));
}

TEST_F(ProcessProbe, FindsTheTestProgramItself) {
    // The test program always runs while it asks; this needs no helper.
    EXPECT_TRUE(Win32Processes().isRunning(BesideTestProgram("process_probe_tests.exe")));
}

// A copy of the waiter under a folder and a name of the test's choosing, in
// the test's own temporary folder, which removes it.
class WaiterCopy {
public:
    WaiterCopy(const TempFolder& scratch, const std::wstring& folderName, const std::wstring& fileName) {
        folder_ = scratch.widePath() + folderName;
        path_ = folder_ + L"\\" + fileName;
        // Several copies may share a folder.
        if (!CreateDirectoryW(folder_.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return;
        made_ = CopyFileW(WideFromUtf8(BesideTestProgram(kWaiter)).c_str(), path_.c_str(), TRUE) != FALSE;
    }

    bool made() const { return made_; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring folder_, path_;
    bool made_ = false;
};

TEST_F(ProcessProbe, FindsAProgramNamedInAnyScript) {
    // Entries are UTF-8, whatever the system's code page. The names are ones
    // a code page would get wrong: in 932 the second bytes of 表 and ソ are
    // 0x5C, so that split by those bytes the entry would name フト.exe, which
    // runs beside it as a decoy; ƒ is 0x83 in 1252, a lead byte in 932; and
    // no ANSI code page spells the Thai letter or the emoji at all.
    const struct {
        std::wstring folder, name, decoy;
    } spellings[] = {
        {L"\u8868", L"\u30BD\u30D5\u30C8.exe", L"\u30D5\u30C8.exe"},
        {L"caf\u0192", L"caf\u00E9.exe", L""},
        {L"\u0E01", L"\U0001F600\u0E02.exe", L"\u0E02.exe"},
    };
    // Made before the waiters, so that they have ended when it is removed.
    const TempFolder scratch("corvella-probe");
    for (const auto& s : spellings) {
        WaiterCopy copy(scratch, s.folder, s.name);
        ASSERT_TRUE(copy.made()) << Utf8FromWide(copy.path());
        const std::string entry = Utf8FromWide(copy.path());
        SCOPED_TRACE(entry);

        Win32Processes processes;
        EXPECT_FALSE(processes.isRunning(entry)) << "found before it runs";
        if (!s.decoy.empty()) {
            WaiterCopy decoyCopy(scratch, s.folder, s.decoy);
            ASSERT_TRUE(decoyCopy.made()) << Utf8FromWide(decoyCopy.path());
            const std::string decoyEntry = Utf8FromWide(decoyCopy.path());
            RunningWaiter decoy(decoyEntry);
            ASSERT_TRUE(decoy.ready()) << decoyEntry;
            EXPECT_TRUE(processes.isRunning(decoyEntry)) << decoyEntry;
            EXPECT_FALSE(processes.isRunning(entry)) << "the decoy is taken for " << entry;
        }
        RunningWaiter waiter(entry);
        ASSERT_TRUE(waiter.ready()) << entry;
        EXPECT_TRUE(processes.isRunning(entry)) << entry;
        EXPECT_TRUE(processes.isRunning(WithForwardSlashes(entry))) << entry;
        EXPECT_FALSE(processes.isRunning(kWaiter)) << "the copy runs under its own name only";
        waiter.end();
        EXPECT_FALSE(processes.isRunning(entry)) << entry;
    }
}

}  // namespace
