#pragma once
// What the pages of the settings sheet edit and reach: the settings, the
// session (the order's kind, the wallpaper list) and the system's services.

#include "core/ports/Ports.h"

struct AppSettings;
class Session;

struct PageContext {
    AppSettings& settings;
    Session& session;
    const Ports& ports;
};
