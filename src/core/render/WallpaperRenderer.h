#pragma once
// The renderer: turns a picture file into the wallpaper bitmap on disk, with
// the effects, the resampling and the tiling the settings ask for.

#include <cstdint>
#include <string>

#include "core/imaging/Image.h"
#include "core/ports/Desktop.h"
#include "core/ports/Ports.h"
#include "core/render/CompositionSettings.h"
#include "core/render/MonitorLayout.h"
#include <functional>
#include <vector>

struct BackgroundPaint;

class WallpaperRenderer {
public:
    // The renderer of the thread that owns the settings and the ports, which
    // are held by reference and must outlive it. Each call that composes
    // takes the settings it composes by once, as it begins, and keeps to
    // them until it returns.
    WallpaperRenderer(const AppSettings& settings, const Ports& ports) : app_(&settings), ports_(ports) {}
    WallpaperRenderer(const AppSettings& settings, Ports&& ports) = delete;
    // A renderer that composes by the settings given and reaches no port
    // (compose, composeImage, layoutFor with a screen): what a thread other
    // than the settings' own holds. It shows nothing; failures are thrown.
    explicit WallpaperRenderer(const CompositionSettings& settings);

    // The effects the user switched on, in their fixed order.
    void applyEffects(imaging::Image& image) const;
    static void sepiaFilter(imaging::Image& image);

    static void bilinearFilter(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    static void bicubicAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);
    static void bilinearAreaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height);

    // One picture composed for one screen: a canvas of the screen's size,
    // or, where the style leaves the picture centred, the picture alone for
    // the system to centre.
    struct Composition {
        imaging::Image image;
        bool centred = false;
    };

    // Writes the wallpaper bitmap for the image, composed for the primary
    // screen. Failures are thrown as ChangeError after being reported.
    bool writeBitmap(imaging::Image& image);
    // Composes the image, effects applied, for a screen of the size.
    void composeImage(imaging::Image& image, Desktop::Size screen, Composition& out);
    // Loads the file and composes it for a screen of the size, streamed
    // where render would stream it. False when the file cannot be loaded;
    // composition failures are thrown as by writeBitmap.
    bool compose(const std::string& path, Desktop::Size screen, Composition& out);
    // The composition on a canvas of the screen's size: a centred picture
    // is drawn at ((W - w) / 2, (H - h) / 2) on the background, cut to the
    // screen.
    static imaging::Image OnCanvas(Composition&& composition, Desktop::Size screen, const BackgroundPaint& background);
    // A picture left for the system to centre is drawn on a canvas of the
    // screen's size instead when the background is a colour or a blurred
    // copy, which the system cannot draw; on black it stays as it is.
    void withBackground(Composition& composition, Desktop::Size screen) const;
    // Loads the file and composes it on a canvas of the screen's size, as
    // compose and OnCanvas in turn.
    bool composeCanvas(const std::string& path, Desktop::Size screen, Composition& out);
    // One picture for one screen of several.
    struct Part {
        std::string path;
        Desktop::Size screen;
    };
    // Composes each part and hands the compositions to take in the parts'
    // order. The parts are composed two at a time, the second on a thread of
    // its own: one change is bound by one decoder's thread, and a second core
    // would otherwise wait. That thread composes by a copy of the settings
    // taken here and reaches no port; its failure is shown here, on the
    // calling thread. A failure of any part, in its composition or in take,
    // is thrown as PictureFailure naming the part's picture. False when a
    // picture cannot be loaded.
    bool composeEach(const std::vector<Part>& parts, const std::function<void(std::size_t, Composition&)>& take);

    // One bitmap for the whole desktop, the size of the box around the
    // monitors: with span one picture composed for the box, otherwise each
    // monitor's picture (pictures in PictureOrder, taken again from the first
    // when there are fewer) composed for its own size; each monitor's part
    // where tiles starting at origin show it, black where no monitor reaches.
    // False when a picture cannot be loaded; failures are thrown as by
    // writeBitmap.
    bool composeDesktop(const std::vector<ScreenRect>& monitors, const std::vector<std::string>& pictures, bool span,
                        TileOrigin origin, Composition& out);
    // Writes the composition to the path as a BMP file.
    void save(const Composition& composition, const std::string& path);

    // Loads the file, applies the effects and writes the bitmap, as
    // LoadImageFile, applyEffects and writeBitmap in turn. A picture that
    // can be streamed (JPEG, and 24-bit opaque PNG, TIFF, BMP and Targa; see
    // DecodeRows) and is scaled without effects is scaled while it is
    // decoded, on a second thread, which gives the same bytes without holding
    // the whole photo. Returns false when the file cannot be loaded, leaving
    // the wallpaper file untouched; composition failures are thrown.
    bool render(const std::string& path);

    // Where the bitmap is written: the wallpaper folder's "corvella.bmp"
    // unless another path was set.
    std::string bitmapPath() const;
    void setBitmapPath(std::string path) { bitmapPath_ = std::move(path); }
    // Whether the last bitmap holds the picture alone, for the system to
    // centre, rather than a composition of the screen's size.
    bool centred() const { return centred_; }

    // What one composition does with an image of a given size on the screen.
    struct Layout {
        bool valid = false, centre = false, scaled = false, aligned = false;
        bool once = false;    // one copy at the base point, not repeated
        long W = 0, H = 0;    // the screen
        long tw = 0, th = 0;  // one copy of the image
        long x0 = 0, y0 = 0;  // the first copy
    };
    Layout layoutFor(long iw, long ih) const;
    Layout layoutFor(long iw, long ih, Desktop::Size screen) const;

private:
    // Writes the primary screen's composition to the bitmap path, with the
    // desktop settings that show it as composed.
    void write(const Composition& composition);
    void paint(const imaging::Image& image, const Layout& layout, Composition& out);
    bool effectsOn() const;
    // The background the settings choose around a picture that leaves part
    // of the screen free.
    BackgroundPaint background() const;
    static void areaResize(imaging::Image& image, std::uint32_t width, std::uint32_t height, bool bicubic);

    // Takes the settings from app_ when the outermost composing call begins;
    // calls inside it keep what was taken.
    class Taken {
    public:
        explicit Taken(const WallpaperRenderer& renderer);
        ~Taken() { --renderer_.takenDepth_; }
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;

    private:
        const WallpaperRenderer& renderer_;
    };

    // Null in a renderer made from settings alone.
    const AppSettings* app_ = nullptr;
    const Ports& ports_;
    // What the composition in progress works by.
    mutable CompositionSettings settings_;
    mutable int takenDepth_ = 0;
    std::string bitmapPath_;
    bool centred_ = false;
};

// The size of a screen that fills the rectangle.
inline Desktop::Size SizeOf(const ScreenRect& r) {
    return Desktop::Size{static_cast<int>(r.width), static_cast<int>(r.height)};
}

// Loads a picture through the decoder its file name's extension names.
bool LoadImageFile(const std::string& path, imaging::Image& image);
