// Scaling a picture while it is decoded must give the bytes of scaling the
// whole decoded picture, for every format that streams; and a picture that
// fails half-way through must leave the wallpaper as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Fakes.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "TempFolder.h"
#include "TiffWriter.h"
#include "core/imaging/Decoders.h"
#include "core/ports/Desktop.h"
#include "core/ports/SystemPorts.h"
#include "core/render/ScalingReceiver.h"
#include "core/render/WallpaperRenderer.h"
#if !defined(_WIN32)
#include "NewFormatWriters.h"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// A noisy picture, the same for every format: red, green, blue of (x, y).
struct Noise {
    int width, height;
    std::vector<std::uint8_t> rgb;
    Noise(int w, int h) : width(w), height(h), rgb(std::size_t(w) * h * 3) {
        unsigned seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                int noise = static_cast<int>((seed >> 16) % 64);
                std::uint8_t* p = &rgb[(std::size_t(y) * w + x) * 3];
                p[0] = static_cast<std::uint8_t>((x * 255 / w + noise) % 256);
                p[1] = static_cast<std::uint8_t>((y * 255 / h + noise) % 256);
                p[2] = static_cast<std::uint8_t>(((x ^ y) & 0x3F) * 4);
            }
    }
    const std::uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

void put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

Bytes jpegOf(const Noise& n) {
    return WriteJpeg(JDIMENSION(n.width), JDIMENSION(n.height), 3, JCS_RGB, JpegLayout{},
                     [&](JDIMENSION y, JSAMPLE* row) { std::memcpy(row, n.at(0, int(y)), std::size_t(n.width) * 3); });
}

Bytes pngOf(const Noise& n, int depth) {
    PngLayout layout;
    layout.depth = depth;
    return WritePng(n.width, n.height, layout, [&](std::uint32_t y, png_bytep row) {
        for (int i = 0; i < n.width * 3; ++i) {
            const std::uint8_t v = n.at(0, int(y))[i];
            if (depth == 8) {
                row[i] = v;
            } else {
                row[2 * i] = v;
                row[2 * i + 1] = static_cast<std::uint8_t>(v ^ 0x5A);
            }
        }
    });
}

Bytes tiffOf(const Noise& n, std::uint32_t tile, std::uint16_t compression) {
    TiffLayout layout;
    layout.compression = compression;
    layout.rowsPerStrip = 7;
    layout.tileSize = tile;
    return WriteTiff(n.width, n.height, layout,
                     [&](std::uint32_t y, std::uint8_t* row) { std::memcpy(row, n.at(0, int(y)), std::size_t(n.width) * 3); });
}

// bpp 16 (5 bits a channel), 24 or 32; rows bottom first unless topDown.
Bytes bmpOf(const Noise& n, int bpp, bool topDown) {
    const std::size_t stride = ((std::size_t(n.width) * bpp + 31) / 32) * 4;
    Bytes b = {'B', 'M'};
    put32(b, 0);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, std::uint32_t(n.width));
    put32(b, std::uint32_t(topDown ? -n.height : n.height));
    put16(b, 1);
    put16(b, unsigned(bpp));
    for (int i = 0; i < 6; ++i) put32(b, 0);
    for (int i = 0; i < n.height; ++i) {
        const int y = topDown ? i : n.height - 1 - i;
        Bytes row;
        for (int x = 0; x < n.width; ++x) {
            const std::uint8_t* p = n.at(x, y);
            if (bpp == 16) {
                put16(row, unsigned((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)));
            } else {
                row.insert(row.end(), {p[2], p[1], p[0]});
                if (bpp == 32) row.push_back(0x77);
            }
        }
        row.resize(stride, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// True-colour Targa, 16 or 24 bits, plain or in run-length packets that run
// on across the ends of lines.
Bytes tgaOf(const Noise& n, int depth, bool rle, bool topDown, bool rightToLeft) {
    Bytes b = {0, 0, std::uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, unsigned(n.width));
    put16(b, unsigned(n.height));
    b.push_back(std::uint8_t(depth));
    b.push_back(std::uint8_t((topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0)));
    std::vector<Bytes> pixels;
    for (int i = 0; i < n.height; ++i)
        for (int j = 0; j < n.width; ++j) {
            const int y = topDown ? i : n.height - 1 - i, x = rightToLeft ? n.width - 1 - j : j;
            // Runs: every fifth pixel repeats the one before it, and a band
            // of one colour gives packets that run on from line to line.
            const std::uint8_t* p = y >= 50 && y < 60 ? n.at(0, 50) : n.at(x % 5 == 4 ? x - 1 : x, y);
            Bytes px;
            if (depth == 16) put16(px, unsigned((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)));
            else px = {p[2], p[1], p[0]};
            pixels.push_back(px);
        }
    if (!rle) {
        for (const Bytes& px : pixels) b.insert(b.end(), px.begin(), px.end());
        return b;
    }
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            b.push_back(std::uint8_t(0x80 | (run - 1)));
            b.insert(b.end(), pixels[i].begin(), pixels[i].end());
            i += run;
            continue;
        }
        std::size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 && !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1]))
            ++raw;
        b.push_back(std::uint8_t(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) b.insert(b.end(), pixels[i + k].begin(), pixels[i + k].end());
        i += raw;
    }
    return b;
}

// Writes bytes to a file of that name in folder, and gives its path.
std::string tempFile(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
    const std::string path = folder.file(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Counts what a row decoder hands over, keeping nothing.
class CountingReceiver : public imaging::RowReceiver {
public:
    bool start(std::uint32_t w, std::uint32_t h, int b) override {
        started = true;
        bpp = b;
        row_.assign(std::size_t(w) * 3 + 4, 0);
        height = h;
        return true;
    }
    std::uint8_t* row(std::uint32_t) override { return row_.data(); }
    void rowsDone(std::uint32_t end) override { done = end; }
    bool started = false;
    int bpp = 0;
    std::uint32_t height = 0, done = 0;

private:
    Bytes row_;
};

struct Sample {
    std::string name;  // with the extension the file gets
    Bytes bytes;
};

// The JPEG with an EXIF segment naming orientation after its start marker,
// as a phone writes a photo it took turned.
Bytes turned(Bytes jpeg, int orientation) {
    const std::uint8_t exif[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,
                                 'M', 'M', 0, 42, 0, 0, 0, 8,  // big-endian TIFF header, directory at 8
                                 0, 1,                         // one entry
                                 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, std::uint8_t(orientation), 0, 0,
                                 0, 0, 0, 0};                  // no next directory
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    return jpeg;
}

std::vector<Sample> samples() {
    const Noise big(517, 389), small(263, 197);
    return {
        {"jpeg.jpg", jpegOf(big)},
        {"jpeg-turned-3.jpg", turned(jpegOf(small), 3)},
        {"jpeg-turned-5.jpg", turned(jpegOf(small), 5)},
        {"jpeg-turned-6.jpg", turned(jpegOf(big), 6)},
        {"jpeg-turned-8.jpg", turned(jpegOf(small), 8)},
        {"png8.png", pngOf(small, 8)},
        {"png16.png", pngOf(small, 16)},
        {"tiff-strips.tif", tiffOf(small, 0, COMPRESSION_LZW)},
        {"tiff-tiles.tif", tiffOf(small, 32, COMPRESSION_ADOBE_DEFLATE)},
        {"bmp24.bmp", bmpOf(small, 24, false)},
        {"bmp24-top-down.bmp", bmpOf(small, 24, true)},
        {"bmp32.bmp", bmpOf(small, 32, false)},
        {"bmp16.bmp", bmpOf(small, 16, false)},
        {"tga24.tga", tgaOf(small, 24, false, false, false)},
        {"tga24-rle.tga", tgaOf(small, 24, true, false, false)},
        {"tga24-rle-top-right.tga", tgaOf(small, 24, true, true, true)},
        {"tga16-rle.tga", tgaOf(small, 16, true, false, false)},
#if !defined(_WIN32)
        // Opaque pictures of the newer formats, as their own encoders write
        // them: each library hands its rows over in its own way.
        {"webp-lossy.webp", new_formats::lossyWebpOf(new_formats::Bgra(517, 389, true))},
        {"webp-lossless.webp", new_formats::webpOf(new_formats::Bgra(263, 197, true))},
        {"avif.avif", new_formats::avifOf(new_formats::Bgra(517, 389, true), false)},
        {"jxl.jxl", new_formats::jxlOf(new_formats::Bgra(517, 389, true), false)},
#endif
    };
}

TEST(StreamedRender, EachFormatStreamsItsOpaqueTrueColourPictures) {
    for (const Sample& s : samples()) {
        ASSERT_FALSE(s.bytes.empty()) << s.name;
        CountingReceiver r;
        const int format = s.name.substr(s.name.size() - 3) == "tga" ? 6 : 0;
        EXPECT_TRUE(imaging::DecodeRows(s.bytes.data(), s.bytes.size(), format, r)) << s.name;
        EXPECT_EQ(24, r.bpp) << s.name;
        EXPECT_EQ(r.height, r.done) << s.name;
    }
}

TEST(StreamedRender, GivesTheBytesOfTheWholePicturePath) {
    struct {
        int method, resize, aspect, point;
        int w, h;
    } cases[] = {
        {2, 0, 0, 0, 200, 150}, {2, 1, 0, 0, 200, 150}, {2, 2, 0, 0, 200, 150}, {2, 3, 1, 4, 200, 150},
        {2, 1, 1, 8, 640, 480}, {2, 0, 1, 4, 640, 480}, {2, 3, 0, 0, 640, 100}, {4, 1, 1, 4, 300, 200},
        {2, 1, 0, 0, 97, 61},   {2, 2, 1, 2, 1000, 20}, {1, 1, 0, 0, 100, 100},
    };
    const TempFolder folder("corvella-streamed");
    for (const Sample& s : samples()) {
        const std::string path = tempFile(folder, s.name, s.bytes);
        for (const auto& c : cases) {
            FakeApp f;
            f.read("");
            f.settings.displayStyle = DisplayStyle(c.method);
            f.settings.resizeMethod = ResizeMethod(c.resize);
            f.settings.keepAspectRatio = c.aspect;
            f.settings.tileStartPoint = BasePoint(c.point);
            f.settings.sizeThresholdPercent = 0;
            f.desktop.screen = {c.w, c.h};
            WallpaperRenderer renderer(f.settings, f.ports);
            renderer.setBitmapPath("streamed.bmp");
            ASSERT_TRUE(renderer.render(path)) << s.name;
            imaging::Image whole;
            ASSERT_TRUE(LoadImageFile(path, whole)) << s.name;
            renderer.setBitmapPath("whole.bmp");
            renderer.writeBitmap(whole);
            ASSERT_FALSE(f.fs.files["whole.bmp"].empty());
            EXPECT_EQ(f.fs.files["whole.bmp"], f.fs.files["streamed.bmp"])
                << s.name << ": " << c.method << "/" << c.resize << "/" << c.aspect << " on " << c.w << "x" << c.h;
        }
    }
}

// A picture whose data breaks off in the middle of its pixels fails once the
// scaling has begun; the wallpaper file from before stays whole, and the
// change fails.
TEST(StreamedRender, AFailureHalfWayLeavesThePreviousWallpaper) {
    const Noise n(263, 197);
    Bytes jpeg = jpegOf(n), png = pngOf(n, 8), tiff = tiffOf(n, 0, COMPRESSION_LZW);
    jpeg.resize(jpeg.size() / 2);
    png.resize(png.size() / 2);
    // libtiff writes the strips first and the directory after them, at the
    // offset the header gives: the second half of the strips is overwritten
    // with bytes that are no LZW code stream.
    const std::uint32_t directory = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | std::uint32_t(tiff[7]) << 24;
    ASSERT_LT(directory, tiff.size());
    for (std::size_t i = directory / 2; i < directory; ++i) tiff[i] = 0xFF;
    const Sample broken[] = {{"cut.jpg", jpeg}, {"cut.png", png}, {"damaged.tif", tiff}};

    const TempFolder folder("corvella-streamed");
    for (const Sample& s : broken) {
        CountingReceiver counting;
        EXPECT_FALSE(imaging::DecodeRows(s.bytes.data(), s.bytes.size(), 0, counting)) << s.name;
        EXPECT_TRUE(counting.started) << s.name;
        EXPECT_GT(counting.done, 0u) << s.name << ": the failure must come half-way";
        EXPECT_LT(counting.done, counting.height) << s.name;

        const std::string path = tempFile(folder, s.name, s.bytes);
        for (int resize : {0, 1, 3}) {
            FakeApp f;
            f.read("");
            f.settings.displayStyle = DisplayStyle::Fit;
            f.settings.resizeMethod = ResizeMethod(resize);
            f.desktop.screen = {120, 90};
            f.fs.files["wallpaper.bmp"] = "the previous wallpaper";
            WallpaperRenderer renderer(f.settings, f.ports);
            renderer.setBitmapPath("wallpaper.bmp");
            EXPECT_FALSE(renderer.render(path)) << s.name;
            EXPECT_EQ("the previous wallpaper", f.fs.files["wallpaper.bmp"]) << s.name;
        }
    }
}

// A picture in the list may be the wallpaper file itself. The file is let go
// before the new wallpaper replaces it, on the streamed path and the whole
// one alike: Windows refuses to replace a file that is still mapped.
TEST(StreamedRender, AChangeToTheWallpaperFileItselfReplacesIt) {
    const Noise n(263, 197);
    for (bool sepia : {false, true}) {
        // A folder for each round, made before the renderer and the picture
        // read back, so that both have let go of the file when it is removed.
        const TempFolder folder("corvella-streamed");
        const std::string path = tempFile(folder, "wallpaper.bmp", bmpOf(n, 24, false));
        FakeDesktop desktop;
        desktop.screen = {120, 90};
        FakeMessages messages;
        Ports ports = SystemPorts();
        ports.desktop = &desktop;
        ports.messages = &messages;
        AppSettings settings;
        Session session;
        ReadSettingsFile(path + ".missing.ini", settings, session, ports);
        settings.displayStyle = DisplayStyle::Fit;
        settings.resizeMethod = ResizeMethod::Bilinear;
        settings.sepia = sepia;
        WallpaperRenderer renderer(settings, ports);
        renderer.setBitmapPath(path);
        EXPECT_TRUE(renderer.render(path)) << (sepia ? "whole" : "streamed");
        imaging::Image written;
        ASSERT_TRUE(written.Load(path, 0)) << (sepia ? "whole" : "streamed");
        EXPECT_EQ(120u, written.GetWidth()) << (sepia ? "whole" : "streamed");
        EXPECT_EQ(90u, written.GetHeight()) << (sepia ? "whole" : "streamed");
    }
}

}  // namespace
