// The processor probe under Wine: ntdll's figures with the layout of the
// build's pointer size, and the 95 family's route, whose registry root Wine
// does not have.

#include <windows.h>

#include <gtest/gtest.h>

#include "win32/platform/NtSystemTimes.h"
#include "win32/platform/Win32CpuUsage.h"

namespace {

TEST(NtSystemTimes, ReadsTheSystemsFiguresWithTheBuildsLayout) {
    SystemTimes* source = NtSystemTimesSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(NtSystemTimesSource(), source) << "one source for the whole program";
    const SystemTimes::Reading r = source->read();
    ASSERT_TRUE(r.ok);
    // A count read from the wrong place of the basic information would not
    // agree with what the system reports elsewhere.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(r.processors, info.dwNumberOfProcessors);
    // The time of day is the one GetSystemTimeAsFileTime reports, give or
    // take the moments between the two calls: compared to the minute.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long fileTime = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long minute = 600000000ULL;
    EXPECT_LE(r.systemTime, fileTime + minute);
    EXPECT_GE(r.systemTime + minute, fileTime);
}

TEST(NtSystemTimes, SamplerMeasuresFromTheSystemsFigures) {
    SystemTimes* source = NtSystemTimesSource();
    ASSERT_NE(source, nullptr);
    CpuUsageSampler sampler(source);
    ASSERT_EQ(sampler.Sample(), 0);
    // The time of day has to move on before a second sample can measure.
    const unsigned long long first = sampler.previousSystemTime();
    while (source->read().systemTime <= first) Sleep(10);
    const int usage = sampler.Sample();
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}

// Answers with fixed figures, half of one processor idle after the first.
class HalfIdle : public SystemTimes {
public:
    Reading read() override {
        Reading r;
        r.ok = true;
        r.processors = 1;
        r.systemTime = 1000 + 1000 * calls_;
        r.idleTime = 500 + 500 * calls_;
        ++calls_;
        return r;
    }

private:
    int calls_ = 0;
};

TEST(Win32CpuUsage, NtFamilyMeasuresWithTheSampler) {
    HalfIdle times;
    Win32CpuUsage usage(VER_PLATFORM_WIN32_NT, &times);
    EXPECT_EQ(usage.percent(), 0);
    EXPECT_EQ(usage.percent(), 50);

    Win32CpuUsage withoutEntryPoint(VER_PLATFORM_WIN32_NT, nullptr);
    EXPECT_EQ(withoutEntryPoint.percent(), -1);
}

TEST(Win32CpuUsage, NinetyFiveFamilyWithoutItsStatisticsCannotMeasure) {
    // Wine has no HKEY_DYN_DATA; the figures never come from the sampler.
    HalfIdle times;
    Win32CpuUsage usage(VER_PLATFORM_WIN32_WINDOWS, &times);
    EXPECT_EQ(usage.percent(), kCpuUsageUnreadable);
    EXPECT_EQ(usage.percent(), kCpuUsageUnreadable);
    EXPECT_EQ(ReadCpuUsage9x(VER_PLATFORM_WIN32_WINDOWS), -1);
}

TEST(Win32CpuUsage, NinetyFiveRouteOnTheNtFamilyAnswersMinusTwo) {
    // Wine reports the NT family.
    EXPECT_EQ(ReadCpuUsage9x(), -2);
    EXPECT_EQ(ReadCpuUsage9x(VER_PLATFORM_WIN32_NT), -2);
}

TEST(Win32CpuUsage, SystemProbeStartsAtZero) {
    Win32CpuUsage usage;
    EXPECT_EQ(usage.percent(), 0);
}

}  // namespace
