// Tells the system a screen saver has started (1) or stopped (0), as a
// screen saver does, or asks the program's screen-saver probe whether one
// runs (ask: exit code 11 for running, 10 for not), or asks the change
// conditions with only the screen-saver test on (conditions: exit code 21
// when they hold the change back, 20 when they let it go ahead).
//
//   corvella_saver_switch.exe 1|0|ask|conditions
//
// Wine keeps the flag of each process once it has been read, so a process
// that read it never sees another one change it. Every question is therefore
// asked by a process of its own.

#include <windows.h>

#include <cstring>

#include "core/ports/SystemPorts.h"
#include "core/scheduler/ChangeConditions.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Session.h"
#include "win32/platform/Win32ScreenSaver.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (std::strcmp(argv[1], "ask") == 0) return Win32ScreenSaver().running() ? 11 : 10;
    if (std::strcmp(argv[1], "conditions") == 0) {
        const Ports ports = SystemPorts();
        AppSettings settings;
        Session session;
        session.wallpapers = {"C:\\pictures\\a.bmp"};
        settings.holdWhileScreenSaver = true;
        return ChangeConditionsHold(settings, session, ports) ? 20 : 21;
    }
    if (std::strcmp(argv[1], "0") != 0 && std::strcmp(argv[1], "1") != 0) return 2;
    const UINT running = argv[1][0] == '1' ? TRUE : FALSE;
    // SPI_SETSCREENSAVERRUNNING; older headers know it only by number.
    const UINT kSetScreenSaverRunning = 0x61;
    BOOL previous = FALSE;
    return SystemParametersInfoW(kSetScreenSaverRunning, running, &previous, 0) ? 0 : 1;
}
