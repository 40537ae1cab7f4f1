#pragma once
// The settings that choose one of a few ways, with the numbers the settings
// file stores for them. A file may hold a number that no enumerator names
// (written by hand, or by a later version): the value keeps that number, is
// written back as read, and each user treats it as the comment says.

// How a picture meets the screen (nMethod). An unknown number shows the
// picture neither scaled nor aligned.
enum class DisplayStyle : int {
    Tile = 0,
    Centre = 1,
    Fit = 2,
    // Fitted when it covers at least the size threshold of the screen,
    // centred otherwise.
    FitOrCentreBySize = 3,
    // Tiled, and fitted as well by the same test.
    TileFitBySize = 4,
    // Scaled to cover the screen, the rest cut off.
    Fill = 5,
    // Scaled to fit, one copy, the rest of the screen the background.
    FitOnce = 6,
};

// The kind of order over the wallpaper list (nTurn). There is no 2; an
// unknown number makes the order ascending, and ascending is what is
// written back.
enum class OrderKind : int {
    Ascending = 0,
    Reverse = 1,
    Shuffled = 3,
    ShuffledByFolder = 4,
};

// Several monitors (nMonitorMode). A number outside these is read as
// Primary.
enum class MonitorMode : int {
    // One picture for the primary monitor.
    Primary = 0,
    // A picture for each monitor.
    EachMonitor = 1,
    // One picture across all of them.
    Span = 2,
};

// How a scaled picture is resampled (nResizeMethod). An unknown number
// resamples nothing: the picture is drawn stretched, as with Nearest.
enum class ResizeMethod : int {
    Nearest = 0,
    Bilinear = 1,
    AreaThenBicubic = 2,
    AreaThenBilinear = 3,
};

// Where the first copy of a picture is aligned (nTileStartPoint): row by
// row from the top left. An unknown number aligns to the top left.
enum class BasePoint : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Centre = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// What shows where a fitted picture leaves the screen uncovered
// (nBackground). A number outside these is read as Black.
enum class Background : int {
    Black = 0,
    // The colour nBackgroundColor.
    Colour = 1,
    // A blurred copy of the picture filling the screen.
    Blurred = 2,
};
