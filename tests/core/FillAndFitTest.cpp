#include <gtest/gtest.h>

#include "core/render/FillAndFit.h"
#include "core/render/Resamplers.h"
#include "core/render/WallpaperRenderer.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

struct SizeCase {
    long iw, ih, W, H;
    long fillW, fillH, fitW, fitH;
};

TEST(FillAndFit, SizesCoverOrFitTheScreen) {
    const SizeCase cases[] = {
        // A portrait photo on a landscape screen: filled it is cut at top
        // and bottom, fitted it leaves bars left and right.
        {1200, 1600, 1920, 1080, 1920, 2560, 810, 1080},
        // A 24-megapixel photo: 6000 * 0.32 is a hair above 1920.
        {6000, 4000, 1920, 1080, 1920, 1280, 1620, 1080},
        // The screen's shape: both are the screen.
        {128, 96, 64, 48, 64, 48, 64, 48},
        // Enlarged: 17 * 4.2727 = 72.64 rounds to 73 when filled.
        {17, 11, 61, 47, 73, 47, 61, 39},
        // A picture wider than the screen's shape on a 5:4 screen.
        {1920, 1080, 1280, 1024, 1820, 1024, 1280, 720},
        // One pixel wide or high: the fitted side stays at least 1.
        {1, 37, 61, 47, 61, 2257, 1, 47},
        {53, 1, 61, 47, 2491, 47, 61, 1},
        {1, 100000, 64, 48, 64, 6400000, 1, 47},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.iw) + "x" + std::to_string(c.ih) + " on " + std::to_string(c.W) + "x" +
                     std::to_string(c.H));
        const CopySize fill = FillSize(c.iw, c.ih, c.W, c.H), fit = FitSize(c.iw, c.ih, c.W, c.H);
        EXPECT_EQ(c.fillW, fill.width);
        EXPECT_EQ(c.fillH, fill.height);
        EXPECT_EQ(c.fitW, fit.width);
        EXPECT_EQ(c.fitH, fit.height);
    }
}

TEST(FillAndFit, BasePointPlacesOneCopyHalvesTowardZero) {
    struct PlaceCase {
        int base;
        long x, y;
    };
    // A fill of 74 x 47 on 61 x 47 (13 columns too many: half is -6, not
    // -7), and a fit of 20 x 30 (41 and 17 free: halves 20 and 8).
    const PlaceCase fill[] = {{0, 0, 0}, {1, -6, 0},  {2, -13, 0}, {3, 0, 0},  {4, -6, 0},
                              {5, -13, 0}, {6, 0, 0}, {7, -6, 0},  {8, -13, 0}, {9, 0, 0}, {-1, 0, 0}};
    for (const PlaceCase& c : fill) {
        SCOPED_TRACE("fill, base point " + std::to_string(c.base));
        const CopyPlace at = PlaceByBasePoint(BasePoint(c.base), 61, 47, 74, 47);
        EXPECT_EQ(c.x, at.x);
        EXPECT_EQ(c.y, at.y);
    }
    const PlaceCase fit[] = {{0, 0, 0},  {1, 20, 0},  {2, 41, 0},  {3, 0, 8},   {4, 20, 8},
                             {5, 41, 8}, {6, 0, 17},  {7, 20, 17}, {8, 41, 17}, {12, 0, 0}};
    for (const PlaceCase& c : fit) {
        SCOPED_TRACE("fit, base point " + std::to_string(c.base));
        const CopyPlace at = PlaceByBasePoint(BasePoint(c.base), 61, 47, 20, 30);
        EXPECT_EQ(c.x, at.x);
        EXPECT_EQ(c.y, at.y);
    }
}

TEST(FillAndFit, BlurredSourceIsAThirtySecondRoundedUp) {
    const long cases[][4] = {{1920, 1080, 60, 34}, {1, 1, 1, 1}, {32, 33, 1, 2}, {64, 31, 2, 1}, {1620, 1080, 51, 34}};
    for (const auto& c : cases) {
        const CopySize s = BlurredSourceSize(c[0], c[1]);
        EXPECT_EQ(c[2], s.width) << c[0] << "x" << c[1];
        EXPECT_EQ(c[3], s.height) << c[0] << "x" << c[1];
    }
}

Image plasma(std::uint32_t w, std::uint32_t h) {
    Image im;
    im.Create(w, h, 24);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            im.SetPixelColor(x, y, RGBQuad{static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53),
                                           static_cast<std::uint8_t>((x * y) * 7 + 90), 0});
    return im;
}

std::vector<std::uint8_t> bytesOf(const Image& im) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < im.GetHeight(); ++y)
        out.insert(out.end(), im.row(y), im.row(y) + 3 * im.GetWidth());
    return out;
}

// The blurred background computed the long way: the picture reduced, the
// whole fill resampled by the area-bicubic method, then cut by the base point.
Image blurredTheLongWay(const Image& picture, long W, long H, int base) {
    Image t;
    t.Copy(picture);
    const CopySize s = BlurredSourceSize(t.GetWidth(), t.GetHeight());
    areaAverage(t, s.width, s.height);
    const CopySize f = FillSize(s.width, s.height, W, H);
    WallpaperRenderer::bicubicAreaResize(t, f.width, f.height);
    Image canvas;
    canvas.Create(W, H, 24);
    const CopyPlace at = PlaceByBasePoint(BasePoint(base), W, H, f.width, f.height);
    t.Draw2(canvas, at.x, at.y, f.width, f.height);
    return canvas;
}

TEST(FillAndFit, BlurredBackgroundIsTheWholeResampleCut) {
    // Pictures around a 32nd of the screen and beyond, on screens of odd
    // sizes; the last screen is smaller than the reduced picture, which is
    // then averaged down on the way.
    const long cases[][4] = {{150, 70, 97, 53}, {33, 200, 64, 48}, {1, 90, 61, 47}, {300, 9, 40, 41}, {400, 300, 3, 2},
                             // The reduced picture is the screen's size and is kept as it is.
                             {20, 30, 1, 1}, {20, 64, 1, 2}};
    for (const auto& c : cases)
        for (int base = 0; base < 9; ++base) {
            SCOPED_TRACE(std::to_string(c[0]) + "x" + std::to_string(c[1]) + " on " + std::to_string(c[2]) + "x" +
                         std::to_string(c[3]) + ", base point " + std::to_string(base));
            const Image picture = plasma(c[0], c[1]);
            Image canvas;
            canvas.Create(c[2], c[3], 24);
            ASSERT_TRUE(PaintBackground(picture, c[0], c[1], BackgroundPaint{Background::Blurred, 0, BasePoint(base)}, canvas));
            EXPECT_EQ(bytesOf(blurredTheLongWay(picture, c[2], c[3], base)), bytesOf(canvas));
        }
}

// The part of a whole resample to tw x th, cut out at (left, top).
std::vector<std::uint8_t> wholeThenCut(const Image& picture, long tw, long th, long left, long top, long w, long h,
                                       ResizeMethod method) {
    Image t;
    t.Copy(picture);
    const auto W = static_cast<std::uint32_t>(tw), H = static_cast<std::uint32_t>(th);
    if (method == ResizeMethod::Bilinear) WallpaperRenderer::bilinearFilter(t, W, H);
    else if (method == ResizeMethod::AreaThenBicubic) WallpaperRenderer::bicubicAreaResize(t, W, H);
    else WallpaperRenderer::bilinearAreaResize(t, W, H);
    Image canvas;
    canvas.Create(w, h, 24);
    t.Draw2(canvas, -left, -top, tw, th);
    return bytesOf(canvas);
}

TEST(FillAndFit, ShownPartIsTheWholeResampleCut) {
    // Shrunk on both axes, enlarged on both, enlarged on one and kept on the
    // other; a part at each corner and inside.
    const long cases[][4] = {{90, 70, 41, 33}, {13, 7, 52, 29}, {1, 9, 37, 40}, {12, 5, 12, 31}, {23, 1, 90, 4}};
    for (ResizeMethod method : {ResizeMethod::Bilinear, ResizeMethod::AreaThenBicubic, ResizeMethod::AreaThenBilinear})
        for (const auto& c : cases) {
            const long tw = c[2], th = c[3], w = tw * 2 / 3, h = th / 2 + 1;
            const long places[][2] = {{0, 0}, {tw - w, th - h}, {(tw - w) / 2, 1}, {tw - w, 0}};
            for (const auto& p : places) {
                SCOPED_TRACE("method " + std::to_string(int(method)) + ", " + std::to_string(c[0]) + "x" +
                             std::to_string(c[1]) + " to " + std::to_string(tw) + "x" + std::to_string(th) +
                             ", part at " + std::to_string(p[0]) + "," + std::to_string(p[1]));
                const Image picture = plasma(c[0], c[1]);
                Image part;
                part.Copy(picture);
                ASSERT_TRUE(ResampleShownPart(part, tw, th, p[0], p[1], w, h, method));
                ASSERT_EQ(std::uint32_t(w), part.GetWidth());
                ASSERT_EQ(std::uint32_t(h), part.GetHeight());
                EXPECT_EQ(wholeThenCut(picture, tw, th, p[0], p[1], w, h, method), bytesOf(part));
            }
        }
}

TEST(FillAndFit, BackgroundColourAndBlack) {
    const Image picture = plasma(5, 5);
    Image canvas;
    canvas.Create(7, 3, 24);
    ASSERT_TRUE(PaintBackground(picture, 5, 5, BackgroundPaint{Background::Colour, 0x3A7FC4, BasePoint::TopLeft}, canvas));
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 7; ++x) {
            const RGBQuad c = canvas.GetPixelColor(x, y);
            EXPECT_EQ(0x3A, c.red);
            EXPECT_EQ(0x7F, c.green);
            EXPECT_EQ(0xC4, c.blue);
        }
    ASSERT_TRUE(PaintBackground(picture, 5, 5, BackgroundPaint{}, canvas));
    EXPECT_EQ(std::vector<std::uint8_t>(7 * 3 * 3, 0), bytesOf(canvas));
}

}  // namespace
