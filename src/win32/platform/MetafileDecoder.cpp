#include "win32/platform/MetafileDecoder.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/imaging/Decoders.h"
#include "win32/platform/Handles.h"

// Both kinds of metafile are played through an enhanced metafile handle:
// old-style ones are converted by SetWinMetaFileBits, which needs to be told
// how large the picture is meant to be.
//
// The picture's size in pixels comes from the screen's resolution:
// - EMF: the frame in the header, in hundredths of a millimetre. When the
//   frame is empty, the bounds (in the pixels of the device the file was
//   recorded on) are used instead.
// - WMF with the placeable header: its bounding box, in the file's units, of
//   which the header says how many make an inch.
// - WMF without it: a fixed default size.
// The headers are checked before GDI sees the data, so that GDI never reads
// past the end of what it was given: the sizes they declare must lie within
// the buffer. Then every record is walked: each must lie within the size the
// header declares, and the last must be the end record, ending exactly there.
// A record of size zero, which GDI would take, kept it playing the same
// record until it was stopped.
// Records that carry a bitmap are checked further. GDI trusts the bitmap's
// header: given one that claims 20000 x 20000 pixels over a few bytes, it
// sets aside a bitmap of that size (over a gigabyte) and reads the missing
// pixels from beyond the record, which ends the whole program. So a bitmap's
// header and pixels must lie within their record, and the pixels must be as
// many as the header's width, height and depth need.

namespace {

using imaging::le16;
using imaging::le32;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
// The header of the first EMF version, without the later description and
// pixel-format fields; every EMF header is at least this long.
constexpr std::size_t kEmfMinHeaderSize = 88;

// The most a compressed bitmap in a metafile may unpack to without further
// question, and, above that, how many times its compressed size it may
// unpack to. A run of the run-length codings gives at most 255 pixels for
// two bytes, so real pictures stay below 128 times; a picture that leaves
// most of itself uncoded is accepted up to the fixed size only.
constexpr std::uint64_t kCompressedBitmapFreeBytes = 16u << 20;
constexpr std::uint64_t kCompressedBitmapMaxRatio = 128;

// The parts of a bitmap's header that decide how many bytes it needs.
struct DibLayout {
    std::uint64_t infoBytes = 0;   // the header with its colour table
    std::uint64_t pixelBytes = 0;  // the pixels, uncompressed
    bool compressed = false;
    std::uint32_t compressedBytes = 0;  // as the header declares them
};

// Reads a bitmap's header from `available` bytes. `usage` says what the
// colour table holds (colours, palette indices, or nothing at all). False
// when the header or its colour table does not fit, or describes no bitmap
// GDI could draw.
bool readDib(const std::uint8_t* p, std::uint64_t available, std::uint32_t usage, DibLayout& out) {
    if (available < 4) return false;
    const std::uint32_t headerBytes = le32(p);
    std::int64_t width, height;
    std::uint32_t bitCount, compression = BI_RGB, colours = 0, sizeImage = 0;
    std::uint64_t entryBytes;
    if (headerBytes == sizeof(BITMAPCOREHEADER)) {
        if (available < headerBytes) return false;
        width = le16(p + offsetof(BITMAPCOREHEADER, bcWidth));
        height = le16(p + offsetof(BITMAPCOREHEADER, bcHeight));
        bitCount = le16(p + offsetof(BITMAPCOREHEADER, bcBitCount));
        entryBytes = sizeof(RGBTRIPLE);
    } else {
        // The later headers only add fields after these.
        if (headerBytes < sizeof(BITMAPINFOHEADER) || available < headerBytes) return false;
        width = static_cast<std::int32_t>(le32(p + offsetof(BITMAPINFOHEADER, biWidth)));
        height = static_cast<std::int32_t>(le32(p + offsetof(BITMAPINFOHEADER, biHeight)));
        bitCount = le16(p + offsetof(BITMAPINFOHEADER, biBitCount));
        compression = le32(p + offsetof(BITMAPINFOHEADER, biCompression));
        sizeImage = le32(p + offsetof(BITMAPINFOHEADER, biSizeImage));
        colours = le32(p + offsetof(BITMAPINFOHEADER, biClrUsed));
        entryBytes = sizeof(RGBQUAD);
    }
    if (usage == DIB_PAL_COLORS) entryBytes = sizeof(WORD);
    // Palette indices stand for the device's own colours: no table at all.
    // (The headers hide the name for the Windows versions this is built for.)
    constexpr std::uint32_t kDibPalIndices = 2;
    if (usage == kDibPalIndices) entryBytes = 0;
    if (width <= 0 || height == 0) return false;
    if (height < 0) height = -height;

    // A table of up to 256 entries, as long as the depth needs unless the
    // header names fewer; deeper bitmaps have one only when the header says.
    if (colours == 0 && bitCount >= 1 && bitCount <= 8) colours = 1u << bitCount;
    colours = std::min<std::uint32_t>(colours, 256);
    std::uint64_t masks = 0;
    // The masks of the colour channels follow the plain header; the later
    // headers hold them.
    constexpr std::uint32_t kAlphaBitfields = 6;
    if (headerBytes == sizeof(BITMAPINFOHEADER) && compression == BI_BITFIELDS) masks = 3 * 4;
    if (headerBytes == sizeof(BITMAPINFOHEADER) && compression == kAlphaBitfields) masks = 4 * 4;
    out.infoBytes = headerBytes + masks + colours * entryBytes;
    if (out.infoBytes > available) return false;

    switch (compression) {
    case BI_RGB:
    case BI_BITFIELDS:
    case kAlphaBitfields:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            return false;
        out.compressed = false;
        break;
    case BI_RLE8:
    case BI_RLE4:
    case BI_JPEG:
    case BI_PNG:
        // Pictures in a format of their own have no depth; they unpack to
        // at most four bytes a pixel.
        if (bitCount == 0) bitCount = 32;
        if (bitCount > 32 || sizeImage == 0) return false;
        out.compressed = true;
        out.compressedBytes = sizeImage;
        break;
    default:
        return false;
    }
    // Rows are padded to four bytes. The width is below 2^31 and the depth
    // at most 32, so a row's size does not overflow; the whole picture's may,
    // and then counts as more than any file holds.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const auto rows = static_cast<std::uint64_t>(height);
    out.pixelBytes = rows > UINT64_MAX / stride ? UINT64_MAX : stride * rows;
    return true;
}

// Whether `bitsBytes` bytes of pixels are enough for the bitmap.
bool bitsSuffice(const DibLayout& dib, std::uint64_t bitsBytes) {
    if (!dib.compressed) return bitsBytes >= dib.pixelBytes;
    if (dib.compressedBytes > bitsBytes) return false;
    return dib.pixelBytes <= kCompressedBitmapFreeBytes ||
           dib.pixelBytes / kCompressedBitmapMaxRatio <= dib.compressedBytes;
}

// Where an EMF record keeps one of its bitmaps: the offsets, from the
// record's start, of the fields that say what the colour table holds, where
// the header and pixels are and how long they are.
struct EmfBitmapFields {
    std::size_t usage, offBmi, cbBmi, offBits, cbBits;
};

#define CORVELLA_EMF_BITMAP(record, suffix)                                                                \
    EmfBitmapFields {                                                                                      \
        offsetof(record, iUsage##suffix), offsetof(record, offBmi##suffix), offsetof(record, cbBmi##suffix), \
            offsetof(record, offBits##suffix), offsetof(record, cbBits##suffix)                            \
    }

// The bitmaps a record carries: none for records that carry none.
std::size_t emfBitmaps(std::uint32_t type, EmfBitmapFields (&fields)[2]) {
    switch (type) {
    case EMR_BITBLT: fields[0] = CORVELLA_EMF_BITMAP(EMRBITBLT, Src); return 1;
    case EMR_STRETCHBLT: fields[0] = CORVELLA_EMF_BITMAP(EMRSTRETCHBLT, Src); return 1;
    case EMR_MASKBLT:
        fields[0] = CORVELLA_EMF_BITMAP(EMRMASKBLT, Src);
        fields[1] = CORVELLA_EMF_BITMAP(EMRMASKBLT, Mask);
        return 2;
    case EMR_PLGBLT:
        fields[0] = CORVELLA_EMF_BITMAP(EMRPLGBLT, Src);
        fields[1] = CORVELLA_EMF_BITMAP(EMRPLGBLT, Mask);
        return 2;
    case EMR_SETDIBITSTODEVICE: fields[0] = CORVELLA_EMF_BITMAP(EMRSETDIBITSTODEVICE, Src); return 1;
    case EMR_STRETCHDIBITS: fields[0] = CORVELLA_EMF_BITMAP(EMRSTRETCHDIBITS, Src); return 1;
    case EMR_ALPHABLEND: fields[0] = CORVELLA_EMF_BITMAP(EMRALPHABLEND, Src); return 1;
    case EMR_TRANSPARENTBLT: fields[0] = CORVELLA_EMF_BITMAP(EMRTRANSPARENTBLT, Src); return 1;
    case EMR_CREATEMONOBRUSH: fields[0] = CORVELLA_EMF_BITMAP(EMRCREATEMONOBRUSH, ); return 1;
    case EMR_CREATEDIBPATTERNBRUSHPT: fields[0] = CORVELLA_EMF_BITMAP(EMRCREATEDIBPATTERNBRUSHPT, ); return 1;
    default: return 0;
    }
}

#undef CORVELLA_EMF_BITMAP

// A bitmap of an EMF record. A record drawing without a source (a blit of
// the brush alone) has all four places zero.
bool emfBitmapSound(const std::uint8_t* record, std::uint32_t recordBytes, const EmfBitmapFields& f) {
    if (std::max(f.usage, f.cbBits) + 4 > recordBytes) return false;
    const std::uint32_t offBmi = le32(record + f.offBmi), cbBmi = le32(record + f.cbBmi);
    const std::uint32_t offBits = le32(record + f.offBits), cbBits = le32(record + f.cbBits);
    if (offBmi == 0 && cbBmi == 0 && offBits == 0 && cbBits == 0) return true;
    if (offBmi < sizeof(EMR) || std::uint64_t(offBmi) + cbBmi > recordBytes || offBits < sizeof(EMR) ||
        std::uint64_t(offBits) + cbBits > recordBytes)
        return false;
    DibLayout dib;
    return readDib(record + offBmi, cbBmi, le32(record + f.usage), dib) && bitsSuffice(dib, cbBits);
}

// The records of an EMF of `bytes` bytes, the header's own first.
bool emfRecordsSound(const std::uint8_t* data, std::uint32_t bytes) {
    std::uint32_t offset = 0;
    while (bytes - offset >= sizeof(EMR)) {
        const std::uint8_t* record = data + offset;
        const std::uint32_t type = le32(record), size = le32(record + 4);
        if (size < sizeof(EMR) || size % 4 != 0 || size > bytes - offset) return false;
        EmfBitmapFields fields[2];
        const std::size_t count = emfBitmaps(type, fields);
        for (std::size_t i = 0; i < count; ++i)
            if (!emfBitmapSound(record, size, fields[i])) return false;
        offset += size;
        if (type == EMR_EOF) return offset == bytes;
    }
    return false;
}

// Where an old-style record that may carry a bitmap keeps it: the bitmap's
// offset in bytes from the record's start, the record's length in words
// when it carries none, and the parameter word saying what the colour table
// holds, if one does.
struct WmfBitmapPlace {
    std::uint32_t dibOffset, wordsWithout;
    int usageWord;
};

// The record's header is its length in words (32 bits) and its function (16
// bits); the parameters, 16-bit words, follow. The bitmap comes after them.
constexpr std::uint32_t kWmfRecordHeader = 6;

bool wmfBitmapPlace(std::uint16_t function, WmfBitmapPlace& place) {
    switch (function) {
    // Raster operation (two words), source corner and size, destination.
    case META_DIBBITBLT: place = {kWmfRecordHeader + 8 * 2, 3 + 9, -1}; return true;
    // The same with the source's size too.
    case META_DIBSTRETCHBLT: place = {kWmfRecordHeader + 10 * 2, 3 + 11, -1}; return true;
    // Raster operation, colour usage, source and destination rectangles.
    case META_STRETCHDIB: place = {kWmfRecordHeader + 11 * 2, 0, 2}; return true;
    // Colour usage, the scans, the source rectangle and the destination.
    case META_SETDIBTODEV: place = {kWmfRecordHeader + 9 * 2, 0, 0}; return true;
    // The brush's style and colour usage.
    case META_DIBCREATEPATTERNBRUSH: place = {kWmfRecordHeader + 2 * 2, 0, 1}; return true;
    default: return false;
    }
}

// The records of an old-style metafile of `bytes` bytes, after its header
// of `headerBytes`.
bool wmfRecordsSound(const std::uint8_t* data, std::uint64_t bytes, std::uint64_t headerBytes) {
    std::uint64_t offset = headerBytes;
    while (bytes - offset >= kWmfRecordHeader) {
        const std::uint8_t* record = data + offset;
        const std::uint64_t words = le32(record);
        const std::uint16_t function = le16(record + 4);
        if (words < 3 || words * 2 > bytes - offset) return false;
        const std::uint64_t size = words * 2;
        WmfBitmapPlace place;
        // The blits without a source are a few words shorter and have no
        // bitmap.
        if (wmfBitmapPlace(function, place) && words > place.wordsWithout) {
            if (size < place.dibOffset) return false;
            const std::uint32_t usage = place.usageWord < 0
                                            ? DIB_RGB_COLORS
                                            : le16(record + kWmfRecordHeader + 2 * place.usageWord);
            DibLayout dib;
            const std::uint64_t available = size - place.dibOffset;
            if (!readDib(record + place.dibOffset, available, usage, dib) ||
                !bitsSuffice(dib, available - dib.infoBytes))
                return false;
        }
        offset += size;
        if (function == 0) return offset == bytes;
    }
    return false;
}

class EnhMetafile {
public:
    explicit EnhMetafile(HENHMETAFILE h) : h_(h) {}
    ~EnhMetafile() {
        if (h_) DeleteEnhMetaFile(h_);
    }
    EnhMetafile(const EnhMetafile&) = delete;
    EnhMetafile& operator=(const EnhMetafile&) = delete;
    HENHMETAFILE get() const { return h_; }

private:
    HENHMETAFILE h_;
};

struct ScreenResolution {
    int x = 96, y = 96;
};

ScreenResolution screenResolution() {
    ScreenResolution r;
    ScreenDC screen;
    if (!screen.get()) return r;
    int x = GetDeviceCaps(screen.get(), LOGPIXELSX), y = GetDeviceCaps(screen.get(), LOGPIXELSY);
    if (x > 0) r.x = x;
    if (y > 0) r.y = y;
    return r;
}

// Scales a size down to fit the largest side allowed, keeping proportions.
// False when the size is empty.
bool fitSize(long long& w, long long& h) {
    if (w <= 0 || h <= 0) return false;
    if (w > kMetafileMaxSide || h > kMetafileMaxSide) {
        if (w >= h) {
            h = std::max<long long>(1, (h * kMetafileMaxSide + w / 2) / w);
            w = kMetafileMaxSide;
        } else {
            w = std::max<long long>(1, (w * kMetafileMaxSide + h / 2) / h);
            h = kMetafileMaxSide;
        }
    }
    return true;
}

// Plays the metafile onto a white picture of w x h pixels and copies it into
// the image.
bool play(HENHMETAFILE metafile, long w, long h, imaging::Image& image) {
    if (!image.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 24)) return false;

    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down, like the image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    bool ok = previous != nullptr && previous != HGDI_ERROR;
    if (ok) {
        RECT area = {0, 0, w, h};
        ok = FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) != 0 &&
             PlayEnhMetaFile(dc, metafile, &area) != FALSE;
        GdiFlush();
        if (ok) {
            // A DIB's rows are padded to four bytes, as the image's are.
            const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t(3);
            const auto* src = static_cast<const std::uint8_t*>(bits);
            for (long y = 0; y < h; ++y)
                std::memcpy(image.row(static_cast<std::uint32_t>(y)), src + stride * static_cast<std::size_t>(y),
                            static_cast<std::size_t>(w) * 3);
        }
        SelectObject(dc, previous);
    }
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ok;
}

bool decodeEmf(const std::uint8_t* data, std::size_t size, imaging::Image& image) {
    ENHMETAHEADER header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(&header, data, std::min(size, sizeof header));
    if (header.nBytes < kEmfMinHeaderSize || header.nBytes > size || header.nSize < kEmfMinHeaderSize ||
        header.nSize > header.nBytes || !emfRecordsSound(data, header.nBytes))
        return false;

    const ScreenResolution dpi = screenResolution();
    long long w = ((static_cast<long long>(header.rclFrame.right) - header.rclFrame.left) * dpi.x + 1270) / 2540;
    long long h = ((static_cast<long long>(header.rclFrame.bottom) - header.rclFrame.top) * dpi.y + 1270) / 2540;
    if (w <= 0 || h <= 0) {
        w = static_cast<long long>(header.rclBounds.right) - header.rclBounds.left + 1;
        h = static_cast<long long>(header.rclBounds.bottom) - header.rclBounds.top + 1;
    }
    if (!fitSize(w, h)) return false;

    EnhMetafile metafile(SetEnhMetaFileBits(header.nBytes, data));
    if (!metafile.get()) return false;
    return play(metafile.get(), static_cast<long>(w), static_cast<long>(h), image);
}

bool decodeWmf(const std::uint8_t* data, std::size_t size, imaging::Image& image) {
    const ScreenResolution dpi = screenResolution();
    long long w = kMetafileDefaultWidth, h = kMetafileDefaultHeight;
    if (size >= 4 && le32(data) == kPlaceableKey) {
        if (size < kPlaceableHeaderSize) return false;
        const auto left = static_cast<std::int16_t>(le16(data + 6)), top = static_cast<std::int16_t>(le16(data + 8));
        const auto right = static_cast<std::int16_t>(le16(data + 10));
        const auto bottom = static_cast<std::int16_t>(le16(data + 12));
        const std::uint16_t unitsPerInch = le16(data + 14);
        if (unitsPerInch == 0) return false;
        // Some writers give the box's corners the other way round.
        const long long boxW = std::abs(static_cast<long long>(right) - left);
        const long long boxH = std::abs(static_cast<long long>(bottom) - top);
        w = (boxW * dpi.x + unitsPerInch / 2) / unitsPerInch;
        h = (boxH * dpi.y + unitsPerInch / 2) / unitsPerInch;
        data += kPlaceableHeaderSize;
        size -= kPlaceableHeaderSize;
    }
    if (!fitSize(w, h)) return false;

    // The metafile header: type 1 (in memory) or 2 (on disk), a header of 9
    // words, and the whole file's size in words.
    if (size < kWmfHeaderSize) return false;
    const std::uint16_t type = le16(data), headerWords = le16(data + 2);
    const std::uint64_t bytes = std::uint64_t(le32(data + 6)) * 2;
    if ((type != 1 && type != 2) || headerWords != 9 || bytes < kWmfHeaderSize || bytes > size) return false;
    if (!wmfRecordsSound(data, bytes, kWmfHeaderSize)) return false;

    // The picture's intended size, in hundredths of a millimetre, to which
    // the metafile's own window is mapped.
    METAFILEPICT picture;
    picture.mm = MM_ANISOTROPIC;
    picture.xExt = static_cast<LONG>(w * 2540 / dpi.x);
    picture.yExt = static_cast<LONG>(h * 2540 / dpi.y);
    picture.hMF = nullptr;
    EnhMetafile metafile(SetWinMetaFileBits(static_cast<UINT>(bytes), data, nullptr, &picture));
    if (!metafile.get()) return false;
    return play(metafile.get(), static_cast<long>(w), static_cast<long>(h), image);
}

bool isEmf(const std::uint8_t* data, std::size_t size) {
    return size >= kEmfMinHeaderSize && le32(data) == EMR_HEADER && le32(data + 40) == ENHMETA_SIGNATURE;
}

}  // namespace

bool DecodeWindowsMetafile(const std::uint8_t* data, std::size_t size, imaging::Image& image) {
    if (!data) return false;
    if (isEmf(data, size) ? decodeEmf(data, size, image) : decodeWmf(data, size, image)) return true;
    image.Destroy();
    return false;
}
