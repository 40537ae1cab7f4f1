// One decoder under libFuzzer. The build compiles this file once per format,
// with CORVELLA_FUZZ_DECODER naming the decoder (DecodeBmp, DecodePng, ...),
// so each target exercises exactly one decoder and never the fallback chain
// of Image::Decode, which would blur what a crash belongs to.
//
// AddressSanitizer only sees memory that is actually touched, so a picture
// that loads is read afterwards: the first and the last byte of every row
// and of every row of the alpha plane, and the corner pixels through
// GetPixelColor. An image that claims more rows or wider rows than were
// allocated then fails here rather than in the renderer much later. Summing
// every byte would find nothing more, since any row that reaches past the
// block has its last byte there, and it made a 64 MiB picture cost more
// than its decoding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"
#ifdef CORVELLA_FUZZ_ROWS
#include "StreamedRows.h"
#endif

#ifndef CORVELLA_FUZZ_DECODER
#error "CORVELLA_FUZZ_DECODER must name the decoder this target exercises"
#endif

#define CORVELLA_STRINGIFY2(x) #x
#define CORVELLA_STRINGIFY(x) CORVELLA_STRINGIFY2(x)

namespace {

// Broken promises of the decoder are reported as crashes, so that libFuzzer
// keeps the input that caused them like any other.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s: %s\n", CORVELLA_STRINGIFY(CORVELLA_FUZZ_DECODER), what);
    std::abort();
}

// The sum of everything read goes here, so the compiler cannot drop the reads.
volatile std::uint64_t g_sink;

void readEverything(const imaging::Image& image) {
    const std::uint32_t width = image.GetWidth(), height = image.GetHeight();
    const int bpp = image.GetBpp();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) broken("loaded an image of an unsupported depth");
    if (image.stride() == 0 || image.stride() != imaging::Image::rowBytes(width, bpp))
        broken("loaded an image whose row length does not match its width and depth");
    std::uint64_t sum = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = image.row(y);
        sum += row[0] + row[image.stride() - 1];
    }
    if (image.hasAlpha()) {
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* alpha = image.alphaRow(y);
            sum += alpha[0] + alpha[width - 1];
        }
    }
    const long right = static_cast<long>(width) - 1, bottom = static_cast<long>(height) - 1;
    const long corners[4][2] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    for (const auto& c : corners) {
        const imaging::RGBQuad colour = image.GetPixelColor(c[0], c[1]);
        sum += colour.blue + colour.green + colour.red;
    }
    g_sink = g_sink + sum;
}

#ifdef CORVELLA_FUZZ_ROWS
// A row decoder may refuse what the whole decoder loads, but whatever it
// streams to the end must be the whole decoder's picture, row for row.
void compareRows(const std::uint8_t* data, std::size_t size, bool loaded, const imaging::Image& image) {
    streamed_rows::KeepingReceiver rows(broken);
    bool streamed = false;
    try {
        streamed = imaging::CORVELLA_FUZZ_ROWS(data, size, rows);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!streamed) return;
    if (rows.done != rows.height) broken("the row decoder succeeded without every row");
    if (!loaded) broken("the row decoder streamed a picture the whole decoder refuses");
    const std::string difference = streamed_rows::Difference(rows, image);
    if (!difference.empty()) broken(difference.c_str());
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The library's own limit of 1 GiB would let a few bytes of header make
    // the fuzzer exceed its memory limit; 64 MiB still holds any picture a
    // real wallpaper has.
    imaging::Image::setMaxPixelBytes(64u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    imaging::Image image;
    bool loaded = false;
    try {
        loaded = imaging::CORVELLA_FUZZ_DECODER(data, size, image);
    } catch (const std::bad_alloc&) {
        // Image::Decode turns a failed allocation into a failed load, so the
        // program survives it; the fuzzer treats it the same way.
        return 0;
    }
#ifdef CORVELLA_FUZZ_ROWS
    compareRows(data, size, loaded, image);
#endif
    if (!loaded) {
        if (image.IsValid() || image.hasAlpha()) broken("failed to load but left pixels in the image");
        return 0;
    }
    if (!image.IsValid()) broken("reported success for an empty image");
    readEverything(image);
    return 0;
}
