/*
 * Works out where each monitor's picture belongs in one bitmap covering the whole desktop, and
 * copies it there. ParseMonitorLayout reads the rectangles from a text and insists on the primary
 * coming first, which PictureOrder relies on. BoundingBox encloses them, and BitmapPointOf turns a
 * screen position into a bitmap position using that box. PlacePart starts from that point and
 * copies 24-bit rows, carrying on at the opposite edge where the bitmap ends.
 */
#include "core/render/MonitorLayout.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <numeric>

// A 1920x1080 primary with a 1280x1024 monitor at -1280+0 gives x -1280, y 0, width 3200 and
// height 1080. An empty list gives an all-zero rectangle.
ScreenRect BoundingBox(const std::vector<ScreenRect>& monitors) {
    if (monitors.empty()) return ScreenRect{};
    long left = monitors[0].x, top = monitors[0].y, right = monitors[0].right(), bottom = monitors[0].bottom();
    for (const ScreenRect& m : monitors) {
        left = std::min(left, m.x);
        top = std::min(top, m.y);
        right = std::max(right, m.right());
        bottom = std::max(bottom, m.bottom());
    }
    return ScreenRect{left, top, right - left, bottom - top};
}

// Index 0 keeps its place; the rest go left to right, then top to bottom, equal positions staying
// as listed. Monitors at x 0, 1920 and -1280 give 0, 2, 1.
std::vector<std::size_t> PictureOrder(const std::vector<ScreenRect>& monitors) {
    std::vector<std::size_t> order(monitors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Also keeps begin() + 1 from stepping past the end of an empty vector.
    if (order.size() > 1)
        std::stable_sort(order.begin() + 1, order.end(), [&](std::size_t a, std::size_t b) {
            const ScreenRect &ma = monitors[a], &mb = monitors[b];
            return ma.x != mb.x ? ma.x < mb.x : ma.y < mb.y;
        });
    return order;
}

namespace {

// The remainder that is never negative, for the tiles that start at the
// primary's corner.
long wrap(long v, long n) {
    // The remainder takes the sign of v: -1280 % 3200 is -1280, and adding 3200 gives column 1920.
    const long r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace

BitmapPoint BitmapPointOf(long x, long y, const ScreenRect& box, TileOrigin origin) {
    // An empty box would make wrap divide by zero.
    if (box.width <= 0 || box.height <= 0) return BitmapPoint{};
    if (origin == TileOrigin::WholeDesktop) return BitmapPoint{x - box.x, y - box.y};
    return BitmapPoint{wrap(x, box.width), wrap(y, box.height)};
}

// The bitmap must be as large as the box, since the start point is computed from the box but the
// runs are cut at the bitmap's own edges.
void PlacePart(const imaging::Image& part, long partX, long partY, const ScreenRect& monitor, const ScreenRect& box,
               TileOrigin origin, imaging::Image& desktop) {
    const long W = static_cast<long>(desktop.GetWidth()), H = static_cast<long>(desktop.GetHeight());
    // The copy is clipped to what the part still holds from partX, so a part smaller than the
    // monitor leaves the remainder untouched.
    const long w = std::min<long>({monitor.width, static_cast<long>(part.GetWidth()) - partX, W});
    const long h = std::min<long>({monitor.height, static_cast<long>(part.GetHeight()) - partY, H});
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || partX < 0 || partY < 0) return;
    const BitmapPoint at = BitmapPointOf(monitor.x, monitor.y, box, origin);
    // A monitor that straddles the primary's row or column can run past the
    // bitmap's right or bottom edge: that part of it shows the left or top
    // of the bitmap. Within the box, a monitor is never wider than the
    // bitmap, so it comes in at most two runs each way.
    for (long r = 0; r < h; ++r) {
        const long y = (at.y + r) % H;
        const std::uint8_t* from = part.row(static_cast<std::uint32_t>(partY + r)) + partX * 3;
        std::uint8_t* to = desktop.row(static_cast<std::uint32_t>(y));
        // In a 2420-wide bitmap, a 1920-wide monitor at x -500 starts at column 1920: 500 pixels
        // fit there and the other 1420 go to column 0.
        const long first = std::min(w, W - at.x);
        std::memcpy(to + at.x * 3, from, static_cast<std::size_t>(first) * 3);
        if (first < w) std::memcpy(to, from + first * 3, static_cast<std::size_t>(std::min(w - first, W)) * 3);
    }
}

namespace {

// One signed or unsigned decimal number; p moves past it.
bool number(const char*& p, bool allowSign, long& value) {
    const char* start = p;
    if (allowSign && (*p == '+' || *p == '-')) ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    // Digits enough to overflow are refused as too large below.
    if (p - start > 9) {
        // One past the limit on either side, so the caller's range checks refuse it without strtol
        // meeting an overflow.
        value = *start == '-' ? -kMaxDesktopSide - 1 : kMaxDesktopSide + 1;
        return true;
    }
    value = std::strtol(start, nullptr, 10);
    return true;
}

bool rectangle(const std::string& text, ScreenRect& r) {
    const char* p = text.c_str();
    long w = 0, h = 0, x = 0, y = 0;
    if (!number(p, false, w) || (*p != 'x' && *p != 'X')) return false;
    ++p;
    // The sign is tested first because number would also accept a coordinate without one.
    // "1280x1024-1280+0" gives x -1280 and y 0.
    if (!number(p, false, h) || (*p != '+' && *p != '-') || !number(p, true, x)) return false;
    if ((*p != '+' && *p != '-') || !number(p, true, y) || *p != '\0') return false;
    r = ScreenRect{x, y, w, h};
    return true;
}

}  // namespace

// On failure, error holds the reason and monitors may keep the rectangles read so far.
bool ParseMonitorLayout(const std::string& text, std::vector<ScreenRect>& monitors, std::string& error) {
    monitors.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ScreenRect r;
        // Empty text or a stray comma yields an empty item, which is refused here, so monitors[0]
        // exists after the loop.
        if (!rectangle(item, r)) {
            error = "a monitor must be WIDTHxHEIGHT+X+Y: \"" + item + "\"";
            return false;
        }
        if (r.width < 1 || r.height < 1 || r.width > kMaxDesktopSide || r.height > kMaxDesktopSide) {
            error = "a monitor's sides must be 1 to 32767: " + item;
            return false;
        }
        if (r.x < -kMaxDesktopSide || r.x > kMaxDesktopSide || r.y < -kMaxDesktopSide || r.y > kMaxDesktopSide) {
            error = "a monitor lies too far from the primary: " + item;
            return false;
        }
        monitors.push_back(r);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (monitors[0].x != 0 || monitors[0].y != 0) {
        error = "the first monitor is the primary and must be at +0+0";
        return false;
    }
    // Monitors that each pass the checks above can still span too much together.
    const ScreenRect box = BoundingBox(monitors);
    if (box.width > kMaxDesktopSide || box.height > kMaxDesktopSide) {
        error = "the monitors together must fit in 32767x32767";
        return false;
    }
    return true;
}
