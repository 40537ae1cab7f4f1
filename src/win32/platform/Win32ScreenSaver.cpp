#include "win32/platform/Win32ScreenSaver.h"

#include <windows.h>

bool Win32ScreenSaver::running() {
    // A query that fails leaves the flag false, which lets the change go
    // ahead as a probe that cannot answer should.
    BOOL flag = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &flag, 0);
    return flag != FALSE;
}
