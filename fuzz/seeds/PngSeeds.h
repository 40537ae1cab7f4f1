#pragma once
// PNG seeds are written through libpng. Icons embed such a file as well,
// so the writer is shared with them.

#include "ByteWriter.h"
#include "SeedPicture.h"

namespace seeds {

struct PngSeedLayout {
    int colourType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false;
    // Text, EXIF and the other chunks that describe the picture, whose
    // lengths the fuzzer may then make claim more than the file holds.
    bool descriptiveChunks = false;
};

Bytes png(const Picture& p, const PngSeedLayout& l);

}  // namespace seeds
