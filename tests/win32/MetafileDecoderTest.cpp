// Metafiles recorded with GDI in the test, then played back by the decoder
// the platform registers with the imaging kit.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/ports/SystemPorts.h"
#include "win32/platform/MetafileDecoder.h"

namespace imaging {
// Lets failed comparisons show colours instead of raw bytes.
inline void PrintTo(const RGBQuad& c, std::ostream* os) {
    *os << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}
}  // namespace imaging

namespace {

using imaging::Image;
using imaging::RGBQuad;
using Bytes = std::vector<std::uint8_t>;

const RGBQuad kWhite{255, 255, 255, 0};
const RGBQuad kRed{0, 0, 255, 0};

int screenDpi(int axis) {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, axis);
    ReleaseDC(nullptr, screen);
    return dpi;
}

bool decode(const Bytes& file, Image& image) {
    UsePlatformImaging();
    return imaging::DecodeMetafile(file.data(), file.size(), image);
}

// Fills the middle half of a w x h picture (in the metafile's own units)
// with red, leaving the rest as the white it is played onto.
void drawRedMiddle(HDC dc, int w, int h) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, w / 4, h / 4, w * 3 / 4 + 1, h * 3 / 4 + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

// An EMF whose frame is the given size in hundredths of a millimetre,
// recorded against the screen.
Bytes recordEmf(LONG frameWidth, LONG frameHeight) {
    RECT frame = {0, 0, frameWidth, frameHeight};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    if (!dc) return Bytes();
    // The frame in the screen's pixels, which are the recording's units.
    HDC screen = GetDC(nullptr);
    const int w = MulDiv(frameWidth, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 100);
    const int h = MulDiv(frameHeight, GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 100);
    ReleaseDC(nullptr, screen);
    drawRedMiddle(dc, w, h);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return Bytes();
    Bytes bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    return bits;
}

// An old-style metafile whose window is w x h units.
Bytes recordWmf(int w, int h) {
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc) return Bytes();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    drawRedMiddle(dc, w, h);
    HMETAFILE wmf = CloseMetaFile(dc);
    if (!wmf) return Bytes();
    Bytes bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(wmf);
    return bits;
}

void put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The placeable header: key, handle, bounding box, units per inch, reserved,
// and the XOR of the ten words before the checksum.
Bytes placeable(int left, int top, int right, int bottom, unsigned unitsPerInch) {
    Bytes h;
    put16(h, 0xCDD7);
    put16(h, 0x9AC6);
    put16(h, 0);
    put16(h, static_cast<unsigned>(left));
    put16(h, static_cast<unsigned>(top));
    put16(h, static_cast<unsigned>(right));
    put16(h, static_cast<unsigned>(bottom));
    put16(h, unitsPerInch);
    put16(h, 0);
    put16(h, 0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < h.size(); i += 2) sum ^= h[i] | (h[i + 1] << 8);
    put16(h, sum);
    return h;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The middle is red and the corners white, away from the rectangle's edges
// where scaling may round either way.
void expectRedMiddle(const Image& image, const std::string& label) {
    ASSERT_TRUE(image.IsValid()) << label;
    EXPECT_EQ(24, image.GetBpp()) << label;
    const long w = image.GetWidth(), h = image.GetHeight();
    EXPECT_EQ(kRed, image.GetPixelColor(w / 2, h / 2)) << label;
    EXPECT_EQ(kRed, image.GetPixelColor(w * 3 / 10, h * 3 / 10)) << label;
    EXPECT_EQ(kRed, image.GetPixelColor(w * 7 / 10, h * 7 / 10)) << label;
    for (long x : {1L, w - 2})
        for (long y : {1L, h - 2}) EXPECT_EQ(kWhite, image.GetPixelColor(x, y)) << label << " at " << x << "," << y;
}

TEST(MetafileDecoder, EnhancedMetafileTakesItsFrameSizeAtScreenResolution) {
    // One inch by half an inch.
    const Bytes emf = recordEmf(2540, 1270);
    ASSERT_FALSE(emf.empty());
    Image image;
    ASSERT_TRUE(decode(emf, image));
    EXPECT_EQ(std::uint32_t(screenDpi(LOGPIXELSX)), image.GetWidth());
    EXPECT_EQ(std::uint32_t(screenDpi(LOGPIXELSY) / 2), image.GetHeight());
    expectRedMiddle(image, "emf");
    EXPECT_FALSE(image.hasAlpha());
}

TEST(MetafileDecoder, LargeMetafilesAreScaledDownToFit) {
    // Two metres by one: far beyond the largest side at any resolution.
    const Bytes emf = recordEmf(200000, 100000);
    ASSERT_FALSE(emf.empty());
    Image image;
    ASSERT_TRUE(decode(emf, image));
    EXPECT_EQ(std::uint32_t(kMetafileMaxSide), image.GetWidth());
    EXPECT_EQ(std::uint32_t(kMetafileMaxSide / 2), image.GetHeight());
    expectRedMiddle(image, "large emf");
}

TEST(MetafileDecoder, WindowsMetafileTakesItsSizeFromThePlaceableHeader) {
    // 2880 x 1440 twips: two inches by one.
    const Bytes wmf = recordWmf(2880, 1440);
    ASSERT_FALSE(wmf.empty());
    Image image;
    ASSERT_TRUE(decode(concat(placeable(0, 0, 2880, 1440, 1440), wmf), image));
    EXPECT_EQ(std::uint32_t(2 * screenDpi(LOGPIXELSX)), image.GetWidth());
    EXPECT_EQ(std::uint32_t(screenDpi(LOGPIXELSY)), image.GetHeight());
    expectRedMiddle(image, "placeable wmf");

    // Without the header the picture has no size of its own.
    ASSERT_TRUE(decode(wmf, image));
    EXPECT_EQ(std::uint32_t(kMetafileDefaultWidth), image.GetWidth());
    EXPECT_EQ(std::uint32_t(kMetafileDefaultHeight), image.GetHeight());
    expectRedMiddle(image, "plain wmf");
}

TEST(MetafileDecoder, DamagedMetafilesFail) {
    const Bytes emf = recordEmf(2540, 1270);
    const Bytes wmf = recordWmf(200, 100);
    ASSERT_FALSE(emf.empty());
    ASSERT_FALSE(wmf.empty());
    Bytes garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The header's total size (at offset 48) reaching past the data.
    Bytes emfTooLong = emf;
    const std::uint32_t tooLong = static_cast<std::uint32_t>(emf.size() + 4);
    std::memcpy(emfTooLong.data() + 48, &tooLong, 4);

    struct Case {
        std::string name;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", Bytes()},
        {"garbage", garbage},
        {"emf cut in half", Bytes(emf.begin(), emf.begin() + static_cast<std::ptrdiff_t>(emf.size() / 2))},
        {"emf header only", Bytes(emf.begin(), emf.begin() + 88)},
        {"emf declaring more bytes than it has", emfTooLong},
        {"wmf cut short", Bytes(wmf.begin(), wmf.end() - 4)},
        {"placeable header alone", placeable(0, 0, 100, 100, 96)},
        {"placeable header with no units per inch", concat(placeable(0, 0, 100, 100, 0), wmf)},
        {"placeable header with an empty box", concat(placeable(10, 10, 10, 50, 96), wmf)},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_FALSE(DecodeWindowsMetafile(c.file.data(), c.file.size(), image)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
}

}  // namespace
