/*
 * Turns a picture file into the wallpaper bitmap in three steps that work on one Image in place:
 * load, effects, composition. The effects see the picture at its own size, since scaling happens
 * only during composition. Composition reads its choices from app_, then either writes the picture
 * alone for centring or tiles it over a screen-sized 24-bit canvas. The resize helpers serve that
 * second path and also change the image they are given. Failures found while composing leave as
 * ChangeError.
 */
#include "core/render/WallpaperChanger.h"

#include <algorithm>
#include <new>

#include "core/catalogue/ImageFormat.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/render/ChangeError.h"
#include "core/render/CpxDib.h"
#include "core/render/Resamplers.h"
#include "core/settings/PictoraApp.h"

using imaging::Image;
using imaging::RGBQuad;

// A dot counts only after the last separator: "pics.old/cat" has no extension, although its folder
// has a dot. An unknown extension, a negative number from GetImageFormat, is loaded as format 0.
bool LoadImageFile(const std::string& path, Image& image) {
    std::size_t dot = path.rfind('.');
    std::size_t sep = path.find_last_of("/\\");
    std::string ext = dot != std::string::npos && (sep == std::string::npos || dot > sep) ? path.substr(dot) : "";
    int format = GetImageFormat(ext);
    return image.Load(path, format < 0 ? 0 : format);
}

// The order shows in the result: the negative inverts colours already turned grey or sepia, and
// the blur softens the dither pattern. Within a pair the first setting wins, so grey hides sepia
// and dither 0 hides dither 1.
void WallpaperChanger::ApplyEffects(Image& image) {
    const CPictoraApp& a = app_;
    if (a.bGraphFlipLR) image.Mirror();
    if (a.bGraphFlipUD) image.Flip();
    if (a.bGraphWhiteAndBlack) image.GrayScale();
    else if (a.bGraphSepiaColor) sepiaFilter(image);
    if (a.bGraphNegative) image.Negative();
    if (a.bGraphDitherType1) image.Dither(0);
    else if (a.bGraphDitherType2) image.Dither(1);
    if (a.bGraphBlur) {
        // Nine weights of 1 with the divisor 9 make each pixel the mean of its 3 by 3
        // neighbourhood, so overall brightness stays.
        static const long ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        image.Filter(ones, 3, 9, 0);
    }
}

namespace {

// Sepia of one colour: the luminance in 1/1024 steps, tinted.
RGBQuad sepia(RGBQuad c) {
    // The weights add up to just over 1024, so white still gives 255 after the shift, and comes
    // out as blue 145, green 200, red 240.
    int t = static_cast<int>(c.red * 306.085888 + c.green * 600.689664 + c.blue * 117.225472);
    int y = t >> 10;
    return RGBQuad{static_cast<std::uint8_t>(y * 145 / 255), static_cast<std::uint8_t>(y * 200 / 255),
                   static_cast<std::uint8_t>(y * 240 / 255), c.reserved};
}

}  // namespace

void WallpaperChanger::sepiaFilter(Image& image) {
    if (!image.IsValid()) return;
    if (image.GetBpp() == 24) {
        for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
            std::uint8_t* p = image.row(y);
            for (std::uint32_t x = 0; x < image.GetWidth(); ++x, p += 3) {
                RGBQuad s = sepia(RGBQuad{p[0], p[1], p[2], 0});
                p[0] = s.blue;
                p[1] = s.green;
                p[2] = s.red;
            }
        }
        return;
    }
    // A palette image keeps its palette: each pixel becomes the entry nearest
    // to the sepia of its colour, which depends only on its old index.
    std::uint8_t map[256];
    const auto& pal = image.palette();
    // The table is filled before any pixel changes, which takes one palette search per entry
    // instead of one per pixel. Indices beyond the palette map to 0, so no slot stays unset.
    for (std::size_t i = 0; i < 256; ++i) map[i] = i < pal.size() ? image.GetNearestIndex(sepia(pal[i])) : 0;
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x)
            image.SetPixelIndex(x, y, map[image.GetPixelIndex(x, y)]);
}

void WallpaperChanger::bilinearFilter(Image& image, std::uint32_t width, std::uint32_t height) {
    try {
        // A false result is thrown so that it ends in the catch-all below, giving callers a
        // ChangeError either way.
        if (!bilinearResize(image, width, height)) throw std::bad_alloc();
    } catch (const ChangeError&) {
        throw;
    } catch (...) {
        throw ChangeError("bilinearFilterで例外が発生");
    }
}

void WallpaperChanger::areaResize(Image& image, std::uint32_t w, std::uint32_t h, bool bicubic) {
    if (!image.IsValid()) return;
    // Everything after this works on 24-bit pixels, whatever depth came in.
    if (image.GetBpp() > 24) image.DecreaseBpp(24, true);
    else if (image.GetBpp() < 24) image.IncreaseBpp(24);
    const std::uint32_t iw = image.GetWidth(), ih = image.GetHeight();
    auto enlarge = [&] {
        if (bicubic) bicubicResize(image, w, h);
        else image.Resample(w, h, 0);
    };
    // Shrinking is done by area averaging and comes before any enlarging. For 1000x3000 to
    // 1500x1000, the height is first averaged down to 1000x1000, then the width is enlarged. The
    // bicubic flag matters only when a side grows.
    if (iw > w && ih > h) {
        areaAverage(image, w, h);
    } else if (iw < w) {
        if (ih > h) areaAverage(image, iw, h);
        enlarge();
    } else if (ih < h) {
        // A width that differs here can only be larger, as the smaller case was taken above.
        if (iw != w) areaAverage(image, w, ih);
        enlarge();
    }
}

void WallpaperChanger::bicubicAreaResize(Image& image, std::uint32_t w, std::uint32_t h) {
    areaResize(image, w, h, true);
}

void WallpaperChanger::bilinearAreaResize(Image& image, std::uint32_t w, std::uint32_t h) {
    areaResize(image, w, h, false);
}

bool WallpaperChanger::createTempFile(Image& image) {
    Desktop& desktop = *app_.ports().desktop;
    FileSystem& fs = *app_.ports().fileSystem;
    const std::string target = outputPath.empty() ? app_.szTempPath + "corvella.bmp" : outputPath;
    try {
        const Desktop::Size screen = desktop.screenSize();
        const long W = screen.width, H = screen.height;
        const long iw = image.GetWidth(), ih = image.GetHeight();
        if (W <= 0 || H <= 0 || iw <= 0 || ih <= 0) throw ChangeError("CreateDibに失敗しました。");

        // The image's share of the screen in per cent. Worked out in 64 bits:
        // a photo of some tens of megapixels overflows 32.
        const long long share = (static_cast<long long>(iw) * ih * 100) / (static_cast<long long>(W) * H);
        bool scaled = false, aligned = false, centre = false;
        // With nShikii at 50, an 800x600 picture on a 1920x1080 screen has a share of 23: method 3
        // centres it, while method 4 tiles it at its own size.
        switch (app_.nMethod) {
        case 0: aligned = true; break;
        case 1: centre = true; break;
        case 2:
            scaled = true;
            aligned = app_.bPreserveAspect != 0;
            break;
        case 3:
            if (share >= app_.nShikii) scaled = aligned = true;
            else centre = true;
            break;
        case 4:
            aligned = true;
            scaled = share >= app_.nShikii;
            break;
        default: break;
        }

        centred = centre;
        if (centre) {
            desktop.setTileWallpaper("0");
            if (!fs.replaceFile(target, image.EncodeBmp())) throw ChangeError("壁紙ファイルの保存に失敗しました。");
            return true;
        }

        CpxDib canvas;
        if (!canvas.CreateDib(static_cast<int>(W), static_cast<int>(H), 24)) throw ChangeError("CreateDibに失敗しました。");

        long tw = iw, th = ih;
        if (scaled) {
            if (app_.bPreserveAspect) {
                // The tighter side decides: 3840x1080 on 1920x1080 gives r = 2 and a tile of
                // 1920x540, which fits whole.
                double r = std::max(double(iw) / W, double(ih) / H);
                double s = 1 / r;
                tw = static_cast<long>(iw * s);
                th = static_cast<long>(ih * s);
            } else {
                tw = W;
                th = H;
            }
        }
        // A sliver of an image can fit to a width or height of 0; a tile of
        // at least one pixel keeps the tiling loops finite.
        tw = std::max(tw, 1L);
        th = std::max(th, 1L);

        long x0 = 0, y0 = 0;
        if (aligned) {
            int point = app_.nTileStartPoint;
            if (point < 0 || point > 8) point = 0;
            const int col = point % 3, row = point / 3;
            x0 = col == 0 ? 0 : col == 1 ? (W - tw) / 2 : W - tw;
            y0 = row == 0 ? 0 : row == 1 ? (H - th) / 2 : H - th;
            // Steps back by whole tiles, rounded up, so the first copy starts at or before the
            // edge while the chosen alignment holds. A centred tile 500 wide on 1920 starts at
            // 710, goes back two tiles to -290, and a later copy still lands on 710.
            if (x0 > 0) x0 -= ((x0 + tw - 1) / tw) * tw;
            if (y0 > 0) y0 -= ((y0 + th - 1) / th) * th;
        }

        if (scaled) {
            const auto w = static_cast<std::uint32_t>(tw), h = static_cast<std::uint32_t>(th);
            switch (app_.nResizeMethod) {
            case 1: bilinearFilter(image, w, h); break;
            case 2: bicubicAreaResize(image, w, h); break;
            case 3: bilinearAreaResize(image, w, h); break;
            default: break;
            }
        }

        // Relies on tw and th being at least 1 and on x0 and y0 not being positive, or a strip at
        // the left or top would stay unpainted.
        for (long x = x0; x < W; x += tw)
            for (long y = y0; y < H; y += th) image.Draw2(canvas.pixels(), x, y, tw, th);

        // The file is replaced only once the canvas is complete, so an earlier failure leaves the
        // previous bitmap in place.
        if (!fs.replaceFile(target, canvas.SaveBmp()))
            throw ChangeError(app_.szTempPath + "corvella.bmp が開けません");
        return true;
    } catch (const ChangeError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ChangeError("CreateDibに失敗しました。");
    }
}
