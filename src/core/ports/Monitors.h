#pragma once
// The monitors of the desktop, as the system lays them out on the virtual
// screen, in physical pixels.

#include <vector>

// A rectangle on the virtual screen; the primary monitor's top-left corner
// is the origin, so monitors left of or above it have negative coordinates.
struct ScreenRect {
    long x = 0, y = 0, width = 0, height = 0;

    long right() const { return x + width; }
    long bottom() const { return y + height; }
    bool operator==(const ScreenRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const ScreenRect& o) const { return !(*this == o); }
};

class Monitors {
public:
    virtual ~Monitors() = default;
    // The monitors attached to the desktop, the primary first and the others
    // as the system lists them. Empty when the system cannot tell.
    virtual std::vector<ScreenRect> list() = 0;
};
