#pragma once
// Whether a program of the excluded list runs, looked up in the system's
// process snapshot (Toolhelp), which every supported system has and which
// lists processes the same way whatever its language. An entry matches a
// process whose executable has the same file name (see
// core/scheduler/ProgramName.h).

#include <string>

#include "core/ports/Processes.h"

class Win32Processes : public Processes {
public:
    // False when the snapshot cannot be taken: the change then goes ahead.
    bool isRunning(const std::string& entry) override;
};
