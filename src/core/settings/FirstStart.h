#pragma once
// The settings of a first start, when no settings file exists yet: pictures
// the user already has, changed as today's systems change them.

#include "core/ports/Ports.h"

struct AppSettings;
class Session;

// On top of the table's defaults: the user's pictures folder and the
// system's wallpapers, each with its subfolders, filling the screen from its
// centre with the area-averaged bilinear resize, shuffled, a new picture
// every 30 minutes and the next one at start-up. A folder the platform
// cannot name is left out. The order is started and the list scanned anew.
void TakeFirstStartSettings(AppSettings& settings, Session& session, const Ports& ports);

// Reads the settings file the session names. Where nothing exists there,
// the first-start settings are taken instead and the session's firstStart
// set, so that the program writes them once it runs; a file that exists but
// cannot be read gives the table's defaults, as before, and is not written
// over at start-up.
void ReadStartSettings(AppSettings& settings, Session& session, const Ports& ports);
