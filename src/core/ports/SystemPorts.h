#pragma once
// The real system services of the platform the program was built for. Each
// platform library (native or Win32) defines this once; front ends call it at
// start-up and the tests use fakes instead.

#include "core/ports/Ports.h"

Ports SystemPorts();

// Called once at start-up: installs the platform's reading of the legacy code
// page, in which files of earlier versions were written
// (stored_text::SetLegacyDecoder), and where the platform has one its
// case-blind comparison of names (utf8_text::SetCaseBlindEqual).
void UseSystemCodePage();

// Called once at start-up: hands the imaging kit what only the platform can
// provide: the metafile decoder and the DIB-section canvas on Windows (natively
// neither, so metafiles fail to load there and the canvas is plain memory).
void UsePlatformImaging();
