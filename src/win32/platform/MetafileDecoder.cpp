#include "win32/platform/MetafileDecoder.h"

#include <windows.h>

#include <algorithm>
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
// the buffer.

namespace {

using imaging::le16;
using imaging::le32;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
// The header of the first EMF version, without the later description and
// pixel-format fields; every EMF header is at least this long.
constexpr std::size_t kEmfMinHeaderSize = 88;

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
        header.nSize > header.nBytes)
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
