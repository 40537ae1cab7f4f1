// The interval count and the change conditions, driven by a hand-moved clock
// and probes whose answers each case sets.

#include <gtest/gtest.h>

#include "Fakes.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/scheduler/IntervalTimer.h"
#include "core/scheduler/MinuteWatch.h"

namespace {

// Members are initialised in declaration order, so the settings, session and ports exist before
// the change and the timer are built from them. Moving either of those two up the list would hand
// it objects that are not yet constructed.
struct SchedulerRig {
    FakeFileSystem fs;
    FakeDesktop desktop;
    FakeClock clock;
    FakeScreenSaver screenSaver;
    FakeProcesses processes;
    FakeCpuUsage cpu;
    Ports ports;
    AppSettings settings;
    Session session;
    WallpaperChange change{settings, session, ports};
    IntervalTimer timer{settings, session, ports, change};

    // The change and the timer already exist when this body runs; the fakes' addresses go into the
    // ports afterwards. The list gets two wallpapers because an empty one refuses a change before
    // any other test, which would hide what the timer cases look at.
    SchedulerRig() {
        ports.fileSystem = &fs;
        ports.desktop = &desktop;
        ports.clock = &clock;
        ports.screenSaver = &screenSaver;
        ports.processes = &processes;
        ports.cpuUsage = &cpu;
        session.wallpapers = {"a.jpg", "b.jpg"};
        settings.intervalChangeOn = true;
    }
};

// The flags with On switch a test on; the other inputs are what its probe answers. The last two
// fields record which probes were reached, so a case can fail on the order of the tests even when
// the verdict is right.
struct ConditionCase {
    const char* name;
    bool emptyList;
    int screenSaverOn;
    bool screenSaverRuns;
    int programsOn;
    std::vector<std::string> running;
    int cpuOn;
    int usage;
    int limit;
    bool expected;
    std::vector<std::string> expectedAsked;  // the excluded programs looked for
    int expectedCpuCalls;
};

// The order held here is empty list, screen saver, excluded programs, processor. With the second
// program running and the usage at 100 of 80, both programs are looked for, the second refuses,
// and the processor is sampled 0 times.
TEST(CheckConditions, TestsInOrderAndStopsAtTheFirstRefusal) {
    const std::vector<std::string> excluded = {"C:\\tools\\first.exe", "C:\\tools\\second.exe"};
    const std::vector<ConditionCase> cases = {
        {"empty list refuses with every test off", true, 0, false, 0, {}, 0, 0, 80, false, {}, 0},
        {"empty list refuses before any probe", true, 1, true, 1, {excluded[1]}, 1, 100, 80, false, {}, 0},
        {"screen saver running refuses before the programs", false, 1, true, 1, {excluded[1]}, 1, 100, 80,
         false, {}, 0},
        {"no screen saver passes on to the next test", false, 1, false, 1, {}, 1, 0, 80, true, excluded, 1},
        {"screen saver test off ignores a running saver", false, 0, true, 0, {}, 0, 0, 80, true, {}, 0},
        {"second excluded program running refuses before the processor", false, 0, false, 1, {excluded[1]}, 1,
         100, 80, false, excluded, 0},
        {"first excluded program running stops the walk", false, 0, false, 1, {excluded[0]}, 0, 0, 80, false,
         {excluded[0]}, 0},
        {"program test off ignores running programs", false, 0, false, 0, {excluded[0]}, 0, 0, 80, true, {}, 0},
        {"usage equal to the limit refuses", false, 0, false, 0, {}, 1, 80, 80, false, {}, 1},
        {"usage above the limit refuses", false, 0, false, 0, {}, 1, 80, 79, false, {}, 1},
        {"usage below the limit allows", false, 0, false, 0, {}, 1, 79, 80, true, {}, 1},
        {"processor test off does not sample", false, 0, false, 0, {}, 0, 100, 80, true, {}, 0},
        {"a failed measurement never refuses", false, 0, false, 0, {}, 1, -1, 1, true, {}, 1},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, because the fakes collect the programs asked about and the
        // samples taken; a shared one would carry the counts of one case into the next.
        SchedulerRig rig;
        if (c.emptyList) rig.session.wallpapers.clear();
        rig.settings.excludedPrograms = excluded;
        rig.settings.holdWhileScreenSaver = c.screenSaverOn;
        rig.screenSaver.isRunning = c.screenSaverRuns;
        rig.settings.holdWhileExcludedRuns = c.programsOn;
        rig.processes.runningEntries = c.running;
        rig.settings.holdWhileCpuBusy = c.cpuOn;
        rig.cpu.usage = c.usage;
        rig.settings.cpuLimitPercent = c.limit;
        EXPECT_EQ(ChangeConditionsHold(rig.settings, rig.session, rig.ports), c.expected);
        // The whole list is compared, in order: with the first program running, only that one may
        // have been asked about.
        EXPECT_EQ(rig.processes.asked, c.expectedAsked);
        EXPECT_EQ(rig.cpu.calls, c.expectedCpuCalls);
    }
}

// With the three tests switched on, one excluded program named and the limit at 1, the settings
// alone turn nothing off; the change goes ahead because a null probe counts as no reason to
// refuse.
TEST(CheckConditions, MissingProbesLetTheChangeGoAhead) {
    SchedulerRig rig;
    rig.ports.screenSaver = nullptr;
    rig.ports.processes = nullptr;
    rig.ports.cpuUsage = nullptr;
    rig.settings.holdWhileScreenSaver = true;
    rig.settings.holdWhileExcludedRuns = true;
    rig.settings.excludedPrograms = {"x.exe"};
    rig.settings.holdWhileCpuBusy = true;
    rig.settings.cpuLimitPercent = 1;
    EXPECT_TRUE(ChangeConditionsHold(rig.settings, rig.session, rig.ports));
}

// One tick of the timer: what changed before it, and what it should give.
struct TickStep {
    std::uint32_t at;   // clock value of this tick
    int paused;
    int enabled;
    bool slideShow;
    bool saverRuns;     // with the screen saver test on, refuses the change
    bool expectDue;
    int expectElapsed;
};

// Plays the ticks on one timer, so each row starts from the count the row before left. The screen
// saver test stays on throughout, which leaves saverRuns to decide whether a due change is
// refused. The elapsed time is read after due(), so a row expects what remains once that tick is
// handled: 0 where the change was due.
void runSteps(SchedulerRig& rig, const std::vector<TickStep>& steps) {
    rig.settings.holdWhileScreenSaver = true;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TickStep& s = steps[i];
        SCOPED_TRACE("tick " + std::to_string(i));
        rig.clock.now = s.at;
        rig.session.paused = s.paused != 0;
        rig.settings.intervalChangeOn = s.enabled;
        rig.session.slideshowRunning = s.slideShow;
        rig.screenSaver.isRunning = s.saverRuns;
        EXPECT_EQ(rig.timer.due(), s.expectDue);
        EXPECT_EQ(rig.timer.elapsedMs(), s.expectElapsed);
    }
}

// The state at a tick decides whether the step ending there counts, and a frozen tick still moves
// the starting point of the next step. So the tick after the hour adds 1000, not 3601000, and the
// one at resume + 180000 adds 178000 to 421000, giving 599000. The last 1000 reaches the 600000 of
// the interval.
TEST(IntervalTimer, PausedAndDisabledTimeIsNotCounted) {
    SchedulerRig rig;
    rig.settings.intervalMs = 600000;
    const std::uint32_t resume = 420000 + 3600000;
    runSteps(rig, {
                      {0, 0, 1, false, false, false, 0},                     // first tick only starts the clock
                      {420000, 0, 1, false, false, false, 420000},           // seven minutes counted
                      {resume, 1, 1, false, false, false, 420000},           // an hour paused: frozen
                      {resume + 1000, 0, 1, false, false, false, 421000},    // running again
                      {resume + 2000, 0, 0, false, false, false, 421000},    // interval change off: frozen
                      {resume + 180000, 0, 1, false, false, false, 599000},
                      {resume + 181000, 0, 1, false, false, true, 0},        // three minutes of counted time
                  });
}

// The refusal at 10000 uses up the interval. Although the screen saver has ended by 11000, nothing
// is due until the count has grown from 0 to 10000 again, at 20000.
TEST(IntervalTimer, RefusedChangeIsTriedAgainAFullIntervalLater) {
    SchedulerRig rig;
    rig.settings.intervalMs = 10000;
    runSteps(rig, {
                      {0, 0, 1, false, false, false, 0},
                      {10000, 0, 1, false, true, false, 0},   // due, but the screen saver refuses; count reset
                      {11000, 0, 1, false, false, false, 1000},
                      {19000, 0, 1, false, false, false, 9000},
                      {20000, 0, 1, false, false, true, 0},
                  });
}

// One count serves both intervals; the mode only selects which of them it is compared with. At
// 4000 the count exceeds 3000, at 7000 it equals 3000 and that is enough, and at 9000 the
// remaining 2000 is measured against 600000.
TEST(IntervalTimer, SlideshowUsesItsOwnIntervalOnTheSameCount) {
    SchedulerRig rig;
    rig.settings.intervalMs = 600000;
    rig.settings.slideshowIntervalMs = 3000;
    runSteps(rig, {
                      {0, 0, 1, false, false, false, 0},
                      {2000, 0, 1, false, false, false, 2000},
                      {4000, 0, 1, true, false, true, 0},        // the mode starts on a count already past 3000
                      {7000, 0, 1, true, false, true, 0},
                      {9000, 0, 1, false, false, false, 2000},   // mode ended: the long interval applies again
                  });
}

// The first clock value is 2^32 - 1000. In unsigned 32-bit arithmetic 1000 minus that value is
// 2000, the time that really passed; a wider or signed difference would come out hugely negative.
TEST(IntervalTimer, WrapOfTheMillisecondClockCountsTheTrueStep) {
    SchedulerRig rig;
    rig.settings.intervalMs = 600000;
    runSteps(rig, {
                      {0xFFFFFC18u, 0, 1, false, false, false, 0},  // 1000 ms before the wrap
                      {1000, 0, 1, false, false, false, 2000},
                  });
}

// A count of 0 already reaches an interval of 0, so no time has to pass between two ticks. The
// first tick is still not due, as it only sets the starting point.
TEST(IntervalTimer, ZeroIntervalIsDueAtEveryTick) {
    SchedulerRig rig;
    rig.settings.intervalMs = 0;
    runSteps(rig, {
                      {500, 0, 1, false, false, false, 0},
                      {500, 0, 1, false, false, true, 0},  // a posted timer message at the same millisecond
                  });
}

}  // namespace

namespace {

// One test of the timed changes: the state before it, the minute, and whether
// the entries are tried.
struct MinuteStep {
    int clockChange;
    int paused;
    int minute;
    bool expectPassed;
};

// One watch takes all the steps of a case, since the answer depends on the minute it noted in an
// earlier step.
void runMinutes(const std::vector<MinuteStep>& steps) {
    MinuteWatch watch;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("test " + std::to_string(i));
        EXPECT_EQ(watch.Passed(steps[i].clockChange != 0, steps[i].paused != 0, steps[i].minute),
                  steps[i].expectPassed);
    }
}

// A minute passes when it differs from the one noted, and is then noted itself. The first test has
// nothing to compare with, so 30 is noted without passing; 31 passes once and is equal to the
// noted minute on the next tick.
TEST(MinuteWatch, NothingOnTheFirstTestThenOncePerMinuteNumber) {
    runMinutes({
        {1, 0, 30, false},  // the minute the program started in
        {1, 0, 30, false},  // the same minute, a tick later
        {1, 0, 31, true},
        {1, 0, 31, false},
        {1, 0, 32, true},
    });
}

// The watch is given the minute without its hour, so it cannot tell 11 from the 11 of an hour
// later. Since 12 and 59 fall in the pause, 11 is still the noted minute when the pause ends.
TEST(MinuteWatch, SameMinuteNumberAfterAPauseIsSkippedEvenAnHourLater) {
    runMinutes({
        {1, 0, 10, false},
        {1, 0, 11, true},
        {1, 1, 12, false},  // paused: the minute is not noted
        {1, 1, 59, false},
        {1, 0, 11, false},  // an hour later, the same number as the last noted
        {1, 0, 12, true},
    });
}

// The 7 seen while switched off leaves 6 as the noted minute, so the same 7 passes once timed
// changes are on again. Had it been noted, the last step would be refused.
TEST(MinuteWatch, SwitchedOffTimedChangesNoteNoMinute) {
    runMinutes({
        {0, 0, 5, false},
        {1, 0, 6, false},  // the first test with timed changes on only notes the minute
        {0, 0, 7, false},
        {1, 0, 7, true},
    });
}

// An hour of -1 matches at each hour, as 0:30 and 17:30 show, but a minute of -1 equals no minute
// of the clock, so an entry with both at -1 does not match.
TEST(TimedChangeMatch, EveryHourOrOneHourOfTheDay) {
    struct Case {
        TimedChange entry;
        int hour, minute;
        bool expected;
    };
    const std::vector<Case> cases = {
        {{-1, 30, 1, ""}, 0, 30, true},  {{-1, 30, 1, ""}, 17, 30, true}, {{-1, 30, 1, ""}, 17, 31, false},
        {{7, 0, 0, "a.jpg"}, 7, 0, true}, {{7, 0, 0, "a.jpg"}, 8, 0, false}, {{7, 0, 0, "a.jpg"}, 7, 1, false},
        {{-1, -1, 0, ""}, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry.hour) + ":" + std::to_string(c.entry.minute) + " at " +
                     std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(c.entry.Matches(c.hour, c.minute), c.expected);
    }
}

}  // namespace
