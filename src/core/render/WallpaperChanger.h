#pragma once
// The change engine: turns a decoded image into the wallpaper bitmap.

#include <cstdint>
#include <string>

#include "core/imaging/Image.h"
#include "core/scheduler/MinuteWatch.h"

class CPictoraApp;

class WallpaperChanger {
public:
    explicit WallpaperChanger(CPictoraApp& app) : app_(app) {}

    // The effects the user switched on, in their fixed order.
    void ApplyEffects(imaging::Image& image);
    void sepiaFilter(imaging::Image& image);

    void bilinearFilter(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    void bicubicAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    void bilinearAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);

    // Writes the wallpaper bitmap for the image: the image itself for the
    // system to centre, or a screen-sized composition. Failures are thrown as
    // ChangeError after being reported.
    bool createTempFile(imaging::Image& image);

    // Where createTempFile writes: szTempPath + "corvella.bmp" unless set.
    std::string outputPath;
    // What the last createTempFile did.
    bool centred = false;

    // Changes the wallpaper to the file (an empty path clears it). With
    // registryOnly the desktop is left as it is and only the value the
    // system reads at the next logon is written. Failures are shown; a file
    // that cannot be loaded is not, and makes the list be scanned again.
    // True when the wallpaper was changed or cleared.
    bool DoChange(const std::string& path, bool registryOnly);
    // Changes to the list entry at the order's index (an index outside the
    // list stands for the first entry), then launches the configured program
    // and plays the configured sound.
    void ChangeToCurrent(bool registryOnly);
    // Changes to the harmless panic wallpaper at once, without the change
    // conditions, blacking the screen out meanwhile and pausing if so set.
    void PanicChange();
    // Sets the order's index to its next entry.
    void AdvanceOrder();
    // Makes sure szTempPath names an existing folder and ends in a separator,
    // falling back to the system's temporary folder.
    void CheckWorkingFolder();

    // The interval change, run once a timer message: when the interval is
    // reached and the conditions hold, changes to the next file.
    void Tick();

    // Milliseconds counted towards the next interval change.
    int nElapsed = 0;
    // The minute test of the timed changes, which lives as long as the engine.
    MinuteWatch timedChangeMinute;

    CPictoraApp& app() { return app_; }

    // Whether an automatic change may happen now: not with an empty list, nor,
    // as the user chose, while a screen saver runs, while an excluded program
    // runs, or while the processor is at or above the limit. Tested in that
    // order, stopping at the first refusal. A probe the front end lacks lets
    // the change go ahead, as a probe that fails would.
    bool CheckConditions();

    // The counting half of the interval tick: adds the time since the
    // previous tick and tells whether the interval change is due now and the
    // conditions allow it. Time spent paused or with the interval change off
    // is not counted. Reaching the interval resets the count whether or not
    // the conditions then hold, so a refused change is tried again a full
    // interval later rather than at the next tick.
    bool IntervalDue();

    // What one composition does with an image of a given size on the screen.
    struct Layout {
        bool valid = false, centre = false, scaled = false, aligned = false;
        long W = 0, H = 0;    // the screen
        long tw = 0, th = 0;  // one copy of the image
        long x0 = 0, y0 = 0;  // the first copy
    };
    Layout layoutFor(long iw, long ih) const;

    // Loads the file, applies the effects and composes the wallpaper, as
    // LoadImageFile, ApplyEffects and createTempFile in turn. A picture that
    // can be streamed (JPEG, and 24-bit opaque PNG, TIFF, BMP and Targa; see
    // DecodeRows) and is scaled without effects is scaled while it is
    // decoded, on a second thread, which gives the same bytes without holding
    // the whole photo. Returns false when the file cannot be loaded, leaving
    // the wallpaper file untouched; composition failures are thrown.
    bool renderFile(const std::string& path);

private:
    void compose(const imaging::Image& image, const Layout& layout);
    std::string target() const;
    bool effectsOn() const;
    void areaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height, bool bicubic);

    CPictoraApp& app_;
    // The clock value seen at the previous tick; none before the first.
    bool havePreviousTick_ = false;
    std::uint32_t previousTick_ = 0;
};

// The decoder number of a file name's extension, and the load through it.
bool LoadImageFile(const std::string& path, imaging::Image& image);
