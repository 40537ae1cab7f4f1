#pragma once
// Scales a picture while it is decoded, row by row, so that a large photo
// never has to be held whole. Each result row is made as soon as the source
// rows it needs have arrived, by the same row routines the whole-image
// scalers use, so the bytes are the same.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/render/Resamplers.h"

class ScalingReceiver : public imaging::RowReceiver {
public:
    enum class Method { Nearest, Bilinear, Area };
    struct Plan {
        Method method = Method::Nearest;
        std::uint32_t width = 0, height = 0;
    };
    // Asked once the picture's size is known: true with a plan to scale while
    // decoding, false to keep the whole picture instead.
    using Planner = std::function<bool(std::uint32_t width, std::uint32_t height, int bpp, Plan& plan)>;

    explicit ScalingReceiver(Planner planner) : planner_(std::move(planner)) {}

    bool start(std::uint32_t width, std::uint32_t height, int bpp) override;
    std::uint8_t* row(std::uint32_t y) override;
    void rowsDone(std::uint32_t end) override;

    bool scaledWhileDecoding() const { return streaming_; }
    // The whole picture, or the scaled one once every row has arrived.
    imaging::Image& result() { return streaming_ ? scaled_ : whole_; }

private:
    // The source rows result row y needs: first to last.
    std::uint32_t firstNeeded(std::uint32_t y) const;
    std::uint32_t lastNeeded(std::uint32_t y) const;
    const std::uint8_t* ringRow(std::uint32_t y) const { return ring_.data() + (y % ringRows_) * stride_; }
    void makeRow(std::uint32_t y);

    Planner planner_;
    bool streaming_ = false;
    imaging::Image whole_, scaled_;
    Plan plan_;
    std::uint32_t width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    std::uint32_t ringRows_ = 0;
    std::vector<std::uint8_t> ring_;
    std::uint32_t nextRow_ = 0;  // the next result row to make
    std::unique_ptr<BilinearAxis> bilinearCols_, bilinearRows_;
    std::unique_ptr<AreaAxis> areaCols_, areaRows_;
    std::vector<std::uint32_t> nearestCols_;
    std::vector<const std::uint8_t*> rowPtrs_;
};
