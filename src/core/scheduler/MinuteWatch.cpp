/*
 * Lets a check through when the minute number differs from the noted one, so 59 to 0 counts.
 */
#include "core/scheduler/MinuteWatch.h"

bool MinuteWatch::Passed(bool timedChangesOn, bool paused, int minuteNow) {
    if (!timedChangesOn || paused) return false;
    if (lastMinute_ == -1) {
        lastMinute_ = minuteNow;
        return false;
    }
    if (minuteNow == lastMinute_) return false;
    lastMinute_ = minuteNow;
    return true;
}
