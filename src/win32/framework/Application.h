#pragma once
// The application's message loop and the folder of its executable.

#include <windows.h>

#include <string>

namespace app_framework {

// Runs the thread's message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

// The drive and folder of the running executable, ending in a backslash, as
// UTF-8.
std::string ExeFolder();

}  // namespace app_framework
