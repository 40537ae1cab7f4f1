#include "core/ports/Clock.h"
#include "core/render/WallpaperChanger.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/PictoraApp.h"

bool TimedChange::Fire(const Clock::LocalTime& time, WallpaperChanger& changer) const {
    if (!Matches(time.hour, time.minute)) return false;
    // Timed changes do not ask the change conditions: the user named the time.
    if (autoChange == 0) {
        changer.DoChange(path, false);
        return true;
    }
    if (changer.app().WallpaperList.empty()) return false;
    changer.AdvanceOrder();
    changer.ChangeToCurrent(false);
    return true;
}

void CheckTimedChanges(WallpaperChanger& changer) {
    CPictoraApp& app = changer.app();
    Clock* clock = app.ports().clock;
    if (!clock) return;
    // The watch itself leaves the minute alone while timed changes are off or
    // the program is paused.
    const Clock::LocalTime now = clock->localTime();
    if (!changer.timedChangeMinute.Passed(app, now.minute)) return;
    // A copy: a message box shown by one change keeps dispatching messages,
    // and the settings window may replace the list meanwhile.
    const std::vector<TimedChange> entries = app.TimedChangeList;
    for (const TimedChange& entry : entries) entry.Fire(now, changer);
}
