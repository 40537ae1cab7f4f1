// The arithmetic of several monitors: the box around them, the order they
// take their pictures in, where each lies in a bitmap of the whole desktop,
// and the layouts the render command reads.

#include <gtest/gtest.h>

#include "core/render/MonitorLayout.h"

using imaging::Image;

namespace {

// EXPECT_TRUE is not fatal, so after a failed parse the caller goes on with whatever the list
// holds. Use this only for layouts that should be accepted.
std::vector<ScreenRect> layout(const std::string& text) {
    std::vector<ScreenRect> monitors;
    std::string error;
    EXPECT_TRUE(ParseMonitorLayout(text, monitors, error)) << text << ": " << error;
    return monitors;
}

TEST(MonitorLayout, BoxOrderAndPlaceInTheBitmap) {
    struct Case {
        const char* name;
        const char* layout;
        ScreenRect box;
        // Indexes into the layout: the primary, listed first, leads, and the others follow by x
        // and then by y. In the last case monitor 3 (x -300) comes before 2 and 1, which share x
        // 1000 and are told apart by y 0 and 400, giving 0, 3, 2, 1.
        std::vector<std::size_t> order;
        // Where each monitor's top-left corner lies in the bitmap, tiles
        // from the primary's corner and from the box's.
        std::vector<std::pair<long, long>> fromPrimary, fromBox;
    };
    // Boxes are x, y, width, height. From the box's corner a place is the plain difference; from
    // the primary's, a negative coordinate wraps by the size of the box. The portrait monitor at x
    // -1080 in a box 3000 wide lies at -1080 + 3000 = 1920 from the primary and at -1080 - (-1080)
    // = 0 from the box.
    const std::vector<Case> cases = {
        {"one monitor", "1920x1080+0+0", {0, 0, 1920, 1080}, {0}, {{0, 0}}, {{0, 0}}},
        {"right of the primary, a gap below it", "1280x1024+0+0,800x600+1280+0", {0, 0, 2080, 1024}, {0, 1},
         {{0, 0}, {1280, 0}}, {{0, 0}, {1280, 0}}},
        {"portrait left of the primary wraps to the right", "1920x1080+0+0,1080x1920-1080+0",
         {-1080, 0, 3000, 1920}, {0, 1}, {{0, 0}, {1920, 0}}, {{1080, 0}, {0, 0}}},
        {"above the primary wraps to the bottom", "1920x1080+0+0,1280x720+320-720", {0, -720, 1920, 1800}, {0, 1},
         {{0, 0}, {320, 1080}}, {{0, 720}, {320, 0}}},
        {"left and above", "800x600+0+0,400x300-400-300", {-400, -300, 1200, 900}, {0, 1}, {{0, 0}, {800, 600}},
         {{400, 300}, {0, 0}}},
        {"three: the others left to right, then top to bottom", "1000x800+0+0,500x400+1000+400,500x400+1000+0,300x900-300+0",
         {-300, 0, 1800, 900}, {0, 3, 2, 1}, {{0, 0}, {1000, 400}, {1000, 0}, {1500, 0}},
         {{300, 0}, {1300, 400}, {1300, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ScreenRect> monitors = layout(c.layout);
        const ScreenRect box = BoundingBox(monitors);
        EXPECT_EQ(c.box, box);
        EXPECT_EQ(c.order, PictureOrder(monitors));
        // Both lists of places are indexed by monitor without a bounds check, so a new case needs
        // one entry per monitor in each.
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const BitmapPoint p = BitmapPointOf(monitors[i].x, monitors[i].y, box, TileOrigin::Primary);
            const BitmapPoint q = BitmapPointOf(monitors[i].x, monitors[i].y, box, TileOrigin::WholeDesktop);
            EXPECT_EQ(c.fromPrimary[i], std::make_pair(p.x, p.y)) << "monitor " << i;
            EXPECT_EQ(c.fromBox[i], std::make_pair(q.x, q.y)) << "monitor " << i;
        }
    }
}

// A part whose every pixel names its own place, so that a misplaced copy
// shows where it came from.
Image numbered(long w, long h) {
    Image im;
    im.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 24);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            std::uint8_t* p = im.row(static_cast<std::uint32_t>(y)) + 3 * x;
            // Counting from 1 keeps covered pixels distinct from black. The value is cut to a
            // byte, so places are unique only up to 255 columns and rows; keep the parts small.
            p[0] = static_cast<std::uint8_t>(x + 1);
            p[1] = static_cast<std::uint8_t>(y + 1);
            p[2] = 7;
        }
    return im;
}

TEST(MonitorLayout, PartsWrapAroundTheBitmapEdgesPixelByPixel) {
    struct Case {
        const char* name;
        const char* layout;
        TileOrigin origin;
    };
    // A monitor above the primary that straddles its left edge runs past the
    // bitmap's right edge when the tiles start at the primary.
    const std::vector<Case> cases = {
        {"straddling, from the primary", "3x3+0+0,4x2-1-2", TileOrigin::Primary},
        {"left and above, from the primary", "3x3+0+0,2x2-2-1", TileOrigin::Primary},
        {"left and above, from the box", "3x3+0+0,2x2-2-1", TileOrigin::WholeDesktop},
        {"gap to the right", "3x3+0+0,2x1+4+1", TileOrigin::Primary},
    };
    // In the straddling case the box is 4 wide and 5 high from (-1, -2), so the part's column 0
    // lands in bitmap column 3, its columns 1 to 3 in 0 to 2, and its two rows in 3 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ScreenRect> monitors = layout(c.layout);
        const ScreenRect box = BoundingBox(monitors);
        Image desktop;
        // Nothing here clears the bitmap, so the check for black further down relies on Create
        // giving zeroed pixels. A failure ends the test, as the loops below read the rows.
        ASSERT_TRUE(desktop.Create(box.width, box.height, 24));
        for (const ScreenRect& m : monitors) {
            const Image part = numbered(m.width, m.height);
            PlacePart(part, 0, 0, m, box, c.origin, desktop);
        }
        // Every virtual point on a monitor shows that monitor's pixel; every
        // bitmap pixel no monitor shows stays black.
        std::vector<bool> covered(static_cast<std::size_t>(box.width * box.height), false);
        for (const ScreenRect& m : monitors)
            for (long y = m.y; y < m.bottom(); ++y)
                for (long x = m.x; x < m.right(); ++x) {
                    const BitmapPoint b = BitmapPointOf(x, y, box, c.origin);
                    const std::uint8_t* p = desktop.row(static_cast<std::uint32_t>(b.y)) + 3 * b.x;
                    EXPECT_EQ(x - m.x + 1, p[0]) << x << "," << y;
                    EXPECT_EQ(y - m.y + 1, p[1]) << x << "," << y;
                    covered[static_cast<std::size_t>(b.y * box.width + b.x)] = true;
                }
        for (long y = 0; y < box.height; ++y)
            for (long x = 0; x < box.width; ++x)
                if (!covered[static_cast<std::size_t>(y * box.width + x)]) {
                    const std::uint8_t* p = desktop.row(static_cast<std::uint32_t>(y)) + 3 * x;
                    EXPECT_EQ(0, p[0] | p[1] | p[2]) << "uncovered " << x << "," << y;
                }
    }
}

TEST(MonitorLayout, LayoutsAreReadExactlyOrRefusedWithOneLine) {
    std::vector<ScreenRect> monitors;
    std::string error;
    ASSERT_TRUE(ParseMonitorLayout("1920x1080+0+0,1080x1920-1080+0,800X600+1920-600", monitors, error));
    EXPECT_EQ((std::vector<ScreenRect>{{0, 0, 1920, 1080}, {-1080, 0, 1080, 1920}, {1920, -600, 800, 600}}), monitors);
    ASSERT_TRUE(ParseMonitorLayout("32767x1+0+0", monitors, error));

    // The limit of 32767 holds for the box as well as for one monitor: 800 + 32000 = 32800 is too
    // wide and 32200 + 600 = 32800 too high, though each monitor alone would fit. The first
    // monitor must also stand at 0,0, which is why +1+0 and +0-1 are refused.
    for (const char* bad : {"", ",", "1920x1080", "1920x1080+0", "1920x1080+0+0,", "1920x1080+0+0,,800x600+0+0",
                            "0x1080+0+0", "1920x0+0+0", "32768x10+0+0", "1920x1080+1+0", "1920x1080+0-1",
                            "800x600+0+0,32000x10+800+0", "800x600+0+0,10x32200+0-32200", "x600+0+0",
                            "1920 x1080+0+0", "1920x1080+0+0 ", "-1920x1080+0+0", "1920x1080++0+0",
                            "99999999999x1+0+0", "1x1+0+0,1x1+99999999999+0", "1920x1080+0+0;800x600+1920+0"}) {
        SCOPED_TRACE(bad);
        // Emptied each time, so that a message found afterwards must come from this call.
        error.clear();
        EXPECT_FALSE(ParseMonitorLayout(bad, monitors, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(std::string::npos, error.find('\n'));
    }
}

}  // namespace
