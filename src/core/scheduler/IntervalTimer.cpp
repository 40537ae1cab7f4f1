#include "core/scheduler/IntervalTimer.h"

#include "core/ports/Clock.h"
#include "core/render/WallpaperChange.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"

bool IntervalTimer::due() {
    // Without a clock there is nothing to count with; the interval change
    // simply never comes due.
    Clock* clock = ports_.clock;
    if (!clock) return false;
    const std::uint32_t now = clock->tickMs();
    if (!havePreviousTick_ || session_.paused || !settings_.intervalChangeOn) {
        havePreviousTick_ = true;
        previousTick_ = now;
        return false;
    }
    // Unsigned subtraction keeps the step right across the wrap of the
    // 32-bit millisecond clock.
    const std::uint32_t step = now - previousTick_;
    previousTick_ = now;
    elapsedMs_ = static_cast<int>(static_cast<std::uint32_t>(elapsedMs_) + step);

    const int limit = session_.slideshowRunning ? settings_.slideshowIntervalMs : settings_.intervalMs;
    if (elapsedMs_ < limit) return false;
    elapsedMs_ = 0;
    return ChangeConditionsHold(settings_, session_, ports_);
}

void IntervalTimer::tick() {
    if (!due()) return;
    change_.move(OrderMove::Next, false);
}
