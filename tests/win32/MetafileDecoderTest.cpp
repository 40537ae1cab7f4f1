// Metafiles recorded with GDI in the test, then played back by the decoder
// the platform registers with the imaging kit.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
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
// with the brush, which it then deletes, leaving the rest as the white it is
// played onto.
void fillMiddle(HDC dc, int w, int h, HBRUSH brush) {
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, w / 4, h / 4, w * 3 / 4 + 1, h * 3 / 4 + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// The middle half in red.
void drawRedMiddle(HDC dc, int w, int h) { fillMiddle(dc, w, h, CreateSolidBrush(RGB(255, 0, 0))); }

// The pixels of a small red bitmap, bottom-up, 24 bits deep, rows padded to
// four bytes.
struct RedDib {
    static constexpr int kSide = 2;
    static constexpr int kStride = (kSide * 3 + 3) & ~3;
    BITMAPINFO info;
    std::uint8_t bits[kStride * kSide];
    RedDib() {
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kSide;
        info.bmiHeader.biHeight = kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = sizeof bits;
        std::memset(bits, 0, sizeof bits);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) bits[y * kStride + x * 3 + 2] = 255;
    }
};

// The middle half in red from a bitmap stretched over it.
void drawRedMiddleStretchDIBits(HDC dc, int w, int h) {
    const RedDib dib;
    StretchDIBits(dc, w / 4, h / 4, w / 2 + 1, h / 2 + 1, 0, 0, RedDib::kSide, RedDib::kSide, dib.bits, &dib.info,
                  DIB_RGB_COLORS, SRCCOPY);
}

// The same from a bitmap of two rows of two red pixels in the run-length
// coding of eight-bit bitmaps, its one colour red.
void drawRedMiddleRunLength(HDC dc, int w, int h) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[1];
    } info;
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 2;
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RLE8;
    info.header.biClrUsed = 1;
    info.colours[0] = RGBQUAD{0, 0, 255, 0};
    // Two pixels of colour 0 and the end of the line, twice; the end of the
    // bitmap; two bytes that keep the record a whole number of words.
    const std::uint8_t runs[] = {2, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0};
    info.header.biSizeImage = sizeof runs;
    StretchDIBits(dc, w / 4, h / 4, w / 2 + 1, h / 2 + 1, 0, 0, 2, 2, runs, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
}

// The same from a bitmap selected into a memory device context, which GDI
// records as a bitmap of its own in the blit.
void drawRedMiddleStretchBlt(HDC dc, int w, int h) {
    const RedDib dib;
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &dib.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memcpy(bits, dib.bits, sizeof dib.bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(dc, w / 4, h / 4, w / 2 + 1, h / 2 + 1, memory, 0, 0, RedDib::kSide, RedDib::kSide, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The same with a brush whose pattern is a red bitmap.
void drawRedMiddleDibBrush(HDC dc, int w, int h) {
    const RedDib dib;
    Bytes packed(sizeof(BITMAPINFOHEADER) + sizeof dib.bits);
    std::memcpy(packed.data(), &dib.info.bmiHeader, sizeof(BITMAPINFOHEADER));
    std::memcpy(packed.data() + sizeof(BITMAPINFOHEADER), dib.bits, sizeof dib.bits);
    fillMiddle(dc, w, h, CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS));
}

// Draws a picture of w x h units of the metafile's own.
using Drawing = void (*)(HDC dc, int w, int h);

// An EMF whose frame is the given size in hundredths of a millimetre,
// recorded against the screen.
Bytes recordEmf(LONG frameWidth, LONG frameHeight, Drawing draw = drawRedMiddle) {
    RECT frame = {0, 0, frameWidth, frameHeight};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    if (!dc) return Bytes();
    // The frame in the screen's pixels, which are the recording's units.
    HDC screen = GetDC(nullptr);
    const int w = MulDiv(frameWidth, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, HORZSIZE) * 100);
    const int h = MulDiv(frameHeight, GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, VERTSIZE) * 100);
    ReleaseDC(nullptr, screen);
    draw(dc, w, h);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (!emf) return Bytes();
    Bytes bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    return bits;
}

// An old-style metafile whose window is w x h units.
Bytes recordWmf(int w, int h, Drawing draw = drawRedMiddle) {
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc) return Bytes();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    draw(dc, w, h);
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

// Where each record of an EMF starts, read from the records' own sizes.
std::vector<std::size_t> emfRecords(const Bytes& emf) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        std::uint32_t size;
        std::memcpy(&size, emf.data() + at + 4, 4);
        if (size < 8) break;
        starts.push_back(at);
        at += size;
    }
    return starts;
}

// The same for an old-style metafile, whose header is nine words.
std::vector<std::size_t> wmfRecords(const Bytes& wmf) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 18; at + 6 <= wmf.size();) {
        std::uint32_t words;
        std::memcpy(&words, wmf.data() + at, 4);
        if (words < 3) break;
        starts.push_back(at);
        at += std::size_t(words) * 2;
    }
    return starts;
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void set32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
std::uint32_t emfType(const Bytes& emf, std::size_t record) { return get32(emf, record); }
std::uint16_t wmfFunction(const Bytes& wmf, std::size_t record) {
    return static_cast<std::uint16_t>(wmf[record + 4] | (wmf[record + 5] << 8));
}

// The first EMF record of a type, or 0 (the header's place) when there is
// none.
std::size_t findEmfRecord(const Bytes& emf, std::uint32_t type) {
    for (std::size_t at : emfRecords(emf))
        if (emfType(emf, at) == type) return at;
    return 0;
}
std::size_t findWmfRecord(const Bytes& wmf, std::uint16_t function) {
    for (std::size_t at : wmfRecords(wmf))
        if (wmfFunction(wmf, at) == function) return at;
    return 0;
}

// Makes the first bitmap header of the recorded red bitmap's size found
// from `from` on claim w x h pixels instead; found by its contents, not by
// where the decoder expects it. False when there is none.
bool claimBitmapSize(Bytes& file, std::size_t from, std::int32_t w, std::int32_t h) {
    for (std::size_t at = from; at + sizeof(BITMAPINFOHEADER) <= file.size(); at += 2) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, file.data() + at, sizeof header);
        if (header.biSize == sizeof header && header.biWidth == RedDib::kSide &&
            (header.biHeight == RedDib::kSide || header.biHeight == -RedDib::kSide)) {
            header.biWidth = w;
            header.biHeight = h;
            std::memcpy(file.data() + at, &header, sizeof header);
            return true;
        }
    }
    return false;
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

TEST(MetafileDecoder, MetafilesWithBitmapsDecodeToTheirPixels) {
    struct Case {
        std::string name;
        Drawing draw;
        std::uint32_t emfRecord;
        std::uint16_t wmfRecord;
    };
    const Case cases[] = {
        {"StretchDIBits", drawRedMiddleStretchDIBits, EMR_STRETCHDIBITS, META_STRETCHDIB},
        {"run-length StretchDIBits", drawRedMiddleRunLength, EMR_STRETCHDIBITS, META_STRETCHDIB},
        {"StretchBlt", drawRedMiddleStretchBlt, EMR_STRETCHBLT, META_DIBSTRETCHBLT},
        {"pattern brush", drawRedMiddleDibBrush, EMR_CREATEDIBPATTERNBRUSHPT, META_DIBCREATEPATTERNBRUSH},
    };
    for (const Case& c : cases) {
        const Bytes emf = recordEmf(2540, 1270, c.draw);
        ASSERT_NE(0u, findEmfRecord(emf, c.emfRecord)) << c.name << ": the recording carries no bitmap";
        Image image;
        ASSERT_TRUE(decode(emf, image)) << c.name;
        expectRedMiddle(image, "emf " + c.name);

        const Bytes wmf = recordWmf(200, 100, c.draw);
        ASSERT_NE(0u, findWmfRecord(wmf, c.wmfRecord)) << c.name << ": the recording carries no bitmap";
        ASSERT_TRUE(decode(wmf, image)) << c.name;
        expectRedMiddle(image, "wmf " + c.name);
    }
}

// Each file here is a sound recording with one record damaged: its headers
// are still whole, so the decoder's checks of them pass and GDI loads it,
// and only the walk over its records can refuse it. Played, several of them
// would have GDI set aside a bitmap of over a gigabyte and read past the
// record, which ends the test program.
TEST(MetafileDecoder, DamagedRecordsFail) {
    const Bytes emf = recordEmf(2540, 1270);
    const Bytes wmf = recordWmf(200, 100);
    const Bytes emfDibits = recordEmf(2540, 1270, drawRedMiddleStretchDIBits);
    const Bytes emfRunLength = recordEmf(2540, 1270, drawRedMiddleRunLength);
    const Bytes emfBlt = recordEmf(2540, 1270, drawRedMiddleStretchBlt);
    const Bytes emfBrush = recordEmf(2540, 1270, drawRedMiddleDibBrush);
    const Bytes wmfDib = recordWmf(200, 100, drawRedMiddleStretchDIBits);
    const Bytes wmfBlt = recordWmf(200, 100, drawRedMiddleStretchBlt);
    const Bytes wmfBrush = recordWmf(200, 100, drawRedMiddleDibBrush);
    for (const Bytes* sound : {&emf, &wmf, &emfDibits, &emfRunLength, &emfBlt, &emfBrush, &wmfDib, &wmfBlt, &wmfBrush}) {
        Image image;
        ASSERT_TRUE(decode(*sound, image)) << "a sound recording fails";
    }
    // The EMF header's total size and record count, and the old-style
    // header's total size in words.
    constexpr std::size_t kEmfBytes = offsetof(ENHMETAHEADER, nBytes), kEmfRecords = offsetof(ENHMETAHEADER, nRecords);
    constexpr std::size_t kWmfWords = 6;

    struct Case {
        std::string name;
        Bytes file;
        bool enhanced;
    };
    std::vector<Case> cases;
    // A damaged copy of a sound file, of the one kind or the other.
    auto caseOf = [&cases](bool enhanced) {
        return [&cases, enhanced](const std::string& name, const Bytes& sound, auto damage) {
            Bytes file = sound;
            damage(file);
            cases.push_back({name, file, enhanced});
        };
    };
    const auto emfCase = caseOf(true), wmfCase = caseOf(false);
    const std::size_t emfDrawing = emfRecords(emf).at(1);
    const std::size_t wmfDrawing = wmfRecords(wmf).at(1);

    emfCase("emf record reaching past the end", emf,
            [&](Bytes& f) { set32(f, emfDrawing + 4, static_cast<std::uint32_t>(f.size() - emfDrawing + 4)); });
    emfCase("emf record of size zero", emf, [&](Bytes& f) { set32(f, emfDrawing + 4, 0); });
    emfCase("emf record shorter than its type and size", emf, [&](Bytes& f) { set32(f, emfDrawing + 4, 4); });
    emfCase("emf record of a size not a multiple of four", emf,
            [&](Bytes& f) { set32(f, emfDrawing + 4, get32(f, emfDrawing + 4) + 2); });
    emfCase("emf without its end record", emf, [&](Bytes& f) {
        const std::size_t end = emfRecords(f).back();
        ASSERT_EQ(std::uint32_t(EMR_EOF), emfType(f, end));
        f.resize(end);
        set32(f, kEmfBytes, static_cast<std::uint32_t>(f.size()));
        set32(f, kEmfRecords, get32(f, kEmfRecords) - 1);
    });
    emfCase("emf with a record after its end record", emf, [&](Bytes& f) {
        const std::uint32_t saveDc[] = {EMR_SAVEDC, 8};
        f.insert(f.end(), reinterpret_cast<const std::uint8_t*>(saveDc),
                 reinterpret_cast<const std::uint8_t*>(saveDc) + sizeof saveDc);
        set32(f, kEmfBytes, static_cast<std::uint32_t>(f.size()));
        set32(f, kEmfRecords, get32(f, kEmfRecords) + 1);
    });

    const std::size_t dibits = findEmfRecord(emfDibits, EMR_STRETCHDIBITS);
    emfCase("emf StretchDIBits bitmap claiming 20000 x 20000 pixels", emfDibits,
            [&](Bytes& f) { ASSERT_TRUE(claimBitmapSize(f, dibits, 20000, 20000)); });
    emfCase("emf StretchDIBits pixels reaching past the record", emfDibits, [&](Bytes& f) {
        const std::size_t at = dibits + offsetof(EMRSTRETCHDIBITS, cbBitsSrc);
        set32(f, at, get32(f, at) + 4);
    });
    emfCase("emf StretchDIBits bitmap header past the record", emfDibits, [&](Bytes& f) {
        set32(f, dibits + offsetof(EMRSTRETCHDIBITS, offBmiSrc), get32(f, dibits + 4) - 20);
    });
    emfCase("emf StretchDIBits colour table longer than the header's room", emfDibits, [&](Bytes& f) {
        // Eight bits a pixel need 256 colours, and need fewer pixel bytes.
        const std::size_t header = dibits + get32(f, dibits + offsetof(EMRSTRETCHDIBITS, offBmiSrc));
        f[header + offsetof(BITMAPINFOHEADER, biBitCount)] = 8;
    });
    const std::size_t runLength = findEmfRecord(emfRunLength, EMR_STRETCHDIBITS);
    emfCase("emf run-length bitmap claiming 20000 x 20000 pixels", emfRunLength,
            [&](Bytes& f) { ASSERT_TRUE(claimBitmapSize(f, runLength, 20000, 20000)); });
    emfCase("emf run-length bitmap claiming more coded bytes than it carries", emfRunLength, [&](Bytes& f) {
        const std::size_t header = runLength + get32(f, runLength + offsetof(EMRSTRETCHDIBITS, offBmiSrc));
        const std::size_t carried = get32(f, runLength + offsetof(EMRSTRETCHDIBITS, cbBitsSrc));
        set32(f, header + offsetof(BITMAPINFOHEADER, biSizeImage), static_cast<std::uint32_t>(carried + 4));
    });
    emfCase("emf StretchBlt source claiming 20000 x 20000 pixels", emfBlt, [&](Bytes& f) {
        ASSERT_TRUE(claimBitmapSize(f, findEmfRecord(f, EMR_STRETCHBLT), 20000, 20000));
    });
    emfCase("emf pattern brush claiming 20000 x 20000 pixels", emfBrush, [&](Bytes& f) {
        ASSERT_TRUE(claimBitmapSize(f, findEmfRecord(f, EMR_CREATEDIBPATTERNBRUSHPT), 20000, 20000));
    });

    wmfCase("wmf record reaching past the end", wmf,
            [&](Bytes& f) { set32(f, wmfDrawing, static_cast<std::uint32_t>((f.size() - wmfDrawing) / 2 + 2)); });
    wmfCase("wmf record of size zero", wmf, [&](Bytes& f) { set32(f, wmfDrawing, 0); });
    wmfCase("wmf record shorter than its size and function", wmf, [&](Bytes& f) { set32(f, wmfDrawing, 2); });
    wmfCase("wmf without its end record", wmf, [&](Bytes& f) {
        const std::size_t end = wmfRecords(f).back();
        ASSERT_EQ(0, wmfFunction(f, end));
        f.resize(end);
        set32(f, kWmfWords, static_cast<std::uint32_t>(f.size() / 2));
    });
    wmfCase("wmf StretchDIB bitmap claiming 20000 x 20000 pixels", wmfDib, [&](Bytes& f) {
        ASSERT_TRUE(claimBitmapSize(f, findWmfRecord(f, META_STRETCHDIB), 20000, 20000));
    });
    wmfCase("wmf StretchBlt bitmap claiming 20000 x 20000 pixels", wmfBlt, [&](Bytes& f) {
        ASSERT_TRUE(claimBitmapSize(f, findWmfRecord(f, META_DIBSTRETCHBLT), 20000, 20000));
    });
    wmfCase("wmf pattern brush claiming 20000 x 20000 pixels", wmfBrush, [&](Bytes& f) {
        ASSERT_TRUE(claimBitmapSize(f, findWmfRecord(f, META_DIBCREATEPATTERNBRUSH), 20000, 20000));
    });
    // The walk starts after the placeable header too.
    Bytes placeableDamaged = wmf;
    set32(placeableDamaged, wmfDrawing, 0);
    placeableDamaged = concat(placeable(0, 0, 200, 100, 96), placeableDamaged);

    for (const Case& c : cases) {
        // GDI takes the damaged file: nothing but the decoder's own walk
        // stands between it and playing.
        if (c.enhanced) {
            HENHMETAFILE loaded = SetEnhMetaFileBits(get32(c.file, kEmfBytes), c.file.data());
            EXPECT_NE(nullptr, loaded) << c.name << ": GDI refuses it by itself";
            if (loaded) DeleteEnhMetaFile(loaded);
        } else {
            HMETAFILE loaded = SetMetaFileBitsEx(static_cast<UINT>(c.file.size()), c.file.data());
            EXPECT_NE(nullptr, loaded) << c.name << ": GDI refuses it by itself";
            if (loaded) DeleteMetaFile(loaded);
        }
        Image image;
        EXPECT_FALSE(DecodeWindowsMetafile(c.file.data(), c.file.size(), image)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name;
    }
    Image image;
    EXPECT_FALSE(DecodeWindowsMetafile(placeableDamaged.data(), placeableDamaged.size(), image))
        << "placeable wmf record of size zero";
}

}  // namespace
