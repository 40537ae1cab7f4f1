/*
 * Works out where a scaled picture lies on its canvas, computes just the part of it that shows,
 * and paints what lies behind it. The size and place helpers are plain arithmetic; the blurred
 * background chains them, shrinking the picture to about a 32nd, enlarging that until it covers
 * the canvas and placing it by the same base point rule. The resampling functions work on windows:
 * they take the full scaled size plus an offset and produce pixels for that window alone. Failure
 * is reported as false, and no state is kept between calls.
 */
#include "core/render/FillAndFit.h"

#include <algorithm>
#include <cstring>

#include "core/render/Resamplers.h"
#include "core/render/WallpaperRenderer.h"

using imaging::Image;

// The smaller ratio decides, so the result covers W x H and may overhang on one axis: 400x300 on
// 1920x1080 gives s = 4.8 and 1920x1440. The max keeps rounding from leaving a side short of the
// canvas. All four sizes must be positive, as they are divided by or inverted.
CopySize FillSize(long iw, long ih, long W, long H) {
    const double r = std::min(double(iw) / W, double(ih) / H);
    const double s = 1 / r;
    return CopySize{std::max(W, static_cast<long>(iw * s + 0.5)), std::max(H, static_cast<long>(ih * s + 0.5))};
}

// The larger ratio decides, so the whole picture fits inside: 400x200 in 800x800 gives 800x400.
// Sizes are cut down, not rounded, and a very thin picture keeps one pixel: 1024x1 in 128x128
// gives 128x1, not 128x0.
CopySize FitSize(long iw, long ih, long W, long H) {
    const double r = std::max(double(iw) / W, double(ih) / H);
    const double s = 1 / r;
    return CopySize{std::max(1L, static_cast<long>(iw * s)), std::max(1L, static_cast<long>(ih * s))};
}

// The base point counts row by row through a 3x3 grid: 5 is column 2, row 1, so the right edge at
// middle height. Values outside 0 to 8 fall back to the top left. A picture larger than the canvas
// gets a negative offset.
CopyPlace PlaceByBasePoint(BasePoint basePoint, long W, long H, long tw, long th) {
    int point = static_cast<int>(basePoint);
    if (point < 0 || point > 8) point = 0;
    const int col = point % 3, row = point / 3;
    return CopyPlace{col == 0 ? 0 : col == 1 ? (W - tw) / 2 : W - tw, row == 0 ? 0 : row == 1 ? (H - th) / 2 : H - th};
}

// Divides by 32 rounding up, so 1920x1080 becomes 60x34 and no side falls to zero.
CopySize BlurredSourceSize(long tw, long th) {
    return CopySize{std::max(1L, (tw + 31) / 32), std::max(1L, (th + 31) / 32)};
}

namespace {

bool paintBlurred(const Image& picture, long tw, long th, BasePoint basePoint, Image& canvas) {
    // The picture as it shows: 24 bits at tw x th.
    Image shown;
    const Image* t = &picture;
    // A picture that already has the shown size and depth is read directly, which saves a
    // full-size copy.
    if (picture.GetBpp() != 24 || long(picture.GetWidth()) != tw || long(picture.GetHeight()) != th) {
        if (!shown.Create(static_cast<std::uint32_t>(tw), static_cast<std::uint32_t>(th), 24)) return false;
        picture.Draw2(shown, 0, 0, tw, th);
        t = &shown;
    }
    const CopySize small = BlurredSourceSize(tw, th);
    Image reduced;
    if (!reduced.Create(static_cast<std::uint32_t>(small.width), static_cast<std::uint32_t>(small.height), 24))
        return false;
    areaAverageWindow(*t, reduced.GetWidth(), reduced.GetHeight(), 0, 0, reduced);
    // The full-size copy is no longer needed once reduced is made; t may point to it, so t must
    // not be read after this.
    shown.Destroy();

    const long W = canvas.GetWidth(), H = canvas.GetHeight();
    const CopySize fill = FillSize(small.width, small.height, W, H);
    const CopyPlace at = PlaceByBasePoint(basePoint, W, H, fill.width, fill.height);
    const auto fw = static_cast<std::uint32_t>(fill.width), fh = static_cast<std::uint32_t>(fill.height);
    // Since fill covers the canvas, at is never positive and its negation is the window's offset.
    // With 60x34 on 1920x1080, fill is 1920x1088; a centred base point puts it at y = -4, so the
    // window starts at row 4.
    if (small.width <= fill.width && small.height <= fill.height &&
        (small.width < fill.width || small.height < fill.height)) {
        // Enlarged (on one axis at least, and shrunk on none): the area
        // methods' bicubic resampler enlarges alone, so only the part on the
        // canvas is computed.
        bicubicWindow(reduced, fw, fh, -at.x, -at.y, canvas);
        return true;
    }
    // Kept as it is, or, for a picture much larger than a tiny screen,
    // averaged down on an axis first.
    WallpaperRenderer::bicubicAreaResize(reduced, fw, fh);
    if (!reduced.IsValid()) return false;
    reduced.Draw2(canvas, at.x, at.y, fill.width, fill.height);
    return true;
}

// The part w x h at (left, top) of bilinear enlarging to width x height with
// the image kit's arithmetic: each pixel's four weights made first, then
// applied. The source is 24 bits.
void kitBilinearWindow(const Image& src, std::uint32_t width, std::uint32_t height, std::uint32_t left,
                       std::uint32_t top, Image& out) {
    const std::uint32_t iw = src.GetWidth(), ih = src.GetHeight();
    const BilinearAxis cols(width, iw, left, out.GetWidth()), rows(height, ih, top, out.GetHeight());
    for (std::uint32_t y = 0; y < out.GetHeight(); ++y) {
        const std::uint8_t *r0 = src.row(rows.at[y]), *r1 = src.row(rows.next[y]);
        const double fy = rows.f[y];
        std::uint8_t* d = out.row(y);
        for (std::uint32_t x = 0; x < out.GetWidth(); ++x, d += 3) {
            const std::size_t i0 = 3 * std::size_t(cols.at[x]), i1 = 3 * std::size_t(cols.next[x]);
            const double fx = cols.f[x];
            // The four weights add up to 1, and the sum is truncated, not rounded, when stored as
            // a byte.
            const double a = (1 - fx) * (1 - fy), b = fx * (1 - fy), c = (1 - fx) * fy, e = fx * fy;
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<std::uint8_t>(r0[i0 + k] * a + r0[i1 + k] * b + r1[i0 + k] * c + r1[i1 + k] * e);
        }
    }
}

}  // namespace

// Replaces the image with the w x h part at (left, top) of its tw x th scaled form. On false the
// image keeps its size and the caller still has to scale it whole, but the area methods may
// already have turned it into 24 bits.
bool ResampleShownPart(Image& image, long tw, long th, long left, long top, long w, long h, ResizeMethod method) {
    if (!image.IsValid() || w <= 0 || h <= 0 || left < 0 || top < 0 || left + w > tw || top + h > th) return false;
    const auto W = static_cast<std::uint32_t>(tw), H = static_cast<std::uint32_t>(th);
    const auto L = static_cast<std::uint32_t>(left), T = static_cast<std::uint32_t>(top);
    const auto pw = static_cast<std::uint32_t>(w), ph = static_cast<std::uint32_t>(h);
    Image out;
    switch (method) {
    case ResizeMethod::Bilinear: {
        // Read through the 24-bit form, as the whole resample reads.
        Image holder;
        const Image* src = &image;
        // The conversion is done on a copy, so the caller's image is untouched if a later step
        // fails.
        if (image.GetBpp() != 24) {
            holder.Copy(image);
            holder.IncreaseBpp(24);
            src = &holder;
        }
        if (!src->IsValid() || !out.Create(pw, ph, 24)) return false;
        // The axes map the full scaled size to the source but hold entries just for the window, so
        // y counts from the window's top.
        const BilinearAxis cols(W, src->GetWidth(), L, pw), rows(H, src->GetHeight(), T, ph);
        for (std::uint32_t y = 0; y < ph; ++y)
            bilinearRow(src->row(rows.at[y]), src->row(rows.next[y]), rows.f[y], cols, out.row(y));
        break;
    }
    case ResizeMethod::AreaThenBicubic:
    case ResizeMethod::AreaThenBilinear: {
        // As the area methods convert before they scale.
        if (image.GetBpp() > 24) image.DecreaseBpp(24, true);
        else if (image.GetBpp() < 24) image.IncreaseBpp(24);
        const long iw = image.GetWidth(), ih = image.GetHeight();
        if (!out.Create(pw, ph, 24)) return false;
        // The window route needs both axes to go the same way. A 4000x500 picture scaled to
        // 1920x1080 shrinks in width and grows in height, so it falls through to false.
        if (iw > tw && ih > th) {
            areaAverageWindow(image, W, H, L, T, out);
        } else if (iw <= tw && ih <= th && (iw < tw || ih < th)) {
            // Enlarged alone, with no averaging first.
            if (method == ResizeMethod::AreaThenBicubic) bicubicWindow(image, W, H, left, top, out);
            else kitBilinearWindow(image, W, H, L, T, out);
        } else {
            return false;  // averaged on one axis and enlarged on the other, or kept: made whole
        }
        break;
    }
    default: return false;
    }
    // The result replaces the source at the very end, because the resamplers read image while they
    // fill out.
    image = std::move(out);
    return true;
}

bool PaintBackground(const Image& picture, long tw, long th, const BackgroundPaint& background, Image& canvas) {
    if (!canvas.IsValid() || canvas.GetBpp() != 24) return false;
    switch (background.kind) {
    case Background::Colour: {
        // The lowest byte of the colour goes first in the pixel: 0x112233 is stored as 33 22 11.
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
        // A false result comes before anything is drawn, so the canvas then still holds its
        // earlier pixels.
        return paintBlurred(picture, tw, th, background.basePoint, canvas);
    default: canvas.Clear(0); return true;
    }
}
