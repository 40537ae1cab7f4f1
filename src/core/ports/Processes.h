#pragma once
// Whether a program named by an entry of the excluded-program list runs.
// Finding the running programs belongs to the platform; an entry names one
// the way core/scheduler/ProgramName.h says.

#include <string>

class Processes {
public:
    virtual ~Processes() = default;
    virtual bool isRunning(const std::string& entry) = 0;
};
