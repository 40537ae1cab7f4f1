// The processor usage worked out from readings a test hands the sampler one
// after the other.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "core/scheduler/CpuUsageSampler.h"

namespace {

// Answers with the readings queued by the test, in order.
class QueuedTimes : public SystemTimes {
public:
    std::deque<Reading> readings;
    int calls = 0;

    void push(std::uint32_t processors, std::uint64_t systemTime, std::uint64_t idleTime) {
        Reading r;
        r.ok = true;
        r.processors = processors;
        r.systemTime = systemTime;
        r.idleTime = idleTime;
        readings.push_back(r);
    }
    void pushFailure() { readings.push_back(Reading{}); }

    Reading read() override {
        ++calls;
        if (readings.empty()) {
            ADD_FAILURE() << "the sampler read more often than the test expected";
            return Reading{};
        }
        Reading r = readings.front();
        readings.pop_front();
        return r;
    }
};

// A time of day of the kind the system reports: 100 ns counts since 1601,
// far beyond the 2^53 a double holds exactly.
const std::uint64_t kNoon = 133500000000000000ULL;
const std::uint64_t kSecond = 10000000ULL;

TEST(CpuUsageSampler, WithoutSourceNothingCanBeMeasured) {
    CpuUsageSampler sampler(nullptr);
    EXPECT_EQ(sampler.Sample(), -1);
    EXPECT_EQ(sampler.Sample(), -1);
}

TEST(CpuUsageSampler, FirstSampleIsZeroAndKeepsItsReadings) {
    QueuedTimes times;
    times.push(4, kNoon, 5 * kSecond);
    CpuUsageSampler sampler(&times);
    EXPECT_EQ(sampler.Sample(), 0);
    EXPECT_EQ(sampler.previousSystemTime(), kNoon);
    EXPECT_EQ(sampler.previousIdleTime(), 5 * kSecond);
}

struct UsageCase {
    const char* name;
    std::uint32_t processors;
    std::uint64_t elapsed;
    std::uint64_t idle;
    int expected;
};

TEST(CpuUsageSampler, SecondSampleFollowsTheFormula) {
    const UsageCase cases[] = {
        // idle / elapsed * 100 / processors is what was not used.
        {"half of one processor idle", 1, 10 * kSecond, 5 * kSecond, 50},
        {"a quarter of two processors idle", 2, 10 * kSecond, 5 * kSecond, 75},
        {"all four processors idle", 4, kSecond, 4 * kSecond, 0},
        {"no idle time at all", 8, kSecond, 0, 100},
        // 100 - 24.6 = 75.4 rounds down, 100 - 24.4 = 75.6 rounds up.
        {"rounds a fraction below one half down", 1, 1000, 246, 75},
        {"rounds a fraction above one half up", 1, 1000, 244, 76},
        // 1/8 is exact in binary: 100 - 12.5 + 0.5 lands on 88 itself.
        {"one half rounds up", 1, 8, 1, 88},
        // Idle slightly ahead of the elapsed time, as two successive reads
        // can give, is no use rather than a negative figure.
        {"idle a little over the elapsed time", 1, 1000, 1020, 0},
        // A single tick between two readings near 2^57 must not vanish in
        // double rounding of the raw counts.
        {"a single tick elapsed", 1, 1, 0, 100},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        QueuedTimes times;
        const std::uint64_t idleBase = 77 * kSecond;
        times.push(c.processors, kNoon, idleBase);
        times.push(c.processors, kNoon + c.elapsed, idleBase + c.idle);
        CpuUsageSampler sampler(&times);
        ASSERT_EQ(sampler.Sample(), 0);
        EXPECT_EQ(sampler.Sample(), c.expected);
        EXPECT_EQ(sampler.previousSystemTime(), kNoon + c.elapsed);
        EXPECT_EQ(sampler.previousIdleTime(), idleBase + c.idle);
    }
}

TEST(CpuUsageSampler, EachSampleMeasuresFromThePreviousOne) {
    QueuedTimes times;
    times.push(1, kNoon, kSecond);
    times.push(1, kNoon + 10 * kSecond, kSecond + 9 * kSecond);   // 10 % used
    times.push(1, kNoon + 20 * kSecond, kSecond + 10 * kSecond);  // 90 % used
    CpuUsageSampler sampler(&times);
    EXPECT_EQ(sampler.Sample(), 0);
    EXPECT_EQ(sampler.Sample(), 10);
    EXPECT_EQ(sampler.Sample(), 90);
}

TEST(CpuUsageSampler, FailedReadingKeepsThePreviousValues) {
    QueuedTimes times;
    times.push(2, kNoon, 3 * kSecond);
    times.pushFailure();
    times.push(0, kNoon + kSecond, 4 * kSecond);  // no processors: a reading gone wrong
    times.push(2, kNoon + 10 * kSecond, 3 * kSecond + 10 * kSecond);
    CpuUsageSampler sampler(&times);
    EXPECT_EQ(sampler.Sample(), 0);
    EXPECT_EQ(sampler.Sample(), -1);
    EXPECT_EQ(sampler.previousSystemTime(), kNoon);
    EXPECT_EQ(sampler.previousIdleTime(), 3 * kSecond);
    EXPECT_EQ(sampler.Sample(), -1);
    EXPECT_EQ(sampler.previousSystemTime(), kNoon);
    EXPECT_EQ(sampler.previousIdleTime(), 3 * kSecond);
    // Measured from the first reading: 10 s idle of 2 x 10 s.
    EXPECT_EQ(sampler.Sample(), 50);
}

TEST(CpuUsageSampler, FailedFirstReadingLeavesTheNextOneFirst) {
    QueuedTimes times;
    times.pushFailure();
    times.push(1, kNoon, kSecond);
    CpuUsageSampler sampler(&times);
    EXPECT_EQ(sampler.Sample(), -1);
    EXPECT_EQ(sampler.Sample(), 0);
    EXPECT_EQ(sampler.previousSystemTime(), kNoon);
}

TEST(CpuUsageSampler, ClockThatDoesNotAdvanceCannotMeasureButMovesTheBase) {
    struct Case {
        const char* name;
        std::uint64_t secondTime;
        std::uint64_t secondIdle;
    };
    const Case cases[] = {
        {"clock stood still", kNoon, 2 * kSecond},
        {"clock set back", kNoon - 60 * kSecond, 2 * kSecond},
        {"idle time shrank", kNoon + kSecond, kSecond / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueuedTimes times;
        times.push(1, kNoon, kSecond);
        times.push(1, c.secondTime, c.secondIdle);
        times.push(1, c.secondTime + 4 * kSecond, c.secondIdle + kSecond);  // 75 % used
        CpuUsageSampler sampler(&times);
        EXPECT_EQ(sampler.Sample(), 0);
        EXPECT_EQ(sampler.Sample(), -1);
        EXPECT_EQ(sampler.previousSystemTime(), c.secondTime);
        EXPECT_EQ(sampler.Sample(), 75);
    }
}

}  // namespace
