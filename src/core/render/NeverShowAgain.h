#pragma once
// "Never show this picture again": the picture a monitor shows is banned,
// the ban file is written, and the next picture of the order is shown at
// once in its place.

#include <cstddef>

#include "core/ports/Ports.h"

class Session;
class WallpaperChange;

enum class BanOutcome {
    // Banned, and the next picture is shown.
    Banned,
    // Banned, but every picture of the list is banned now (the user has been
    // told so), or there is no list: the wallpaper stays as it is.
    NothingLeftToShow,
    // The ban file could not be written; the user has been told, and
    // nothing is banned.
    NotWritten,
    // Nothing is shown on that monitor, so there is nothing to ban.
    NothingShown,
};

// Bans the picture in the place picture of what the monitors show now (0,
// the primary's, with one picture for all), writes the ban file and moves
// the order on to the next picture that is not banned, as the Next command
// does, with what follows a change. With a picture for each monitor the
// whole set moves on, so the monitors keep taking their pictures in order.
BanOutcome NeverShowAgain(WallpaperChange& change, Session& session, const Ports& ports, std::size_t picture);
