#include "core/scheduler/MinuteWatch.h"

#include "core/settings/PictoraApp.h"

bool MinuteWatch::Passed(const CPictoraApp& app, int minuteNow) {
    if (!app.bClockChange || app.bPaused) return false;
    if (lastMinute_ == -1) {
        lastMinute_ = minuteNow;
        return false;
    }
    if (minuteNow == lastMinute_) return false;
    lastMinute_ = minuteNow;
    return true;
}
