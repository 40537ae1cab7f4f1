#include "core/scheduler/CpuUsageSampler.h"

int CpuUsageSampler::Sample() {
    if (!source_) return -1;
    const SystemTimes::Reading now = source_->read();
    // No processor at all can only be a reading that went wrong; it is
    // treated like a failed query, so the next sample still measures from the
    // last good one.
    if (!now.ok || now.processors == 0) return -1;

    int usage = 0;
    if (previousIdle_ != 0) {
        // A clock that stood still would divide by zero, and one that was set
        // back, or an idle time that shrank, gives no meaningful share. Such a
        // sample reports that nothing could be measured, and its readings
        // still become the base of the next one.
        if (now.systemTime <= previousTime_ || now.idleTime < previousIdle_) {
            usage = -1;
        } else {
            // The differences are taken in integers first: the times of day
            // are counts near 2^57, beyond what a double holds exactly.
            const double idle = static_cast<double>(now.idleTime - previousIdle_);
            const double elapsed = static_cast<double>(now.systemTime - previousTime_);
            usage = static_cast<int>(100.0 - idle / elapsed * 100.0 / now.processors + 0.5);
            // The two counts are read one after the other, so the idle time
            // can run a little ahead of the elapsed time on an idle machine.
            // That is no use at all rather than a failed measurement.
            if (usage < 0) usage = 0;
        }
    }
    previousIdle_ = now.idleTime;
    previousTime_ = now.systemTime;
    return usage;
}
