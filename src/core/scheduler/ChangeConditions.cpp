#include "core/ports/CpuUsage.h"
#include "core/ports/Processes.h"
#include "core/ports/ScreenSaver.h"
#include "core/render/WallpaperChanger.h"
#include "core/settings/PictoraApp.h"

bool WallpaperChanger::CheckConditions() {
    const Ports& ports = app_.ports();
    if (app_.WallpaperList.empty()) return false;
    if (app_.bDisableWhenScreenSaver && ports.screenSaver && ports.screenSaver->running())
        return false;
    if (app_.bDisableInPaticularRunning && ports.processes) {
        for (const std::string& entry : app_.InvalidSoftList)
            if (ports.processes->isRunning(entry)) return false;
    }
    // A usage equal to the limit already counts as busy.
    if (app_.bDisableCPUUsage && ports.cpuUsage && ports.cpuUsage->percent() >= app_.nDisableCPUUsage)
        return false;
    return true;
}
