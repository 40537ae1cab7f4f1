#pragma once
// The Win32 adapters behind SystemPorts() that the hidden main window hands
// itself to, and takes itself back from when it goes: the launcher, which
// then tells the window when a sound has finished, as soon as the window
// exists; the main-window port once the start-up steps are done. Until then
// each works without a window.

#include "win32/platform/Win32Launcher.h"
#include "win32/platform/Win32MainWindow.h"

Win32MainWindow& SystemMainWindow();
Win32Launcher& SystemLauncher();
