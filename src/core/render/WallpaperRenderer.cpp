#include "core/render/WallpaperRenderer.h"

#include <algorithm>
#include <future>
#include <system_error>

#include "core/catalogue/ImageFormat.h"
#include "core/catalogue/PathParts.h"
#include "core/imaging/Decoders.h"
#include "core/imaging/FileBytes.h"
#include "core/ports/Desktop.h"
#include "core/ports/FileSystem.h"
#include "core/render/ChangeError.h"
#include "core/render/FillAndFit.h"
#include "core/render/WallpaperBitmap.h"
#include "core/render/Resamplers.h"
#include "core/render/ScalingReceiver.h"
#include "core/services/ShowMessage.h"
#include "core/settings/AppSettings.h"

using imaging::Image;
using imaging::RGBQuad;


namespace {

// The decoder number the file name's extension names; 0 lets the kit find out.
int formatOf(const std::string& path) {
    int format = GetImageFormat(PathParts(path).ext());
    return format < 0 ? 0 : format;
}

// The ports of a renderer that reaches none.
const Ports& noPorts() {
    static const Ports none;
    return none;
}

}  // namespace

WallpaperRenderer::WallpaperRenderer(const CompositionSettings& settings) : ports_(noPorts()), settings_(settings) {}

WallpaperRenderer::Taken::Taken(const WallpaperRenderer& renderer) : renderer_(renderer) {
    if (renderer_.takenDepth_++ == 0 && renderer_.app_) renderer_.settings_ = CompositionSettings::Of(*renderer_.app_);
}

// Whether one copy of the layout covers the screen, cut at its edges: a
// filled picture, of which only the part on the screen need be made.
static bool coversScreen(const WallpaperRenderer::Layout& l) {
    return l.once && l.x0 <= 0 && l.y0 <= 0 && l.x0 + l.tw >= l.W && l.y0 + l.th >= l.H;
}

bool LoadImageFile(const std::string& path, Image& image) { return image.Load(path, formatOf(path)); }

void WallpaperRenderer::applyEffects(Image& image) const {
    const Taken taken(*this);
    const CompositionSettings& a = settings_;
    if (a.mirror) image.Mirror();
    if (a.flipVertical) image.Flip();
    if (a.grayscale) image.GrayScale();
    else if (a.sepia) sepiaFilter(image);
    if (a.negative) image.Negative();
    if (a.ditherType1) image.Dither(0);
    else if (a.ditherType2) image.Dither(1);
    if (a.blur) {
        static const long ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        image.Filter(ones, 3, 9, 0);
    }
}

namespace {

// Sepia of one colour: the luminance in 1/1024 steps, tinted.
RGBQuad sepia(RGBQuad c) {
    int t = static_cast<int>(c.red * 306.085888 + c.green * 600.689664 + c.blue * 117.225472);
    int y = t >> 10;
    return RGBQuad{static_cast<std::uint8_t>(y * 145 / 255), static_cast<std::uint8_t>(y * 200 / 255),
                   static_cast<std::uint8_t>(y * 240 / 255), c.reserved};
}

}  // namespace

void WallpaperRenderer::sepiaFilter(Image& image) {
    if (!image.IsValid()) return;
    if (image.GetBpp() == 24) {
        for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
            std::uint8_t* p = image.row(y);
            for (std::uint32_t x = 0; x < image.GetWidth(); ++x, p += 3) {
                RGBQuad s = sepia(RGBQuad{p[0], p[1], p[2], 0});
                p[0] = s.blue;
                p[1] = s.green;
                p[2] = s.red;
            }
        }
        return;
    }
    // A palette image keeps its palette: each pixel becomes the entry nearest
    // to the sepia of its colour, which depends only on its old index.
    std::uint8_t map[256];
    const auto& pal = image.palette();
    for (std::size_t i = 0; i < 256; ++i) map[i] = i < pal.size() ? image.GetNearestIndex(sepia(pal[i])) : 0;
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x)
            image.SetPixelIndex(x, y, map[image.GetPixelIndex(x, y)]);
}

void WallpaperRenderer::bilinearFilter(Image& image, std::uint32_t width, std::uint32_t height) {
    bool resized = false;
    try {
        resized = bilinearResize(image, width, height);
    } catch (...) {
    }
    if (!resized) throw ChangeError(UiText::PictureNotResized);
}

void WallpaperRenderer::areaResize(Image& image, std::uint32_t w, std::uint32_t h, bool bicubic) {
    if (!image.IsValid()) return;
    if (image.GetBpp() > 24) image.DecreaseBpp(24, true);
    else if (image.GetBpp() < 24) image.IncreaseBpp(24);
    const std::uint32_t iw = image.GetWidth(), ih = image.GetHeight();
    auto enlarge = [&] {
        if (bicubic) bicubicResize(image, w, h);
        else image.Resample(w, h, 0);
    };
    if (iw > w && ih > h) {
        areaAverage(image, w, h);
    } else if (iw < w) {
        if (ih > h) areaAverage(image, iw, h);
        enlarge();
    } else if (ih < h) {
        if (iw != w) areaAverage(image, w, ih);
        enlarge();
    }
}

void WallpaperRenderer::bicubicAreaResize(Image& image, std::uint32_t w, std::uint32_t h) {
    areaResize(image, w, h, true);
}

void WallpaperRenderer::bilinearAreaResize(Image& image, std::uint32_t w, std::uint32_t h) {
    areaResize(image, w, h, false);
}

WallpaperRenderer::Layout WallpaperRenderer::layoutFor(long iw, long ih) const {
    return layoutFor(iw, ih, ports_.desktop->screenSize());
}

WallpaperRenderer::Layout WallpaperRenderer::layoutFor(long iw, long ih, Desktop::Size screen) const {
    const Taken taken(*this);
    Layout l;
    l.W = screen.width;
    l.H = screen.height;
    if (l.W <= 0 || l.H <= 0 || iw <= 0 || ih <= 0) return l;
    l.valid = true;

    // The image's share of the screen in per cent. Worked out in 64 bits: a
    // photo of some tens of megapixels overflows 32.
    const long long share = (static_cast<long long>(iw) * ih * 100) / (static_cast<long long>(l.W) * l.H);
    switch (settings_.displayStyle) {
    case DisplayStyle::Tile: l.aligned = true; break;
    case DisplayStyle::Centre: l.centre = true; break;
    case DisplayStyle::Fit:
        l.scaled = true;
        l.aligned = settings_.keepAspectRatio;
        break;
    case DisplayStyle::FitOrCentreBySize:
        if (share >= settings_.sizeThresholdPercent) l.scaled = l.aligned = true;
        else l.centre = true;
        break;
    case DisplayStyle::TileFitBySize:
        l.aligned = true;
        l.scaled = share >= settings_.sizeThresholdPercent;
        break;
    case DisplayStyle::Fill:
    case DisplayStyle::FitOnce: l.scaled = l.aligned = l.once = true; break;
    default: break;
    }

    l.tw = iw;
    l.th = ih;
    if (l.scaled) {
        if (settings_.keepAspectRatio) {
            double r = std::max(double(iw) / l.W, double(ih) / l.H);
            double s = 1 / r;
            l.tw = static_cast<long>(iw * s);
            l.th = static_cast<long>(ih * s);
        } else {
            l.tw = l.W;
            l.th = l.H;
        }
    }
    // A sliver of an image can fit to a width or height of 0; a tile of at
    // least one pixel keeps the tiling loops finite.
    l.tw = std::max(l.tw, 1L);
    l.th = std::max(l.th, 1L);
    if (l.once) {
        const CopySize size = settings_.displayStyle == DisplayStyle::Fill ? FillSize(iw, ih, l.W, l.H) : FitSize(iw, ih, l.W, l.H);
        const CopyPlace at = PlaceByBasePoint(settings_.tileStartPoint, l.W, l.H, size.width, size.height);
        l.tw = size.width;
        l.th = size.height;
        l.x0 = at.x;
        l.y0 = at.y;
        return l;
    }

    if (l.aligned) {
        int point = static_cast<int>(settings_.tileStartPoint);
        if (point < 0 || point > 8) point = 0;
        const int col = point % 3, row = point / 3;
        l.x0 = col == 0 ? 0 : col == 1 ? (l.W - l.tw) / 2 : l.W - l.tw;
        l.y0 = row == 0 ? 0 : row == 1 ? (l.H - l.th) / 2 : l.H - l.th;
        // Step back by whole tiles until the first copy starts at or before
        // the edge, so the copies cover the screen.
        if (l.x0 > 0) l.x0 -= ((l.x0 + l.tw - 1) / l.tw) * l.tw;
        if (l.y0 > 0) l.y0 -= ((l.y0 + l.th - 1) / l.th) * l.th;
    }
    return l;
}

std::string WallpaperRenderer::bitmapPath() const {
    return bitmapPath_.empty() && app_ ? app_->wallpaperFolder + "corvella.bmp" : bitmapPath_;
}

namespace {

// Shows a failure of a step of the composition, with the system's text given.
void showFailure(const Ports& ports, const std::exception_ptr& failure, const std::string& win) {
    try {
        std::rethrow_exception(failure);
    } catch (const ChangeError& e) {
        ShowMessage(ports, UiText::BitmapNotWritten, {TextOf(ports, e), win});
    } catch (...) {
        ShowMessage(ports, UiText::BitmapNotWrittenSystem, {win});
    }
}

// Runs one step of the composition. A failure is shown with the system's last
// error text and passed on, to be reported again, with the file, by the
// change that called.
template <typename Step>
void reported(const Ports& ports, Step step) {
    try {
        step();
    } catch (...) {
        // The system's text first, before making the other texts can touch
        // the thread's last error.
        const std::string win = GetLastErrorText(ports);
        showFailure(ports, std::current_exception(), win);
        throw;
    }
}

// Runs a step for one part of several; a failure names the part's picture.
template <typename Step>
auto forPart(const std::string& path, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const PictureFailure&) {
        throw;
    } catch (...) {
        throw PictureFailure(path, std::current_exception());
    }
}

}  // namespace

bool WallpaperRenderer::writeBitmap(Image& image) {
    const Taken taken(*this);
    Composition composition;
    composeImage(image, ports_.desktop->screenSize(), composition);
    write(composition);
    return true;
}

void WallpaperRenderer::composeImage(Image& image, Desktop::Size screen, Composition& out) {
    const Taken taken(*this);
    reported(ports_, [&] {
        const Layout l = layoutFor(image.GetWidth(), image.GetHeight(), screen);
        if (!l.valid) throw ChangeError(UiText::NoMemoryForPicture);
        if (l.centre) {
            out.centred = true;
            out.image = std::move(image);
            return;
        }
        if (coversScreen(l) && ResampleShownPart(image, l.tw, l.th, -l.x0, -l.y0, l.W, l.H, settings_.resizeMethod)) {
            // Only the part of the copy on the screen was made.
            Layout part = l;
            part.x0 = part.y0 = 0;
            part.tw = l.W;
            part.th = l.H;
            paint(image, part, out);
            return;
        }
        if (l.scaled) {
            const auto w = static_cast<std::uint32_t>(l.tw), h = static_cast<std::uint32_t>(l.th);
            switch (settings_.resizeMethod) {
            case ResizeMethod::Bilinear: bilinearFilter(image, w, h); break;
            case ResizeMethod::AreaThenBicubic: bicubicAreaResize(image, w, h); break;
            case ResizeMethod::AreaThenBilinear: bilinearAreaResize(image, w, h); break;
            default: break;
            }
        }
        paint(image, l, out);
    });
}

void WallpaperRenderer::paint(const Image& image, const Layout& l, Composition& out) {
    WallpaperBitmap canvas;
    if (!canvas.CreateDib(static_cast<int>(l.W), static_cast<int>(l.H), 24)) throw ChangeError(UiText::NoMemoryForPicture);
    if (l.once) {
        // A filled picture covers the canvas; a fitted one lies on the background.
        if (settings_.displayStyle == DisplayStyle::FitOnce && !PaintBackground(image, l.tw, l.th, background(), canvas.pixels()))
            throw ChangeError(UiText::NoMemoryForPicture);
        image.Draw2(canvas.pixels(), l.x0, l.y0, l.tw, l.th);
    } else {
        for (long x = l.x0; x < l.W; x += l.tw)
            for (long y = l.y0; y < l.H; y += l.th) image.Draw2(canvas.pixels(), x, y, l.tw, l.th);
    }
    out.centred = false;
    out.image = std::move(canvas.pixels());
}

BackgroundPaint WallpaperRenderer::background() const {
    return BackgroundPaint{settings_.background, static_cast<std::uint32_t>(settings_.backgroundColour),
                           settings_.tileStartPoint};
}

Image WallpaperRenderer::OnCanvas(Composition&& c, Desktop::Size screen, const BackgroundPaint& background) {
    if (!c.centred) return std::move(c.image);
    WallpaperBitmap canvas;
    if (!canvas.CreateDib(screen.width, screen.height, 24)) throw ChangeError(UiText::NoMemoryForPicture);
    const long iw = c.image.GetWidth(), ih = c.image.GetHeight();
    if (!PaintBackground(c.image, iw, ih, background, canvas.pixels())) throw ChangeError(UiText::NoMemoryForPicture);
    // Division truncates toward zero, as the system centres.
    c.image.Draw2(canvas.pixels(), (screen.width - iw) / 2, (screen.height - ih) / 2, iw, ih);
    c.image.Destroy();
    return std::move(canvas.pixels());
}

void WallpaperRenderer::withBackground(Composition& c, Desktop::Size screen) const {
    const Taken taken(*this);
    if (!c.centred || settings_.background == Background::Black) return;
    reported(ports_, [&] { c.image = OnCanvas(std::move(c), screen, background()); });
    c.centred = false;
}

bool WallpaperRenderer::composeCanvas(const std::string& path, Desktop::Size screen, Composition& out) {
    const Taken taken(*this);
    Composition c;
    if (!compose(path, screen, c)) return false;
    reported(ports_, [&] { out.image = OnCanvas(std::move(c), screen, background()); });
    out.centred = false;
    return true;
}

void WallpaperRenderer::save(const Composition& c, const std::string& path) {
    reported(ports_, [&] {
        if (c.centred) {
            if (!ports_.fileSystem->replaceFile(path, c.image.EncodeBmp()))
                throw ChangeError(UiText::BitmapNotSaved);
        } else if (!SaveCanvasBmp(*ports_.fileSystem, path, c.image)) {
            throw ChangeError(UiText::CannotOpenPath, {path});
        }
    });
}

void WallpaperRenderer::write(const Composition& c) {
    centred_ = c.centred;
    // Windows 10 and later fill the screen unless told otherwise, which would
    // blow a centred picture up.
    if (c.centred) ports_.desktop->setTileWallpaper("0");
    ports_.desktop->setWallpaperStyle("0");
    save(c, bitmapPath());
}

bool WallpaperRenderer::composeEach(const std::vector<Part>& parts,
                                    const std::function<void(std::size_t, Composition&)>& take) {
    const Taken taken(*this);
    // The second renderer holds a copy of the settings as they are now and
    // no ports: while it runs, a message box of this thread may let the
    // settings be edited, and only this thread shows anything.
    WallpaperRenderer helper(settings_);
    for (std::size_t k = 0; k < parts.size(); k += 2) {
        const bool pair = k + 1 < parts.size();
        const Part& one = parts[k];
        Composition first, second;
        std::future<bool> other;
        if (pair) {
            const Part part = parts[k + 1];
            try {
                other = std::async(std::launch::async, [helper, part, &second]() mutable {
                    return helper.compose(part.path, part.screen, second);
                });
            } catch (const std::system_error&) {
                // No thread to be had: the second is composed after the first.
            }
        }
        bool loaded = false;
        try {
            loaded = forPart(one.path, [&] { return compose(one.path, one.screen, first); });
        } catch (...) {
            if (other.valid()) other.wait();
            throw;
        }
        bool otherLoaded = true;
        if (other.valid()) {
            try {
                otherLoaded = other.get();
            } catch (...) {
                // Shown here, as this thread's own failures are; the system's
                // text of this thread would tell of something else.
                showFailure(ports_, std::current_exception(), std::string());
                throw PictureFailure(parts[k + 1].path, std::current_exception());
            }
        } else if (pair && loaded) {
            otherLoaded = forPart(parts[k + 1].path, [&] { return compose(parts[k + 1].path, parts[k + 1].screen, second); });
        }
        if (!loaded || !otherLoaded) return false;
        forPart(one.path, [&] { take(k, first); });
        if (pair) forPart(parts[k + 1].path, [&] { take(k + 1, second); });
    }
    return true;
}

bool WallpaperRenderer::composeDesktop(const std::vector<ScreenRect>& monitors, const std::vector<std::string>& pictures,
                                       bool span, TileOrigin origin, Composition& out) {
    const Taken taken(*this);
    if (monitors.empty() || pictures.empty()) return false;
    const ScreenRect box = BoundingBox(monitors);
    WallpaperBitmap desktop;
    reported(ports_, [&] {
        if (!desktop.CreateDib(static_cast<int>(box.width), static_cast<int>(box.height), 24))
            throw ChangeError(UiText::NoMemoryForPicture);
    });
    if (span) {
        Composition whole;
        if (!composeCanvas(pictures[0], SizeOf(box), whole)) return false;
        for (const ScreenRect& m : monitors)
            PlacePart(whole.image, m.x - box.x, m.y - box.y, m, box, origin, desktop.pixels());
    } else {
        const std::vector<std::size_t> order = PictureOrder(monitors);
        std::vector<Part> parts;
        for (std::size_t k = 0; k < order.size(); ++k)
            parts.push_back(Part{pictures[k % pictures.size()], SizeOf(monitors[order[k]])});
        // Each part goes into the desktop as soon as it is made, so that at
        // most two monitors' canvases are held at a time.
        const bool composed = composeEach(parts, [&](std::size_t k, Composition& one) {
            const ScreenRect& m = monitors[order[k]];
            Image part;
            reported(ports_, [&] { part = OnCanvas(std::move(one), SizeOf(m), background()); });
            PlacePart(part, 0, 0, m, box, origin, desktop.pixels());
        });
        if (!composed) return false;
    }
    out.centred = false;
    out.image = std::move(desktop.pixels());
    return true;
}

bool WallpaperRenderer::effectsOn() const {
    const CompositionSettings& a = settings_;
    return a.mirror || a.flipVertical || a.grayscale || a.sepia || a.negative ||
           a.ditherType1 || a.ditherType2 || a.blur;
}

bool WallpaperRenderer::render(const std::string& path) {
    const Taken taken(*this);
    Composition composition;
    if (!compose(path, ports_.desktop->screenSize(), composition)) return false;
    write(composition);
    return true;
}

bool WallpaperRenderer::compose(const std::string& path, Desktop::Size screen, Composition& out) {
    const Taken taken(*this);
    Image image;
    imaging::FileBytes data;
    if (!effectsOn() && data.read(path)) {
        // The row decoders take only pictures that the whole load would give
        // to the same decoder, as a 24-bit image without alpha: the change
        // then makes the same bytes either way. Anything else is refused
        // before a row is made and decoded whole below.
        Layout layout;
        ScalingReceiver receiver([&](std::uint32_t w, std::uint32_t h, int, ScalingReceiver::Plan& plan) {
            layout = layoutFor(w, h, screen);
            if (!layout.valid || layout.centre || !layout.scaled) return false;
            plan.width = static_cast<std::uint32_t>(layout.tw);
            plan.height = static_cast<std::uint32_t>(layout.th);
            if (coversScreen(layout)) {
                // Only the part of the copy on the screen is made.
                plan.left = static_cast<std::uint32_t>(-layout.x0);
                plan.top = static_cast<std::uint32_t>(-layout.y0);
                plan.shownWidth = static_cast<std::uint32_t>(layout.W);
                plan.shownHeight = static_cast<std::uint32_t>(layout.H);
            }
            switch (settings_.resizeMethod) {
            case ResizeMethod::Bilinear: plan.method = ScalingReceiver::Method::Bilinear; return true;
            case ResizeMethod::AreaThenBicubic:
            case ResizeMethod::AreaThenBilinear:
                // Area averaging alone only when both sides shrink.
                plan.method = ScalingReceiver::Method::Area;
                return long(w) > layout.tw && long(h) > layout.th;
            default: plan.method = ScalingReceiver::Method::Nearest; return true;
            }
        });
        // The pages of the file the decoder has passed are given back as it
        // goes, so a large file is never resident whole.
        receiver.onPassed([&](std::size_t from, std::size_t to) { data.forget(from, to); });
        const bool decoded = imaging::DecodeRows(data.data(), data.size(), formatOf(path), receiver);
        // Nothing is written before every row is in: a picture that fails
        // half-way leaves the wallpaper file as it was.
        if (receiver.finish(decoded)) {
            // The picture may be the wallpaper file itself, which is about
            // to be replaced.
            data.release();
            if (receiver.scaledWhileDecoding()) {
                // The part made is drawn where it lies in the whole copy.
                Layout part = layout;
                part.x0 += receiver.resultLeft();
                part.y0 += receiver.resultTop();
                part.tw = receiver.result().GetWidth();
                part.th = receiver.result().GetHeight();
                reported(ports_, [&] { paint(receiver.result(), part, out); });
                return true;
            }
            image = std::move(receiver.result());
        }
    }
    // The bytes already read are decoded as LoadImageFile would decode them.
    if (!image.IsValid()) {
        bool loaded = data.data() ? image.Decode(data.data(), data.size(), formatOf(path)) : LoadImageFile(path, image);
        data.release();
        if (!loaded) return false;
    }
    applyEffects(image);
    composeImage(image, screen, out);
    return true;
}
