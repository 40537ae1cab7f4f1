#pragma once
// The Win32 adapters that the resident shell wires up once its window exists.

#include "win32/platform/Win32Launcher.h"
#include "win32/platform/Win32MainWindow.h"
#include "win32/platform/Win32Messages.h"

Win32MainWindow& SystemMainWindow();
Win32Messages& SystemMessages();
Win32Launcher& SystemLauncher();
