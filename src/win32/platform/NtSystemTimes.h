#pragma once
// The processor count, time of day and idle time of the NT family, read with
// ntdll's NtQuerySystemInformation.

#include "core/scheduler/CpuUsageSampler.h"

// The source backed by ntdll, or null when ntdll has no such entry point (the
// 95 family). The entry point is looked up on the first call only.
SystemTimes* NtSystemTimesSource();
