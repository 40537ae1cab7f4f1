#pragma once
// What a row decoder promises: it hands its rows over in order and inside
// the picture, and whatever it streams to the end is the whole decoder's
// picture, row for row. The fuzz targets and the real-encoder corpus check
// the same promise.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/imaging/Image.h"
#include "core/imaging/Orientation.h"

namespace streamed_rows {

// Called with a broken promise of the decoder; it does not return.
using Broken = void (*)(const char* what);

// Keeps the rows a row decoder hands over.
class KeepingReceiver : public imaging::RowReceiver {
public:
    explicit KeepingReceiver(Broken broken) : broken_(broken) {}

    void orientation(int o) override {
        if (started) broken_("named the orientation after it started");
        turn = o;
    }
    bool start(std::uint32_t w, std::uint32_t h, int b) override {
        if (started) broken_("started a receiver twice");
        started = true;
        width = w;
        height = h;
        bpp = b;
        if (b != 24 && b != 8) broken_("streamed rows of an unsupported depth");
        const std::size_t stride = imaging::Image::rowBytes(w, b);
        if (stride == 0 || std::uint64_t(stride) * h > imaging::Image::maxPixelBytes()) return false;
        rows.assign(stride * h, 0);
        rowBytes = stride;
        return true;
    }
    std::uint8_t* row(std::uint32_t y) override {
        if (!started || y >= height) broken_("asked for a row outside the picture");
        return rows.data() + std::size_t(y) * rowBytes;
    }
    void rowsDone(std::uint32_t end) override {
        if (end > height || end < done) broken_("reported rows out of order");
        done = end;
    }

    bool started = false;
    std::uint32_t width = 0, height = 0, done = 0;
    int bpp = 0, turn = 1;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> rows;

private:
    Broken broken_;
};

// Empty when the rows streamed to the end are the whole decoder's image;
// otherwise what differs.
inline std::string Difference(const KeepingReceiver& rows, const imaging::Image& image) {
    if (image.GetWidth() != rows.width || image.GetHeight() != rows.height || image.GetBpp() != rows.bpp ||
        image.hasAlpha())
        return "the row decoder streamed a picture of another kind than the whole decoder's";
    if (image.orientation() != rows.turn) return "the row decoder named another orientation than the whole decoder";
    const std::size_t used = (std::size_t(rows.width) * rows.bpp + 7) / 8;
    for (std::uint32_t y = 0; y < rows.height; ++y)
        if (std::memcmp(image.row(y), rows.rows.data() + std::size_t(y) * rows.rowBytes, used) != 0)
            return "the row decoder's row " + std::to_string(y) + " differs from the whole decoder's";
    return "";
}

// The same for a whole picture that has been turned upright already, as
// Image::Decode gives it: the streamed rows are turned the same way first.
inline std::string UprightDifference(const KeepingReceiver& rows, const imaging::Image& image) {
    imaging::Image turned;
    if (!turned.Create(rows.width, rows.height, rows.bpp)) return "cannot hold the streamed rows";
    for (std::uint32_t y = 0; y < rows.height; ++y)
        std::memcpy(turned.row(y), rows.rows.data() + std::size_t(y) * rows.rowBytes, rows.rowBytes);
    if (!imaging::Orient(turned, rows.turn)) return "cannot turn the streamed rows";
    KeepingReceiver upright(nullptr);
    upright.width = turned.GetWidth();
    upright.height = turned.GetHeight();
    upright.bpp = turned.GetBpp();
    upright.rowBytes = turned.stride();
    for (std::uint32_t y = 0; y < upright.height; ++y)
        upright.rows.insert(upright.rows.end(), turned.row(y), turned.row(y) + turned.stride());
    return Difference(upright, image);
}

}  // namespace streamed_rows
