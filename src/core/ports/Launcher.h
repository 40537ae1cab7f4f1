#pragma once
// Starting the configured program and playing the configured sound after a
// change. Paths and arguments travel as separate values down to the system
// calls; nothing here builds a command line of its own.

#include <string>

class Launcher {
public:
    virtual ~Launcher() = default;
    // Empty on success, else the text to show (UTF-8).
    virtual std::string launch(const std::string& program, const std::string& arguments,
                               const std::string& workingFolder) = 0;
    virtual std::string playSound(const std::string& file) = 0;
};
