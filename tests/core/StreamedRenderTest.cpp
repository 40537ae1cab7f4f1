// Scaling a JPEG while it is decoded must give the bytes of scaling the
// whole decoded picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "Fakes.h"
#include "JpegWriter.h"
#include "core/ports/Desktop.h"
#include "core/ports/SystemPorts.h"
#include "core/render/WallpaperChanger.h"

namespace {

std::string encodeNoisyJpeg(int width, int height) {
    unsigned seed = 12345;
    const std::vector<std::uint8_t> bytes =
        WriteJpeg(JDIMENSION(width), JDIMENSION(height), 3, JCS_RGB, JpegLayout{}, [&](JDIMENSION y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                int noise = static_cast<int>((seed >> 16) % 64);
                row[3 * x] = static_cast<unsigned char>((x * 255 / width + noise) % 256);
                row[3 * x + 1] = static_cast<unsigned char>((y * 255 / height + noise) % 256);
                row[3 * x + 2] = static_cast<unsigned char>(((x ^ y) & 0x3F) * 4);
            }
        });
    return std::string(bytes.begin(), bytes.end());
}

TEST(StreamedRender, GivesTheBytesOfTheWholePicturePath) {
    const std::string jpeg = encodeNoisyJpeg(517, 389);
    std::string path = SystemPorts().desktop->tempFolder() + "corvella-streamed-" + std::to_string(std::rand()) + ".jpg";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(jpeg.data(), 1, jpeg.size(), f);
        std::fclose(f);
    }
    struct {
        int method, resize, aspect, point;
        int w, h;
    } cases[] = {
        {2, 0, 0, 0, 200, 150}, {2, 1, 0, 0, 200, 150}, {2, 2, 0, 0, 200, 150}, {2, 3, 1, 4, 200, 150},
        {2, 1, 1, 8, 640, 480}, {2, 0, 1, 4, 640, 480}, {2, 3, 0, 0, 640, 100}, {4, 1, 1, 4, 300, 200},
        {2, 1, 0, 0, 97, 61},   {2, 2, 1, 2, 1000, 20},
    };
    for (const auto& c : cases) {
        FakeApp f;
        f.read("");
        f.app.nMethod = c.method;
        f.app.nResizeMethod = c.resize;
        f.app.bPreserveAspect = c.aspect;
        f.app.nTileStartPoint = c.point;
        f.app.nShikii = 0;
        f.desktop.screen = {c.w, c.h};
        WallpaperChanger changer(f.app);
        changer.outputPath = "streamed.bmp";
        ASSERT_TRUE(changer.renderFile(path));
        imaging::Image whole;
        ASSERT_TRUE(LoadImageFile(path, whole));
        changer.outputPath = "whole.bmp";
        changer.createTempFile(whole);
        EXPECT_EQ(f.fs.files["whole.bmp"], f.fs.files["streamed.bmp"])
            << c.method << "/" << c.resize << "/" << c.aspect << " on " << c.w << "x" << c.h;
    }
    std::remove(path.c_str());
}

}  // namespace
