#pragma once
// The real system services of the platform the program was built for. Each
// platform library (native or Win32) defines this once; front ends call it at
// start-up and the tests use fakes instead.

#include "core/ports/Ports.h"

Ports SystemPorts();

// Called once at start-up: adopts the system's code page for the multibyte
// helpers where the platform has one.
void UseSystemCodePage();

// Called once at start-up: hands the imaging kit what only the platform can
// provide: the metafile decoder and the DIB-section canvas on Windows (natively
// neither, so metafiles fail to load there and the canvas is plain memory).
void UsePlatformImaging();
