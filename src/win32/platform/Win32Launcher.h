#pragma once
// Program launch through the shell and wave sounds through the multimedia
// service.

#include <windows.h>
#include <mmsystem.h>

#include "core/ports/Launcher.h"

class Win32Launcher : public Launcher {
public:
    Win32Launcher() = default;
    ~Win32Launcher() override;
    Win32Launcher(const Win32Launcher&) = delete;
    Win32Launcher& operator=(const Win32Launcher&) = delete;

    // The window told when a sound has finished; none until there is one.
    void setNotifyWindow(HWND window) { notify_ = window; }

    bool launch(const std::string& program, const std::string& arguments,
                const std::string& workingFolder) override;
    std::string playSound(const std::string& file) override;

    // Closes the device of a sound that has finished playing. Called for the
    // multimedia service's completion notice; other devices are left alone.
    void soundFinished(MCIDEVICEID device);

private:
    void closeDevice();

    HWND notify_ = nullptr;
    MCIDEVICEID device_ = 0;
};
