#include "core/scheduler/TimedChanges.h"

#include "core/ports/Clock.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/TimedChange.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"

bool TimedChange::Fire(const Clock::LocalTime& time, WallpaperChange& change, const Session& session) const {
    if (!Matches(time.hour, time.minute)) return false;
    // Timed changes do not ask the change conditions: the user named the time.
    if (autoChange == 0) {
        change.changeTo(path, false);
        return true;
    }
    if (session.wallpapers.empty()) return false;
    change.move(OrderMove::Next, false);
    return true;
}

void TimedChanges::check() {
    Clock* clock = ports_.clock;
    if (!clock) return;
    // The watch itself leaves the minute alone while timed changes are off or
    // the program is paused.
    const Clock::LocalTime now = clock->localTime();
    if (!minute_.Passed(settings_.timedChangesOn != 0, session_.paused != 0, now.minute)) return;
    // A copy: a message box shown by one change keeps dispatching messages,
    // and the settings window may replace the list meanwhile.
    const std::vector<TimedChange> entries = settings_.timedChanges;
    for (const TimedChange& entry : entries) entry.Fire(now, change_, session_);
}
