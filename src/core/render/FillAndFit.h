#pragma once
// The styles that show one copy of a picture: filled, scaled to cover the
// screen and cut by the base point, or fitted inside it, and the background
// around a fitted or centred picture.

#include <cstdint>

#include "core/imaging/Image.h"
#include "core/settings/SettingChoices.h"

struct CopySize {
    long width = 0, height = 0;
};
struct CopyPlace {
    long x = 0, y = 0;
};

// Scaled by the smaller of the two ratios, so that the picture covers the
// screen; each side rounded and at least the screen's.
CopySize FillSize(long iw, long ih, long W, long H);
// Scaled by the larger of the two ratios, so that the picture fits inside the
// screen; each side truncated and at least 1.
CopySize FitSize(long iw, long ih, long W, long H);
// Where one copy of tw x th lies on a screen of W x H for the base point (an
// unknown one is the top left), halves truncated toward zero.
CopyPlace PlaceByBasePoint(BasePoint basePoint, long W, long H, long tw, long th);
// The size a fitted picture of tw x th is reduced to before it is spread, much
// enlarged and so blurred, behind itself: a 32nd of each side, at least 1.
CopySize BlurredSourceSize(long tw, long th);

// The part w x h at (left, top) of the image resampled to tw x th by the
// method, with the bytes it has in the whole, replacing the image: only that
// part is computed. False, with the image as it was (but for the area
// methods' conversion to 24 bits), where the part is not made alone: the
// nearest pixel (drawn stretched), or an image the area methods would average
// on one axis and enlarge on the other, or keep.
bool ResampleShownPart(imaging::Image& image, long tw, long th, long left, long top, long w, long h,
                       ResizeMethod method);

// What lies around a picture that leaves part of the screen free.
struct BackgroundPaint {
    Background kind = Background::Black;
    std::uint32_t colour = 0;                // red * 65536 + green * 256 + blue
    BasePoint basePoint = BasePoint::TopLeft;  // where the blurred copy is placed
};

// Paints the whole canvas (24 bits) with the background of a picture shown at
// tw x th: black, the colour, or the picture reduced to BlurredSourceSize,
// filled to the canvas by the bicubic resampler and placed by the base
// point. The picture is taken as drawn stretched to tw x th where it has
// another size. False when a picture on the way cannot be made.
bool PaintBackground(const imaging::Image& picture, long tw, long th, const BackgroundPaint& background,
                     imaging::Image& canvas);
