#pragma once
// The settings one composition works by, as plain values: taken from the
// settings once when a change begins, so that a helper thread composes
// with a copy of its own and no other thread's edits reach it halfway.

#include "core/settings/AppSettings.h"

struct CompositionSettings {
    DisplayStyle displayStyle{};
    int sizeThresholdPercent = 0;
    bool keepAspectRatio = false;
    BasePoint tileStartPoint{};
    ResizeMethod resizeMethod{};
    Background background{};
    int backgroundColour = 0;
    // The effects, in the order they are applied.
    bool mirror = false;
    bool flipVertical = false;
    bool grayscale = false;
    bool sepia = false;
    bool negative = false;
    bool ditherType1 = false;
    bool ditherType2 = false;
    bool blur = false;

    static CompositionSettings Of(const AppSettings& a) {
        CompositionSettings c;
        c.displayStyle = a.displayStyle;
        c.sizeThresholdPercent = a.sizeThresholdPercent;
        c.keepAspectRatio = a.keepAspectRatio;
        c.tileStartPoint = a.tileStartPoint;
        c.resizeMethod = a.resizeMethod;
        c.background = a.background;
        c.backgroundColour = a.backgroundColour;
        c.mirror = a.mirror;
        c.flipVertical = a.flipVertical;
        c.grayscale = a.grayscale;
        c.sepia = a.sepia;
        c.negative = a.negative;
        c.ditherType1 = a.ditherType1;
        c.ditherType2 = a.ditherType2;
        c.blur = a.blur;
        return c;
    }
};
