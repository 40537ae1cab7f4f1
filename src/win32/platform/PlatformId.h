#pragma once
// Which family of Windows the program runs on, as GetVersionExA reports it:
// VER_PLATFORM_WIN32_WINDOWS (1) for the 95 family, VER_PLATFORM_WIN32_NT (2)
// for the NT family. The probes measure differently on each.

#include <windows.h>

// 0 (the id of Win32s) when the version cannot be read.
DWORD SystemPlatformId();
