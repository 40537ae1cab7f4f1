#pragma once
// Starting the configured program and playing the configured sound after a
// change. The paths and the arguments travel as separate values down to the
// system calls; nothing here builds a command line of its own.

#include <string>

class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens the program with the arguments, in the working folder. False when
    // the system refuses to start it. The texts are UTF-8.
    virtual bool launch(const std::string& program, const std::string& arguments,
                        const std::string& workingFolder) = 0;

    // Starts playing a wave file and returns while it plays. Empty on success,
    // else the system's text for the failure (UTF-8).
    virtual std::string playSound(const std::string& file) = 0;
};
