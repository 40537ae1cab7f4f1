/*
 * Tests the cheap session state first, then asks each probe only after its setting is on and its
 * pointer is known to be set, so a null port is never dereferenced.
 */
#include "core/scheduler/ChangeConditions.h"

#include "core/ports/CpuUsage.h"
#include "core/ports/Processes.h"
#include "core/ports/ScreenSaver.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"

bool ChangeConditionsHold(const AppSettings& settings, const Session& session, const Ports& ports) {
    if (session.wallpapers.empty()) return false;
    if (settings.holdWhileScreenSaver && ports.screenSaver && ports.screenSaver->running()) return false;
    // One running entry is enough to refuse; an empty list refuses nothing.
    if (settings.holdWhileExcludedRuns && ports.processes) {
        for (const std::string& entry : settings.excludedPrograms)
            if (ports.processes->isRunning(entry)) return false;
    }
    // A usage equal to the limit already counts as busy.
    if (settings.holdWhileCpuBusy && ports.cpuUsage && ports.cpuUsage->percent() >= settings.cpuLimitPercent)
        return false;
    return true;
}
