// The process probe against processes the test starts itself. Wine's
// Toolhelp lists the processes of its own server by their bare file names,
// so the helper is looked for by that name.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChildProcess.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "win32/platform/Win32Processes.h"

namespace {

const char kWaiter[] = "corvella_probe_waiter.exe";

DWORD Windows95Family() { return VER_PLATFORM_WIN32_WINDOWS; }

// The waiter, started and known to run: it has set the event it was given.
class RunningWaiter {
public:
    RunningWaiter() {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        started_ = CreateEventA(&inherit, TRUE, FALSE, nullptr);
        if (!started_) return;
        const std::string arguments = std::to_string(GetCurrentProcessId()) + " " +
                                      std::to_string(reinterpret_cast<std::uintptr_t>(started_));
        if (!child_.start(BesideTestProgram(kWaiter), arguments)) return;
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

TEST(ProcessSnapshot, FindsARunningHelperByItsNameAndLosesItWhenItEnds) {
    RunningWaiter waiter;
    ASSERT_TRUE(waiter.ready()) << BesideTestProgram(kWaiter);

    Win32Processes processes(Windows95Family);
    EXPECT_TRUE(processes.isRunning(kWaiter));
    EXPECT_TRUE(processes.isRunning("CORVELLA_Probe_Waiter.EXE")) << "case must not matter";
    EXPECT_TRUE(IsProgramRunning(kWaiter, VER_PLATFORM_WIN32_WINDOWS));
    // The entry is compared whole, not as a prefix or part of the name.
    EXPECT_FALSE(processes.isRunning("corvella_probe_waiter"));
    EXPECT_FALSE(processes.isRunning("corvella_probe_waiter.exe.old"));
    EXPECT_FALSE(processes.isRunning("corvella_not_running.exe"));
    EXPECT_FALSE(processes.isRunning(""));

    waiter.end();
    EXPECT_FALSE(processes.isRunning(kWaiter));
}

TEST(ProcessSnapshot, RunningExcludedProgramHoldsTheChangeBack) {
    Win32Processes processes(Windows95Family);
    Ports ports;
    ports.processes = &processes;
    AppSettings settings;
    Session session;
    session.wallpapers = {"C:\\pictures\\a.bmp"};
    settings.holdWhileExcludedRuns = 1;
    settings.excludedPrograms = {"corvella_not_running.exe", kWaiter};
    {
        RunningWaiter waiter;
        ASSERT_TRUE(waiter.ready());
        EXPECT_FALSE(ChangeConditionsHold(settings, session, ports));
    }
    EXPECT_TRUE(ChangeConditionsHold(settings, session, ports));
}

TEST(ProcessSnapshot, FindsTheTestProgramItself) {
    // The test program always runs while it asks; this needs no helper.
    const std::string self = BesideTestProgram("probe_tests.exe");
    const std::string name = self.substr(self.find_last_of("\\/") + 1);
    EXPECT_TRUE(IsRunningInProcessSnapshot(name)) << name;
}

TEST(ProcessProbe, UnknownFamilyNeverFindsAnything) {
    RunningWaiter waiter;
    ASSERT_TRUE(waiter.ready());
    for (DWORD platformId : {DWORD{0}, DWORD{3}, DWORD{0xFFFFFFFF}}) {
        SCOPED_TRACE(platformId);
        EXPECT_FALSE(IsProgramRunning(kWaiter, platformId));
    }
}

TEST(ProcessProbe, NtFamilyDoesNotFindAProgramThatDoesNotRun) {
    EXPECT_FALSE(IsProgramRunning("C:\\nowhere\\corvella_not_running.exe", VER_PLATFORM_WIN32_NT));
}

}  // namespace
