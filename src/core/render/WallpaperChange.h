#pragma once
// The change: the one place where chosen picture files become the installed
// wallpaper, or where the wallpaper is cleared, with what follows a change
// (the tooltip, the program and the sound) and the panic change. With several
// monitors it shows one picture on the primary, a picture on each monitor or
// one picture across all of them, as the settings say.

#include <exception>
#include <string>
#include <vector>

#include "core/catalogue/PictureSets.h"
#include "core/catalogue/PictureShapes.h"
#include "core/ports/Monitors.h"
#include "core/ports/Ports.h"
#include "core/render/WallpaperRenderer.h"

struct AppSettings;
class Session;

class WallpaperChange {
public:
    // The settings, the session and the ports must outlive the change.
    WallpaperChange(AppSettings& settings, Session& session, const Ports& ports);
    WallpaperChange(AppSettings& settings, Session& session, Ports&& ports) = delete;

    // Changes the wallpaper to the named file (an empty path clears it); with
    // a picture for each monitor the file goes to the primary and the other
    // monitors take the order's next picks. With registryOnly the desktop is
    // left as it is and only the values the system reads at the next logon
    // are written. Failures are shown; a file that cannot be loaded is not,
    // and makes the list be scanned again. A banned file is passed over for
    // the order's next pick, as move(Next) without what follows a change.
    // True when the wallpaper was changed or cleared.
    bool changeTo(const std::string& path, bool registryOnly);
    // Moves the order and changes to its pick (one per monitor with a
    // picture for each), then launches the configured program and plays the
    // configured sound. Banned pictures are passed over; when every picture
    // is banned nothing changes and nothing is shown.
    void move(OrderMove move, bool registryOnly);
    // Changes to what the order stands on: the set shown now with a picture
    // for each monitor, otherwise the list entry at the order's index (an
    // index outside the list stands for the first entry); then the program
    // and the sound as move.
    void changeToCurrent(bool registryOnly);
    // Changes to the harmless panic wallpaper at once, without the change
    // conditions, on every monitor, blacking the screen out meanwhile and
    // pausing if so set.
    void panicChange();
    // Composes the pictures shown now again, for the monitors as they are
    // now, without moving the order.
    void recompose();
    // Makes sure the wallpaper folder exists and ends in a separator, falling
    // back to the system's temporary folder.
    void checkWallpaperFolder();

    WallpaperRenderer& renderer() { return renderer_; }
    PictureShapes& shapes() { return shapes_; }

    // The monitors a change composes for, the primary first: the system's,
    // or the primary screen alone when it cannot tell. Empty with one
    // picture for the primary, which needs no list.
    std::vector<ScreenRect> monitors() const;
    // Where the bitmap of the monitor that takes the k-th picture is written
    // when each monitor has a file of its own.
    std::string bitmapPathFor(std::size_t k) const;

private:
    // Shows the pictures (one per monitor in picture order, taken again from
    // the first when there are fewer); false when one cannot be loaded.
    bool show(const std::vector<std::string>& pictures, const std::vector<ScreenRect>& monitors, bool registryOnly);
    // The move without what follows a change; true when a picture was shown.
    bool showMove(OrderMove move, const std::vector<ScreenRect>& monitors, bool registryOnly);
    // The list's entries at the picks from the k-th on; copies, as a failed
    // load rebuilds the list under the change's feet.
    std::vector<std::string> picturesAt(const std::vector<int>& picks, std::size_t k) const;
    bool showOnMonitors(const std::vector<std::string>& pictures, const std::vector<ScreenRect>& monitors,
                        bool registryOnly, std::string& registryValue);
    bool clear();
    void afterChange();
    // Shows that the change failed at the picture.
    void reportFailure(const std::string& picture, const std::exception_ptr& failure);

    AppSettings& settings_;
    Session& session_;
    const Ports& ports_;
    WallpaperRenderer renderer_;
    PictureShapes shapes_;
};
