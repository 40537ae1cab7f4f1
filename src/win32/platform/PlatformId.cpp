#include "win32/platform/PlatformId.h"

DWORD SystemPlatformId() {
    OSVERSIONINFOW info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info)) return 0;
    return info.dwPlatformId;
}
