#pragma once
// The imaging kit's image: a picture of 1, 4 or 8 bits per pixel with a
// palette, or of 24 bits, with an optional alpha plane.
//
// Rows are stored top-down, each padded to a multiple of four bytes as in a
// device-independent bitmap, with 24-bit pixels in blue, green, red order.
// Decoders and resamplers work on the rows directly; the single-pixel
// operations are there for the code that needs their exact semantics.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

struct RGBQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

inline bool operator==(const RGBQuad& a, const RGBQuad& b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red && a.reserved == b.reserved;
}

// Zero-filled pixel memory. Large blocks come straight from the system with
// huge pages asked for: first touching tens of megabytes page by page costs
// more than decoding a photo into them.
class PixelMemory {
public:
    // Frees a block that came from elsewhere: the data, its size and the
    // context given with it.
    using Releaser = void (*)(std::uint8_t* data, std::size_t size, void* context);

    PixelMemory() = default;
    ~PixelMemory();
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;

    bool allocate(std::size_t bytes);
    // Takes over zero-filled memory that another allocator made.
    void adopt(std::uint8_t* data, std::size_t size, Releaser release, void* context);
    void release();
    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    void* context() const { return context_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    Releaser release_ = nullptr;
    void* context_ = nullptr;
};

class Image {
public:
    // The largest pixel block an image may have; larger pictures fail to
    // load instead of exhausting memory.
    static std::size_t maxPixelBytes();
    static void setMaxPixelBytes(std::size_t bytes);

    // Bytes per row for a width and depth, 0 when the row cannot be held.
    static std::size_t rowBytes(std::uint32_t width, int bpp);

    Image() = default;
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    // A black image; palette images get a grey ramp (1 bit: black and white).
    // False, with the image left empty, when the size cannot be held.
    bool Create(std::uint32_t width, std::uint32_t height, int bpp, int type = 0);
    // Creates the image over pixel memory that another allocator made; the
    // memory must hold height rows of rowBytes(width, bpp).
    // With bottomUp the rows lie in memory bottom row first, as in a BMP file,
    // so the whole block can be written out as it stands.
    bool Attach(std::uint32_t width, std::uint32_t height, int bpp, PixelMemory memory, bool bottomUp = false);
    const PixelMemory& memory() const { return pixels_; }
    void Destroy();

    // Decodes the file with the decoder of format (1 BMP, 2 JPEG, 3 PNG,
    // 4 ICO, 5 TIFF, 6 TGA, 7 PCX, 8 WBMP, 9 WMF/EMF); when it fails or format
    // is 0, every decoder is tried in turn.
    bool Load(const std::string& path, int format);
    bool Decode(const std::uint8_t* data, std::size_t size, int format);
    std::string EncodeBmp() const;
    // The BMP file and info headers with the palette, for the pixel rows
    // bottom-up after them.
    std::string BmpHeader() const;
    bool isBottomUp() const { return bottomUp_; }

    // How the decoded rows are to be turned to show upright (see
    // Orientation.h). Decoders set it; Decode turns the picture and leaves 1.
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }

    bool IsValid() const { return width_ > 0 && height_ > 0; }
    std::uint32_t GetWidth() const { return width_; }
    std::uint32_t GetHeight() const { return height_; }
    int GetBpp() const { return bpp_; }

    RGBQuad GetPixelColor(long x, long y) const;
    void SetPixelColor(long x, long y, RGBQuad color);
    std::uint8_t GetPixelIndex(long x, long y) const;
    void SetPixelIndex(long x, long y, std::uint8_t index);
    std::uint8_t GetNearestIndex(RGBQuad color) const;

    void Mirror();
    void Flip();
    void GrayScale();
    void Negative();
    void Dither(int method);
    void Filter(const long* kernel, int size, long divisor, long offset);
    void IncreaseBpp(int bpp);
    void DecreaseBpp(int bpp, bool errorDiffusion);
    bool Resample(std::uint32_t width, std::uint32_t height, int mode);
    void Clear(std::uint8_t value);
    void Copy(const Image& source, bool pixels = true, bool selection = true, bool alpha = true);
    // Draws the whole image stretched to w x h at (x, y) on a 24-bit canvas by
    // nearest neighbour: destination column i takes source column
    // floor(i * width / w), rows likewise. Parts off the canvas are clipped;
    // transparent pixels leave the canvas as it was and partial alpha blends.
    void Draw2(Image& canvas, long x, long y, long w, long h) const;

    std::uint8_t* row(std::uint32_t y) { return pixels_.data() + rowOffset(y); }
    const std::uint8_t* row(std::uint32_t y) const { return pixels_.data() + rowOffset(y); }
    std::size_t stride() const { return stride_; }

    std::vector<RGBQuad>& palette() { return palette_; }
    const std::vector<RGBQuad>& palette() const { return palette_; }
    void SetGrayPalette();

    // The alpha plane: one byte a pixel, 0 transparent, 255 opaque.
    bool hasAlpha() const { return !alpha_.empty(); }
    bool AlphaCreate();
    void AlphaDelete() { alpha_.clear(); alpha_.shrink_to_fit(); }
    std::uint8_t* alphaRow(std::uint32_t y) { return alpha_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* alphaRow(std::uint32_t y) const {
        return alpha_.data() + static_cast<std::size_t>(y) * width_;
    }

private:
    std::size_t rowOffset(std::uint32_t y) const {
        return static_cast<std::size_t>(bottomUp_ ? height_ - 1 - y : y) * stride_;
    }
    bool inside(long x, long y) const {
        return x >= 0 && y >= 0 && x < static_cast<long>(width_) && y < static_cast<long>(height_);
    }

    std::uint32_t width_ = 0, height_ = 0;
    int bpp_ = 0;
    std::size_t stride_ = 0;
    bool bottomUp_ = false;
    int orientation_ = 1;
    PixelMemory pixels_;
    std::vector<RGBQuad> palette_;
    std::vector<std::uint8_t> alpha_;
};

}  // namespace imaging
