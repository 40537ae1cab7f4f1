#include <cstring>

#include "core/imaging/Decoders.h"

namespace imaging {
namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The sizes in the fixed headers of PNG and BMP.
bool fixedHeader(const std::uint8_t* data, std::size_t size, PictureShape& shape) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 24 && std::memcmp(data, kPng, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        shape = PictureShape{be32(data + 16), be32(data + 20), 1};
        return shape.width && shape.height;
    }
    if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
        const std::uint32_t info = le32(data + 14);
        if (info == 12) {
            shape = PictureShape{le16(data + 18), le16(data + 20), 1};
        } else if (info >= 40) {
            const auto w = static_cast<std::int32_t>(le32(data + 18)), h = static_cast<std::int32_t>(le32(data + 22));
            // A negative height stores the rows top first.
            shape = PictureShape{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h < 0 ? -std::int64_t(h) : h), 1};
            if (w <= 0) return false;
        } else {
            return false;
        }
        return shape.width && shape.height;
    }
    return false;
}

// Starts a row decoder and stops it at the picture's size.
class ShapeReceiver : public RowReceiver {
public:
    explicit ShapeReceiver(PictureShape& shape) : shape_(shape) {}
    void orientation(int orientation) override { shape_.orientation = orientation; }
    bool start(std::uint32_t width, std::uint32_t height, int) override {
        shape_.width = width;
        shape_.height = height;
        started = true;
        return false;
    }
    std::uint8_t* row(std::uint32_t) override { return nullptr; }
    void rowsDone(std::uint32_t) override {}

    bool started = false;

private:
    PictureShape& shape_;
};

}  // namespace

bool ReadPictureShape(const std::uint8_t* data, std::size_t size, int format, PictureShape& shape) {
    if (!data || size == 0) return false;
    if (fixedHeader(data, size, shape)) return true;
#if defined(CORVELLA_WITH_AVIF)
    if (ReadAvifShape(data, size, shape)) return true;
#endif
#if defined(CORVELLA_WITH_JXL)
    if (ReadJxlShape(data, size, shape)) return true;
#endif
    PictureShape started;
    ShapeReceiver receiver(started);
    DecodeRows(data, size, format, receiver);
    if (receiver.started) {
        shape = started;
        return true;
    }
    // The formats and pictures that do not stream have their size only
    // after a whole decode, which also turns them upright.
    Image image;
    if (!image.Decode(data, size, format)) return false;
    shape = PictureShape{image.GetWidth(), image.GetHeight(), 1};
    return true;
}

}  // namespace imaging
