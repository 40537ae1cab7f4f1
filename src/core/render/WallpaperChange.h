#pragma once
// The change: the one place where a chosen picture file becomes the installed
// wallpaper, or where the wallpaper is cleared, with what follows a change
// (the tooltip, the program and the sound) and the panic change.

#include <string>

#include "core/ports/Ports.h"
#include "core/render/WallpaperRenderer.h"

struct AppSettings;
class Session;

class WallpaperChange {
public:
    // The settings, the session and the ports must outlive the change.
    WallpaperChange(AppSettings& settings, Session& session, const Ports& ports);
    WallpaperChange(AppSettings& settings, Session& session, Ports&& ports) = delete;

    // Changes the wallpaper to the file (an empty path clears it). With
    // registryOnly the desktop is left as it is and only the value the
    // system reads at the next logon is written. Failures are shown; a file
    // that cannot be loaded is not, and makes the list be scanned again.
    // True when the wallpaper was changed or cleared.
    bool changeTo(const std::string& path, bool registryOnly);
    // Changes to the list entry at the order's index (an index outside the
    // list stands for the first entry), then launches the configured program
    // and plays the configured sound.
    void changeToCurrent(bool registryOnly);
    // Changes to the harmless panic wallpaper at once, without the change
    // conditions, blacking the screen out meanwhile and pausing if so set.
    void panicChange();
    // Sets the order's index to its next entry.
    void advanceOrder();
    // Makes sure the wallpaper folder exists and ends in a separator, falling
    // back to the system's temporary folder.
    void checkWallpaperFolder();

    WallpaperRenderer& renderer() { return renderer_; }

private:
    AppSettings& settings_;
    Session& session_;
    const Ports& ports_;
    WallpaperRenderer renderer_;
};
