// The screen-saver probe. Another process sets the flag the system keeps, as
// a screen saver would, and the probe reads it. Wine answers each process
// the flag as it was at that process's first question, so the probe is asked
// in a fresh helper process each time rather than in the test itself.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

const DWORD kNotStarted = static_cast<DWORD>(-1);
const DWORD kAnsweredRunning = 11;
const DWORD kAnsweredNotRunning = 10;

// Runs the helper with one argument to its end; its exit code.
DWORD RunSaverHelper(const std::string& argument) {
    ChildProcess child;
    if (!child.start(BesideTestProgram("corvella_saver_switch.exe"), argument)) return kNotStarted;
    return child.wait();
}

DWORD SetScreenSaverRunning(bool running) { return RunSaverHelper(running ? "1" : "0"); }
DWORD AskProbe() { return RunSaverHelper("ask"); }
DWORD AskConditions() { return RunSaverHelper("conditions"); }

// Leaves the flag cleared however the test ends, for whatever runs after it.
struct ClearScreenSaverAtEnd {
    ~ClearScreenSaverAtEnd() { SetScreenSaverRunning(false); }
};

TEST(Win32ScreenSaver, ReportsTheFlagAnotherProcessSets) {
    ClearScreenSaverAtEnd clear;

    ASSERT_EQ(SetScreenSaverRunning(true), 0u);
    EXPECT_EQ(AskProbe(), kAnsweredRunning);

    ASSERT_EQ(SetScreenSaverRunning(false), 0u);
    EXPECT_EQ(AskProbe(), kAnsweredNotRunning);

    ASSERT_EQ(SetScreenSaverRunning(true), 0u);
    EXPECT_EQ(AskProbe(), kAnsweredRunning);
}

TEST(Win32ScreenSaver, RunningScreenSaverHoldsTheChangeBack) {
    ClearScreenSaverAtEnd clear;
    ASSERT_EQ(SetScreenSaverRunning(true), 0u);
    EXPECT_EQ(AskConditions(), 21u);
    ASSERT_EQ(SetScreenSaverRunning(false), 0u);
    EXPECT_EQ(AskConditions(), 20u);
}

}  // namespace
