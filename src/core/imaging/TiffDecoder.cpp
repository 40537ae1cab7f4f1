#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <tiffio.h>

#include "core/imaging/Decoders.h"

// TIFF through libtiff, read from the buffer in memory.
//
// Only the first picture of the file is read, and every picture becomes 24
// bits: libtiff's RGBA reader turns every photometric kind it supports
// (bilevel, grey, palette, RGB, YCbCr, CMYK, CIE L*a*b*) at every depth into
// eight bits a channel, and one path for all of them is worth more than
// keeping the palette of the rare palette or bilevel file.
//
// Alpha comes from an extra sample marked as associated or unassociated
// alpha, and gives an alpha plane only when some pixel is not fully opaque.
// The RGBA reader hands colours over premultiplied by alpha in both cases;
// they are divided back here, so partly transparent pixels of a file with
// unassociated alpha come back within rounding of what was stored.
//
// The picture is converted a strip (or a row of tiles) at a time through a
// buffer of that height, so that memory beyond the image itself stays small
// for the usual files with many strips. The rows come in the order the file
// stores them and are placed here by the Orientation tag: bottom-up and
// mirrored layouts are undone. The transposed orientations (5 to 8) come as
// stored, with the tag's value, to be turned with the pictures of the other
// formats that carry one.
//
// libtiff's warnings and errors go to handlers of this file's own that print
// nothing; any error while reading pixels fails the load.

namespace imaging {
namespace {

struct Source {
    const std::uint8_t* data;
    std::uint64_t size;
    std::uint64_t pos;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t length) {
    Source* s = static_cast<Source*>(handle);
    if (length < 0) return -1;
    if (s->pos >= s->size) return 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(length), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, static_cast<std::size_t>(n));
    s->pos += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

// Offsets are unsigned, so a step backwards arrives as a wrapped-around
// value; unsigned addition wraps it back. Positions past the end are allowed
// and read nothing.
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    Source* s = static_cast<Source*>(handle);
    switch (whence) {
    case SEEK_SET: s->pos = offset; break;
    case SEEK_CUR: s->pos += offset; break;
    case SEEK_END: s->pos = s->size + offset; break;
    default: return static_cast<toff_t>(-1);
    }
    return s->pos;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<Source*>(handle)->size; }
// The buffer is offered as a mapping of the file: libtiff then reads strips
// and tiles straight from it. It only reads through the mapping when the file
// is opened for reading.
int mapProc(thandle_t handle, void** base, toff_t* size) {
    Source* s = static_cast<Source*>(handle);
    *base = const_cast<std::uint8_t*>(s->data);
    *size = s->size;
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool looksLikeTiff(const std::uint8_t* d, std::size_t size) {
    if (size < 8) return false;
    // Classic TIFF has version 42, BigTIFF 43, in the byte order the first
    // two bytes name.
    return (d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
           (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43));
}

class TiffFile {
public:
    explicit TiffFile(Source& source) {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options) return;
        TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
        // No single buffer of libtiff's may be larger than an image may be.
        const std::size_t limit =
            std::min<std::size_t>(Image::maxPixelBytes(), static_cast<std::size_t>(std::numeric_limits<tmsize_t>::max()));
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(limit));
        tif = TIFFClientOpenExt("memory", "r", &source, readProc, writeProc, seekProc, closeProc, sizeProc,
                                mapProc, unmapProc, options);
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile() {
        if (tif) TIFFClose(tif);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* tif = nullptr;
};

// libtiff sets aside room for a whole tile before it decodes one, as large
// as the tile's declared size, and fills what the data does not. A tile may
// be larger than its picture (a small picture in the usual tiles of 256
// pixels), but one that needs more than the whole picture and more than a
// few megabytes is a damaged size: 5120 x 5120 tiles on a picture of 35 x 17
// took 84 MB for a file of 5 KB.
bool tilesFitThePicture(TIFF* tif) {
    if (!TIFFIsTiled(tif)) return true;
    constexpr std::uint64_t kAnyTile = 16u << 20;
    std::uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    const std::uint64_t picture = TIFFScanlineSize64(tif) * height;
    const std::uint64_t tile = TIFFTileSize64(tif);
    return tile > 0 && tile <= std::max(kAnyTile, picture);
}

class RgbaReader {
public:
    RgbaReader() { std::memset(&img, 0, sizeof img); }
    ~RgbaReader() {
        if (begun) TIFFRGBAImageEnd(&img);
    }
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;

    bool begin(TIFF* tif) {
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message) || !tilesFitThePicture(tif)) return false;
        begun = TIFFRGBAImageBegin(&img, tif, 1, message) != 0;
        return begun;
    }

    TIFFRGBAImage img;
    bool begun = false;
};

std::uint8_t unpremultiply(std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

}  // namespace

namespace {

// The height of the bands the picture is converted in: a strip, or a row of
// tiles.
std::uint32_t bandHeight(TIFF* tif, std::uint32_t height) {
    std::uint32_t band = 0;
    if (TIFFIsTiled(tif)) {
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
    }
    return std::max<std::uint32_t>(1, std::min(band, height));
}

// Asking for the file's own orientation makes the reader hand rows over in
// stored order, which are then placed by flipRows and mirror. Returns the
// turn left to do: the tag's value for the transposed orientations, else 1.
int bandLayout(TIFFRGBAImage& img, bool& flipRows, bool& mirror) {
    const std::uint16_t orientation = img.orientation;
    img.req_orientation = orientation;
    flipRows = mirror = false;
    switch (orientation) {
    case ORIENTATION_TOPRIGHT: mirror = true; return 1;
    case ORIENTATION_BOTRIGHT: mirror = flipRows = true; return 1;
    case ORIENTATION_BOTLEFT: flipRows = true; return 1;
    case ORIENTATION_LEFTTOP: case ORIENTATION_RIGHTTOP: case ORIENTATION_RIGHTBOT: case ORIENTATION_LEFTBOT:
        return orientation;
    default: return 1;
    }
}

// One converted row of an opaque picture in blue, green, red order.
void opaqueRow(const std::uint32_t* in, std::uint8_t* out, std::uint32_t width, bool mirror) {
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        std::uint8_t* d = out + 3 * std::size_t(mirror ? width - 1 - x : x);
        d[0] = static_cast<std::uint8_t>(TIFFGetB(p));
        d[1] = static_cast<std::uint8_t>(TIFFGetG(p));
        d[2] = static_cast<std::uint8_t>(TIFFGetR(p));
    }
}

bool readTiff(const std::uint8_t* data, std::size_t size, Image& image) {
    Source source{data, size, 0};
    TiffFile file(source);
    if (!file.tif) return false;
    TIFF* tif = file.tif;

    RgbaReader reader;
    if (!reader.begin(tif)) return false;
    TIFFRGBAImage& img = reader.img;
    const std::uint32_t width = img.width, height = img.height;
    // Checked before the band buffer is sized: Create refuses what an image
    // may not hold.
    if (!image.Create(width, height, 24)) return false;

    const std::uint32_t band = bandHeight(tif, height);
    bool flipRows = false, mirror = false;
    image.setOrientation(bandLayout(img, flipRows, mirror));
    const bool fileHasAlpha = img.alpha == EXTRASAMPLE_ASSOCALPHA || img.alpha == EXTRASAMPLE_UNASSALPHA;

    std::vector<std::uint32_t> raster(std::size_t(width) * band);
    for (std::uint32_t first = 0; first < height; first += band) {
        const std::uint32_t rows = std::min(band, height - first);
        img.row_offset = static_cast<int>(first);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), width, rows)) return false;
        for (std::uint32_t i = 0; i < rows; ++i) {
            const std::uint32_t y = flipRows ? height - 1 - (first + i) : first + i;
            const std::uint32_t* in = raster.data() + std::size_t(i) * width;
            std::uint8_t* out = image.row(y);
            if (!fileHasAlpha) {
                opaqueRow(in, out, width, mirror);
                continue;
            }
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t p = in[x];
                const std::uint32_t dx = mirror ? width - 1 - x : x;
                std::uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
                const std::uint32_t a = TIFFGetA(p);
                if (fileHasAlpha && a < 255) {
                    // Pixels placed before the first transparent one keep
                    // the plane's opaque start value.
                    if (!image.hasAlpha() && !image.AlphaCreate()) return false;
                    image.alphaRow(y)[dx] = static_cast<std::uint8_t>(a);
                    if (a == 0) {
                        r = g = b = 0;
                    } else {
                        r = unpremultiply(r, a);
                        g = unpremultiply(g, a);
                        b = unpremultiply(b, a);
                    }
                }
                std::uint8_t* d = out + 3 * std::size_t(dx);
                d[0] = static_cast<std::uint8_t>(b);
                d[1] = static_cast<std::uint8_t>(g);
                d[2] = static_cast<std::uint8_t>(r);
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeTiff(const std::uint8_t* data, std::size_t size, Image& image) {
    if (!looksLikeTiff(data, size)) return false;
    return KeptIfDecoded(readTiff(data, size, image), image);
}

// The pictures whose rows come top first with no alpha, converted band by
// band as readTiff converts them; a band's rows go to the receiver one by
// one, so it never has more than one row in hand.
bool DecodeTiffRows(const std::uint8_t* data, std::size_t size, RowReceiver& receiver) {
    if (!looksLikeTiff(data, size)) return false;
    Source source{data, size, 0};
    TiffFile file(source);
    if (!file.tif) return false;
    TIFF* tif = file.tif;
    RgbaReader reader;
    if (!reader.begin(tif)) return false;
    TIFFRGBAImage& img = reader.img;
    const std::uint32_t width = img.width, height = img.height;
    bool flipRows = false, mirror = false;
    const int turn = bandLayout(img, flipRows, mirror);
    if (flipRows) return false;
    if (img.alpha == EXTRASAMPLE_ASSOCALPHA || img.alpha == EXTRASAMPLE_UNASSALPHA) return false;
    const std::uint32_t band = bandHeight(tif, height);
    if (std::uint64_t(width) * band * 4 > Image::maxPixelBytes()) return false;
    receiver.orientation(turn);
    if (!receiver.start(width, height, 24)) return false;
    // When the strips (or tiles) lie in the file in the order of the rows,
    // as writers put them, the data before the next band's first one has
    // been read for good once a band is done.
    const std::uint32_t units = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    const std::uint32_t bands = (height + band - 1) / band, perBand = units / bands;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    bool ordered = planar == PLANARCONFIG_CONTIG && perBand > 0 && units == perBand * bands;
    for (std::uint32_t u = 1; ordered && u < units; ++u)
        ordered = TIFFGetStrileOffset(tif, u) > TIFFGetStrileOffset(tif, u - 1);
    std::size_t passedTo = 0;

    std::vector<std::uint32_t> raster(std::size_t(width) * band);
    for (std::uint32_t first = 0, index = 0; first < height; first += band, ++index) {
        const std::uint32_t rows = std::min(band, height - first);
        img.row_offset = static_cast<int>(first);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), width, rows)) return false;
        for (std::uint32_t i = 0; i < rows; ++i) {
            opaqueRow(raster.data() + std::size_t(i) * width, receiver.row(first + i), width, mirror);
            receiver.rowsDone(first + i + 1);
        }
        const std::uint32_t next = (index + 1) * perBand;
        if (ordered && next < units) {
            const std::uint64_t at = TIFFGetStrileOffset(tif, next);
            if (at <= size && at >= passedTo + (1u << 20)) {
                receiver.passed(passedTo, static_cast<std::size_t>(at));
                passedTo = static_cast<std::size_t>(at);
            }
        }
    }
    return true;
}

}  // namespace imaging
