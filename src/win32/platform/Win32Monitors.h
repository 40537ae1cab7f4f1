#pragma once
// The monitors as the system lists them, in physical pixels: the program is
// per-monitor DPI aware (its manifest says so), so the system does not scale
// the rectangles for it.

#include "core/ports/Monitors.h"

class Win32Monitors : public Monitors {
public:
    std::vector<ScreenRect> list() override;
};
