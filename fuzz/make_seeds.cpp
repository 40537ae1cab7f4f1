// Writes the seed corpora of the fuzz targets: a handful of small, valid
// files per format, each showing a known picture.
//
//   make_seeds DIR            writes DIR/<format>/<name>.<ext> for every format,
//                             replacing whatever DIR held
//   make_seeds --check FMT    decodes every seed of one format with its own
//                             decoder and compares the result with the picture
//
// A fuzzer starts far deeper in a decoder from a file that loads than from
// noise, so the seeds cover the layouts each decoder has separate code for.
// The check keeps them honest: a seed its decoder refuses is worth little,
// and would hide either a writer mistake here or a decoder that rejects
// valid files.
//
// The seeds of each format are made in seeds/<Format>Seeds.cpp, around the
// picture of seeds/SeedPicture.h. The simple formats are written byte by
// byte; JPEG, PNG and TIFF go through the same libraries the decoders read
// them with, so those seeds are what common writers produce.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"
#include "seeds/FormatSeeds.h"
#include "seeds/SeedPicture.h"

namespace seeds {

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "make_seeds: %s\n", message.c_str());
    std::exit(1);
}

namespace {

using Decoder = bool (*)(const std::uint8_t*, std::size_t, imaging::Image&);

struct Format {
    const char* name;
    const char* extension;
    Decoder decode;
    std::function<std::vector<Seed>()> make;
};

const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"bmp", "bmp", imaging::DecodeBmp, bmpSeeds},     {"jpeg", "jpg", imaging::DecodeJpeg, jpegSeeds},
        {"png", "png", imaging::DecodePng, pngSeeds},     {"ico", "ico", imaging::DecodeIco, icoSeeds},
        {"tiff", "tif", imaging::DecodeTiff, tiffSeeds},  {"tga", "tga", imaging::DecodeTga, tgaSeeds},
        {"pcx", "pcx", imaging::DecodePcx, pcxSeeds},     {"wbmp", "wbmp", imaging::DecodeWbmp, wbmpSeeds},
    };
    return all;
}

int writeAll(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    for (const Format& f : formats()) {
        const std::filesystem::path sub = dir / f.name;
        std::filesystem::create_directories(sub);
        for (const Seed& seed : f.make()) {
            const std::filesystem::path file = sub / (seed.name + "." + f.extension);
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
            if (!out) die("cannot write " + file.string());
        }
    }
    return 0;
}

int check(const std::string& name) {
    const Format* format = nullptr;
    for (const Format& f : formats())
        if (name == f.name) format = &f;
    if (!format) die("no format named " + name);
    int failures = 0;
    for (const Seed& seed : format->make()) {
        const Picture& p = seed.picture;
        imaging::Image image;
        std::string problem;
        if (!format->decode(seed.bytes.data(), seed.bytes.size(), image)) {
            problem = "does not load";
        } else if (image.GetWidth() != p.width || image.GetHeight() != p.height) {
            problem = "loads as " + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) +
                      " instead of " + std::to_string(p.width) + "x" + std::to_string(p.height);
        } else {
            const std::uint32_t corners[4][2] = {
                {0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}};
            for (const auto& c : corners) {
                const Rgb want = colourAt(p, c[0], c[1]);
                const imaging::RGBQuad got = image.GetPixelColor(long(c[0]), long(c[1]));
                if (std::abs(got.red - want.r) > seed.tolerance || std::abs(got.green - want.g) > seed.tolerance ||
                    std::abs(got.blue - want.b) > seed.tolerance) {
                    char text[160];
                    std::snprintf(text, sizeof text, "pixel (%u, %u) is %d,%d,%d instead of %d,%d,%d", c[0], c[1],
                                  got.red, got.green, got.blue, want.r, want.g, want.b);
                    problem = text;
                    break;
                }
            }
        }
        std::printf("%s/%s.%s: %s\n", format->name, seed.name.c_str(), format->extension,
                    problem.empty() ? "ok" : problem.c_str());
        if (!problem.empty()) ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace seeds

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return seeds::check(argv[2]);
    if (argc == 2 && argv[1][0] != '-') return seeds::writeAll(argv[1]);
    std::fprintf(stderr, "usage: make_seeds DIR | make_seeds --check FORMAT\n");
    return 2;
}
