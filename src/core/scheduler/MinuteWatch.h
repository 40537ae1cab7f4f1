#pragma once
// The minute test that comes before the timed changes are tried: each minute
// number is acted on once, and nothing fires for the minute the program was
// started in.

class MinuteWatch {
public:
    // Whether the timed changes are to be tried for this minute of the hour
    // (0 to 59). While timed changes are off or the program is paused the
    // minute is not even noted, so on return the entries of the current
    // minute fire if its number differs from the last one noted and are
    // skipped if it is the same, however long ago that was.
    bool Passed(bool timedChangesOn, bool paused, int minuteNow);

private:
    int lastMinute_ = -1;
};
