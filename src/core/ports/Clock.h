#pragma once
// The millisecond tick and the local wall-clock time.

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;

    // A millisecond count that wraps at 2^32; only differences are meaningful.
    virtual std::uint32_t tickMs() = 0;

    struct LocalTime {
        int hour = 0, minute = 0;
    };
    virtual LocalTime localTime() = 0;
};
