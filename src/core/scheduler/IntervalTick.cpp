#include "core/ports/Clock.h"
#include "core/render/WallpaperChanger.h"
#include "core/settings/PictoraApp.h"

bool WallpaperChanger::IntervalDue() {
    // Without a clock there is nothing to count with; the interval change
    // simply never comes due.
    Clock* clock = app_.ports().clock;
    if (!clock) return false;
    const std::uint32_t now = clock->tickMs();
    if (!havePreviousTick_ || app_.bPaused || !app_.bEnableAutoChange) {
        havePreviousTick_ = true;
        previousTick_ = now;
        return false;
    }
    // Unsigned subtraction keeps the step right across the wrap of the
    // 32-bit millisecond clock.
    const std::uint32_t step = now - previousTick_;
    previousTick_ = now;
    nElapsed = static_cast<int>(static_cast<std::uint32_t>(nElapsed) + step);

    const int limit = app_.bSlideShowRunning ? app_.nSlideShowInterval : app_.nTimeSpan;
    if (nElapsed < limit) return false;
    nElapsed = 0;
    return CheckConditions();
}

void WallpaperChanger::Tick() {
    if (!IntervalDue()) return;
    AdvanceOrder();
    ChangeToCurrent(false);
}
