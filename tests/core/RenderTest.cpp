#include <gtest/gtest.h>

#include "Fakes.h"
#include "core/render/ChangeError.h"
#include "core/render/Resamplers.h"
#include "core/render/WallpaperRenderer.h"
#include "core/services/ShowMessage.h"

using imaging::Image;
using imaging::RGBQuad;

namespace {

// The levels run row by row from the top, so the vector must hold at least w * h values; pixel (x,
// y) takes entry y * w + x.
Image grey(std::uint32_t w, std::uint32_t h, std::vector<int> levels) {
    Image im;
    im.Create(w, h, 24);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            auto v = static_cast<std::uint8_t>(levels[y * w + x]);
            im.SetPixelColor(x, y, RGBQuad{v, v, v, 0});
        }
    return im;
}

// Reads the blue channel alone, which is enough because the three channels of a grey pixel are
// equal.
std::vector<int> levels(const Image& im) {
    std::vector<int> out;
    for (std::uint32_t y = 0; y < im.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < im.GetWidth(); ++x) out.push_back(im.GetPixelColor(x, y).blue);
    return out;
}

TEST(Resample, AreaAverageRoundsTheWeightedMean) {
    // Means of the 2 x 2 blocks: 25.25, 25.5, 0.75, 254.5.
    Image im = grey(4, 4, {25, 25, 25, 26, 25, 26, 25, 26, 0, 1, 255, 254, 1, 1, 254, 255});
    areaAverage(im, 2, 2);
    EXPECT_EQ(24, im.GetBpp());
    // Halves round up: 25.5 gives 26 and 254.5 gives 255, while 0.75 giving 1 rules out plain
    // truncation.
    EXPECT_EQ((std::vector<int>{25, 26, 1, 255}), levels(im));
    // Three columns to two: the middle one counts half into each side.
    Image row = grey(3, 1, {0, 100, 200});
    areaAverage(row, 2, 1);
    // Each target column covers 1.5 source columns: (0 + 100 / 2) / 1.5 = 33.3 and (100 / 2 + 200)
    // / 1.5 = 166.7.
    EXPECT_EQ((std::vector<int>{33, 167}), levels(row));
}

TEST(Resample, BilinearKeepsEdgesAndSameSize) {
    // Six different levels, so that a shift by one pixel in either direction would show.
    Image im = grey(3, 2, {10, 20, 30, 40, 50, 60});
    Image same;
    same.Copy(im);
    ASSERT_TRUE(bilinearResize(same, 3, 2));
    EXPECT_EQ(levels(im), levels(same));
    // Enlarging 2 -> 4: x = 0, 0.5, 1, 1.5; the last column repeats itself
    // rather than mixing with black.
    Image row = grey(2, 1, {100, 200});
    ASSERT_TRUE(bilinearResize(row, 4, 1));
    EXPECT_EQ((std::vector<int>{100, 150, 200, 200}), levels(row));
}

TEST(Resample, BicubicOvershootIsClamped) {
    Image edge = grey(4, 1, {0, 0, 255, 255});
    bicubicResize(edge, 16, 1);
    std::vector<int> v = levels(edge);
    // Left of the edge the cubic dips below 0 and right of it rises above
    // 255: both are clamped instead of wrapping round.
    EXPECT_EQ(0, v[0]);
    EXPECT_EQ(255, v[15]);
    // A value may fall at most 71 below its left neighbour, which leaves room for ringing; a
    // wrapped value would drop by far more.
    for (int i = 1; i < 16; ++i) EXPECT_GE(v[i] + 1, v[i - 1] - 70) << i;  // no wrap-around jumps
    // Weight 1 at distance 0 and 0 at distances 1 and 2 mean that a source pixel hit exactly is
    // kept unmixed. The negative weight between 1 and 2 causes the overshoot, and -0.5 checks that
    // the sign of the distance does not matter. Half way between pixels the four weights add up to
    // 1: 2 * 0.625 - 2 * 0.125.
    EXPECT_DOUBLE_EQ(1.0, cubicWeight(0));
    EXPECT_DOUBLE_EQ(0.0, cubicWeight(1));
    EXPECT_DOUBLE_EQ(0.0, cubicWeight(2));
    EXPECT_DOUBLE_EQ(-0.125, cubicWeight(1.5));
    EXPECT_DOUBLE_EQ(0.625, cubicWeight(-0.5));
}

// The settings are changed after the renderer is built and still take effect, so a test sets them
// just before it calls the renderer.
struct Changer : testing::Test {
    FakeApp f;
    WallpaperRenderer renderer_{f.settings, f.ports};
    WallpaperRenderer& renderer() { return renderer_; }
    Changer() {
        f.read("");
        f.settings.wallpaperFolder = P({"w", ""});
    }
    // Returns a copy of the written file; if nothing was written, the lookup creates an empty
    // entry and the string is empty.
    std::string out() { return f.fs.files[P({"w", "corvella.bmp"})]; }
    // A pixel of the written 24-bit bottom-up bitmap.
    RGBQuad at(const std::string& bmp, int x, int y) {
        // Valid for a bitmap of the screen's size, not for a centred one, which keeps the
        // picture's own size. Pixels start after 54 header bytes, rows are padded to a multiple of
        // four bytes (10 pixels: 30 becomes 32), and row y = 0 is stored last.
        int w = f.desktop.screen.width, h = f.desktop.screen.height;
        std::size_t stride = (3 * std::size_t(w) + 3) & ~std::size_t(3);
        std::size_t off = 54 + std::size_t(h - 1 - y) * stride + 3 * std::size_t(x);
        return RGBQuad{std::uint8_t(bmp[off]), std::uint8_t(bmp[off + 1]), std::uint8_t(bmp[off + 2]), 0};
    }
    // An image whose top-left pixel is red and the rest blue, to find copies.
    Image marked(std::uint32_t w, std::uint32_t h) {
        Image im;
        im.Create(w, h, 24);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) im.SetPixelColor(x, y, RGBQuad{200, 0, 0, 0});
        im.SetPixelColor(0, 0, RGBQuad{0, 0, 255, 0});
        return im;
    }
    // Demands the full 255, so a mark blended with its blue neighbours by resampling does not
    // count.
    bool isMark(const std::string& bmp, int x, int y) { return at(bmp, x, y).red == 255; }
};

TEST_F(Changer, SepiaOfWhiteAndOfAColour) {
    Image im;
    im.Create(2, 1, 24);
    im.SetPixelColor(0, 0, RGBQuad{255, 255, 255, 0});
    im.SetPixelColor(1, 0, RGBQuad{200, 150, 100, 0});
    WallpaperRenderer::sepiaFilter(im);
    RGBQuad w = im.GetPixelColor(0, 0), c = im.GetPixelColor(1, 0);
    EXPECT_EQ((std::vector<int>{240, 200, 145}), (std::vector<int>{w.red, w.green, w.blue}));
    // The numbers agree with a brightness of 0.299 * 100 + 0.587 * 150 + 0.114 * 200 = 140.75, cut
    // to 140 and scaled by the white result: 240 * 140 / 255 = 131.8, then 109.8 and 79.6, each
    // cut.
    EXPECT_EQ((std::vector<int>{131, 109, 79}), (std::vector<int>{c.red, c.green, c.blue}));
}

TEST_F(Changer, EffectsRunInTheirOrder) {
    f.settings.grayscale = f.settings.sepia = f.settings.negative = true;
    Image im = grey(2, 1, {0, 200});
    im.SetPixelColor(0, 0, RGBQuad{0, 0, 255, 0});
    renderer().applyEffects(im);
    EXPECT_EQ(8, im.GetBpp());  // grey wins over sepia
    EXPECT_EQ((std::vector<int>{255 - 76, 55}), levels(im));
    f.settings.grayscale = f.settings.sepia = f.settings.negative = false;
    f.settings.ditherType1 = f.settings.ditherType2 = true;
    Image flat = grey(4, 4, std::vector<int>(16, 128));
    renderer().applyEffects(flat);
    EXPECT_EQ(1, flat.GetBpp());
    // Error diffusion, not the ordered pattern: level 128 is black first.
    EXPECT_EQ(0, flat.GetPixelIndex(0, 0));
}

TEST_F(Changer, TileAlignsACopyOnTheBasePoint) {
    f.settings.displayStyle = DisplayStyle::Tile;
    f.settings.tileStartPoint = BasePoint::Centre;
    Image im = marked(100, 100);
    ASSERT_TRUE(renderer().writeBitmap(im));
    std::string bmp = out();
    ASSERT_EQ(54u + 1024 * 3 * 768, bmp.size());
    EXPECT_EQ(std::string("BM\0\0\0\0", 6), bmp.substr(0, 6));
    EXPECT_TRUE(isMark(bmp, 462, 334));
    EXPECT_TRUE(isMark(bmp, 62, 34));   // x0 = -38, y0 = -66: copies every 100 from there
    EXPECT_FALSE(isMark(bmp, 0, 0));
    EXPECT_TRUE(f.desktop.tileWallpaper.empty());
}

TEST_F(Changer, FitWithAspectStacksCopiesAroundTheCentre) {
    f.settings.displayStyle = DisplayStyle::Fit;
    f.settings.keepAspectRatio = true;
    f.settings.tileStartPoint = BasePoint::Centre;
    f.settings.resizeMethod = ResizeMethod::Nearest;
    Image im = marked(1600, 900);
    ASSERT_TRUE(renderer().writeBitmap(im));
    std::string bmp = out();
    // Tiles of 1024 x 576 at y = -480, 96 and 672.
    EXPECT_TRUE(isMark(bmp, 0, 96));
    EXPECT_TRUE(isMark(bmp, 0, 672));
    EXPECT_FALSE(isMark(bmp, 0, 95));
    EXPECT_FALSE(isMark(bmp, 0, 0));
}

TEST_F(Changer, StyleByShareOfTheScreen) {
    struct {
        int method;
        std::uint32_t w, h;
        bool centred;
    } cases[] = {{3, 480, 480, true}, {4, 480, 480, false}, {3, 600, 400, false}, {1, 10, 10, true}};
    for (const auto& c : cases) {
        f.settings.displayStyle = DisplayStyle(c.method);
        f.settings.sizeThresholdPercent = 30;
        f.desktop.tileWallpaper.clear();
        Image im = marked(c.w, c.h);
        ASSERT_TRUE(renderer().writeBitmap(im));
        EXPECT_EQ(c.centred, renderer().centred()) << c.method << " " << c.w;
        if (c.centred) {
            EXPECT_EQ(std::vector<std::string>{"0"}, f.desktop.tileWallpaper);
            EXPECT_EQ(c.w, static_cast<std::uint32_t>(std::uint8_t(out()[18]) | std::uint8_t(out()[19]) << 8));
        }
    }
}

TEST_F(Changer, ThinImageFitsToAtLeastOnePixel) {
    f.settings.displayStyle = DisplayStyle::Fit;
    f.settings.keepAspectRatio = true;
    f.settings.resizeMethod = ResizeMethod::Bilinear;
    f.desktop.screen = {64, 48};
    Image im = marked(1, 5000);
    ASSERT_TRUE(renderer().writeBitmap(im));
    EXPECT_EQ(1u, im.GetWidth());
    // 5000 * (1 / (5000 / 48.0)) falls just short of 48 and is truncated.
    EXPECT_EQ(47u, im.GetHeight());
}

TEST_F(Changer, UnknownStyleTilesFromTheCorner) {
    f.settings.displayStyle = DisplayStyle(9);
    f.settings.tileStartPoint = BasePoint::BottomRight;
    Image im = marked(100, 100);
    ASSERT_TRUE(renderer().writeBitmap(im));
    EXPECT_TRUE(isMark(out(), 0, 0));
    EXPECT_TRUE(isMark(out(), 100, 700));
}

// A base point or a resize method that no choice names, read from a file,
// draws as the top-left base point and as no resampling do.
TEST_F(Changer, NumbersNoChoiceNamesDrawAsTheirFallbacks) {
    struct Case {
        const char* name;
        const char* stored;
        const char* fallback;
    } cases[] = {
        {"base point", "nMethod=0\r\nnTileStartPoint=12\r\n", "nMethod=0\r\nnTileStartPoint=0\r\n"},
        {"negative base point", "nMethod=4\r\nnTileStartPoint=-1\r\nnShikii=0\r\n",
         "nMethod=4\r\nnTileStartPoint=0\r\nnShikii=0\r\n"},
        {"resize method", "nMethod=2\r\nnResizeMethod=7\r\n", "nMethod=2\r\nnResizeMethod=0\r\n"},
    };
    const Image picture = grey(3, 2, {10, 200, 30, 90, 50, 250});
    auto drawn = [&](const char* app) {
        f.read(std::string("[app]\r\n") + app + "szTempPath=" + P({"w", ""}) + "\r\n");
        Image im;
        im.Copy(picture);
        EXPECT_TRUE(renderer().writeBitmap(im));
        return out();
    };
    for (const Case& c : cases) {
        // Compared whole: a diff of two bitmaps would take too long to print.
        const std::string stored = drawn(c.stored);
        EXPECT_TRUE(drawn(c.fallback) == stored) << c.name;
    }
    // A picture bigger than one pixel, scaled, is not one flat colour: the
    // comparison above sees a difference of resampling.
    const std::string bilinear = drawn("nMethod=2\r\nnResizeMethod=1\r\n");
    EXPECT_FALSE(drawn("nMethod=2\r\nnResizeMethod=0\r\n") == bilinear);
}

TEST_F(Changer, FailedWriteKeepsThePreviousBitmap) {
    f.fs.files[P({"w", "corvella.bmp"})] = "previous";
    f.fs.failWrites = true;
    Image im = marked(10, 10);
    try {
        renderer().writeBitmap(im);
        FAIL() << "no error thrown";
    } catch (const ChangeError& e) {
        EXPECT_EQ("CannotOpenPath: " + P({"w", ""}) + "corvella.bmp", e.what());
        EXPECT_EQ(UiText::CannotOpenPath, e.id());
    }
    EXPECT_EQ("previous", out());
    // Shown once here, with the system's last error, before it is passed on.
    EXPECT_EQ(std::vector<std::string>{"BitmapNotWritten: CannotOpenPath: " + P({"w", ""}) + "corvella.bmp | " +
                                       f.messages.lastError},
              f.messages.shown);
}

TEST(ShowMessage, PutsTheValuesInAndCutsAt511BytesOnACharacterBoundary) {
    FakeApp f;
    // 509 bytes leave room for two more and the next character needs three, so it is dropped whole
    // and the text ends at 509.
    std::string longText(509, 'a');
    f.messages.words[UiText::CannotOpenPath] = "%1%2";
    ShowMessage(f.ports, UiText::CannotOpenPath, {longText, "あい"});  // three bytes each
    ASSERT_EQ(1u, f.messages.shown.size());
    EXPECT_EQ(longText, f.messages.shown[0]);
    // Values go where the words put them, in any order; %% is a percent sign,
    // a number with no value stands for nothing.
    f.messages.words[UiText::FileNotDeleted] = "%2 (%1) 100%% %3";
    ShowMessage(f.ports, UiText::FileNotDeleted, {"C:\\a.lnk", "denied"});
    EXPECT_EQ("denied (C:\\a.lnk) 100% ", f.messages.shown[1]);
    // Without words, the name and the values.
    ShowMessage(f.ports, UiText::SettingsNotSaved, {"C:\\x.ini", "full"});
    EXPECT_EQ("SettingsNotSaved: C:\\x.ini | full", f.messages.shown[2]);
    // Two letters and a three-byte character make 5 bytes: a limit of 4 falls inside the character
    // and keeps the letters alone.
    EXPECT_EQ("ab", cutUtf8("ab\xE3\x81\x82", 4));
    EXPECT_EQ("ab\xE3\x81\x82", cutUtf8("ab\xE3\x81\x82", 5));
    Ports none;
    ShowMessage(none, UiText::TimerNotStarted);  // no message box: nothing happens
    EXPECT_EQ("Welcome", TextOf(none, UiText::Welcome));
}

}  // namespace
