#pragma once
// The system's process and processor probes, made on first use and kept for
// the life of the program. The processor probe keeps its previous readings
// between calls, so there must be only one of it.

#include "core/ports/CpuUsage.h"
#include "core/ports/Processes.h"

Processes& SystemProcesses();
CpuUsage& SystemCpuUsage();
