#pragma once
// The arithmetic of several monitors: the box around them, the order in which
// they take their pictures, and where each monitor's part lies in a bitmap of
// the whole desktop.

#include <cstddef>
#include <string>
#include <vector>

#include "core/imaging/Image.h"
#include "core/ports/Monitors.h"

// The smallest rectangle holding every monitor; empty for no monitors.
ScreenRect BoundingBox(const std::vector<ScreenRect>& monitors);

// The order in which the monitors take the pictures of one change: the
// primary (the first) first, then the others from left to right and, where
// they start at the same left edge, from top to bottom. Indices into monitors.
std::vector<std::size_t> PictureOrder(const std::vector<ScreenRect>& monitors);

// Where a tiled whole-desktop bitmap starts its tiles. Windows 7 and 8 start
// them at the primary monitor's top-left corner, so the virtual point (x, y)
// shows bitmap pixel (x mod W, y mod H) and a monitor left of or above the
// primary shows the bitmap's right or bottom part; Windows 10 and later start
// at the whole desktop's top-left corner.
enum class TileOrigin { Primary, WholeDesktop };

// The bitmap pixel that shows the virtual point in a bitmap the size of box.
struct BitmapPoint {
    long x = 0, y = 0;
};
BitmapPoint BitmapPointOf(long x, long y, const ScreenRect& box, TileOrigin origin);

// Copies a monitor's part, the monitor's size from (partX, partY) of a
// composition (24 bits), into the whole-desktop bitmap (24 bits, the box's
// size) at the place that shows it, wrapping around the bitmap's edges where
// the tiles start at the primary.
void PlacePart(const imaging::Image& part, long partX, long partY, const ScreenRect& monitor, const ScreenRect& box,
               TileOrigin origin, imaging::Image& desktop);

// The largest side of a monitor and of the whole desktop that a bitmap is
// composed for.
constexpr long kMaxDesktopSide = 32767;

// Reads a layout written as rectangles WxH+X+Y joined by commas (X and Y
// signed, "1080x1920-1080+0"), the primary first and at +0+0. False with a
// one-line reason for an empty or malformed rectangle, a side of 0 or above
// the largest, a box wider or taller than the largest, or a primary
// elsewhere.
bool ParseMonitorLayout(const std::string& text, std::vector<ScreenRect>& monitors, std::string& error);
