/*
 * Function-local statics build each probe at its first call, and later calls share it.
 */
#include "win32/platform/ProbePorts.h"

#include "win32/platform/Win32CpuUsage.h"
#include "win32/platform/Win32Processes.h"

Processes& SystemProcesses() {
    static Win32Processes processes;
    return processes;
}

CpuUsage& SystemCpuUsage() {
    static Win32CpuUsage usage;
    return usage;
}
