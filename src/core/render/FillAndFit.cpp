#include "core/render/FillAndFit.h"

#include <algorithm>
#include <cstring>

#include "core/render/Resamplers.h"
#include "core/render/WallpaperRenderer.h"

using imaging::Image;

CopySize FillSize(long iw, long ih, long W, long H) {
    const double r = std::min(double(iw) / W, double(ih) / H);
    const double s = 1 / r;
    return CopySize{std::max(W, static_cast<long>(iw * s + 0.5)), std::max(H, static_cast<long>(ih * s + 0.5))};
}

CopySize FitSize(long iw, long ih, long W, long H) {
    const double r = std::max(double(iw) / W, double(ih) / H);
    const double s = 1 / r;
    return CopySize{std::max(1L, static_cast<long>(iw * s)), std::max(1L, static_cast<long>(ih * s))};
}

CopyPlace PlaceByBasePoint(BasePoint basePoint, long W, long H, long tw, long th) {
    int point = static_cast<int>(basePoint);
    if (point < 0 || point > 8) point = 0;
    const int col = point % 3, row = point / 3;
    return CopyPlace{col == 0 ? 0 : col == 1 ? (W - tw) / 2 : W - tw, row == 0 ? 0 : row == 1 ? (H - th) / 2 : H - th};
}

CopySize BlurredSourceSize(long tw, long th) {
    return CopySize{std::max(1L, (tw + 31) / 32), std::max(1L, (th + 31) / 32)};
}

namespace {

bool paintBlurred(const Image& picture, long tw, long th, BasePoint basePoint, Image& canvas) {
    // The picture as it shows: 24 bits at tw x th.
    Image shown;
    const Image* t = &picture;
    if (picture.GetBpp() != 24 || long(picture.GetWidth()) != tw || long(picture.GetHeight()) != th) {
        if (!shown.Create(static_cast<std::uint32_t>(tw), static_cast<std::uint32_t>(th), 24)) return false;
        picture.Draw2(shown, 0, 0, tw, th);
        t = &shown;
    }
    const CopySize small = BlurredSourceSize(tw, th);
    Image reduced;
    if (!reduced.Create(static_cast<std::uint32_t>(small.width), static_cast<std::uint32_t>(small.height), 24))
        return false;
    areaAverageOf(*t, reduced);
    shown.Destroy();

    const long W = canvas.GetWidth(), H = canvas.GetHeight();
    const CopySize fill = FillSize(small.width, small.height, W, H);
    const CopyPlace at = PlaceByBasePoint(basePoint, W, H, fill.width, fill.height);
    const auto fw = static_cast<std::uint32_t>(fill.width), fh = static_cast<std::uint32_t>(fill.height);
    if (small.width <= fill.width && small.height <= fill.height) {
        // Enlarged on both axes (or kept): the bicubic resampler of the area
        // methods enlarges alone, so only the part on the canvas is computed.
        bicubicWindow(reduced, fw, fh, -at.x, -at.y, canvas);
        return true;
    }
    // A picture much larger than a tiny screen: averaged down on an axis first.
    WallpaperRenderer::bicubicAreaResize(reduced, fw, fh);
    if (!reduced.IsValid()) return false;
    reduced.Draw2(canvas, at.x, at.y, fill.width, fill.height);
    return true;
}

}  // namespace

bool PaintBackground(const Image& picture, long tw, long th, const BackgroundPaint& background, Image& canvas) {
    if (!canvas.IsValid() || canvas.GetBpp() != 24) return false;
    switch (background.kind) {
    case Background::Colour: {
        const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(background.colour & 0xFF),
                                     static_cast<std::uint8_t>((background.colour >> 8) & 0xFF),
                                     static_cast<std::uint8_t>((background.colour >> 16) & 0xFF)};
        for (std::uint32_t y = 0; y < canvas.GetHeight(); ++y) {
            std::uint8_t* d = canvas.row(y);
            for (std::uint32_t x = 0; x < canvas.GetWidth(); ++x, d += 3) std::memcpy(d, bgr, 3);
        }
        return true;
    }
    case Background::Blurred:
        if (!picture.IsValid() || tw <= 0 || th <= 0) return false;
        return paintBlurred(picture, tw, th, background.basePoint, canvas);
    default: canvas.Clear(0); return true;
    }
}
