#pragma once
// Whether a program named by an entry of the excluded-program list runs. The
// way an entry is matched differs between the platform families, so the test
// belongs to the platform.

#include <string>

class Processes {
public:
    virtual ~Processes() = default;
    virtual bool isRunning(const std::string& entry) = 0;
};
