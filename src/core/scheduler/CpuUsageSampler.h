#pragma once
// The processor usage of the NT family, worked out from two readings of the
// system's idle time and time of day: the share of the elapsed time that the
// processors spent idle is what was not used.

#include <cstdint>

// Where the sampler's figures come from. Times are counts of 100 ns.
class SystemTimes {
public:
    struct Reading {
        bool ok = false;
        std::uint32_t processors = 0;
        std::uint64_t systemTime = 0;  // the time of day
        std::uint64_t idleTime = 0;    // summed over all processors
    };

    virtual ~SystemTimes() = default;
    virtual Reading read() = 0;
};

class CpuUsageSampler {
public:
    // A null source stands for a system without the entry point the figures
    // come from; every sample then fails.
    explicit CpuUsageSampler(SystemTimes* source) : source_(source) {}

    // The usage in per cent since the previous sample: 0 for the first one,
    // -1 when it cannot be measured.
    int Sample();

    std::uint64_t previousIdleTime() const { return previousIdle_; }
    std::uint64_t previousSystemTime() const { return previousTime_; }

private:
    SystemTimes* source_;
    std::uint64_t previousIdle_ = 0;
    std::uint64_t previousTime_ = 0;
};
