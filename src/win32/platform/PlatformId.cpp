/*
 * Fills a version structure afresh on each call and keeps nothing.
 */
#include "win32/platform/PlatformId.h"

DWORD SystemPlatformId() {
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return 0;
    return info.dwPlatformId;
}
