#pragma once
// The seeds of each format: one function per format, each in a file of its
// own, gives the files that format's fuzz target starts from.

#include <string>
#include <vector>

#include "SeedPicture.h"

namespace seeds {

// Ends the program with a message, for a library that refuses to write a
// seed and for the files and names make_seeds cannot use.
[[noreturn]] void die(const std::string& message);

struct Seed {
    std::string name;
    Picture picture;
    Bytes bytes;
    // How far each channel of a corner may be from the picture's colour:
    // 0 for the lossless formats.
    int tolerance = 0;
};

std::vector<Seed> bmpSeeds();
std::vector<Seed> icoSeeds();
std::vector<Seed> jpegSeeds();
std::vector<Seed> pcxSeeds();
std::vector<Seed> pngSeeds();
std::vector<Seed> tgaSeeds();
std::vector<Seed> tiffSeeds();
std::vector<Seed> wbmpSeeds();

}  // namespace seeds
