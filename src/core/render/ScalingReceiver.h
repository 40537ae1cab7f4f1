#pragma once
// Scales a picture while it is decoded, row by row, so that a large photo
// never has to be held whole. Each result row is made as soon as the source
// rows it needs have arrived, by the same row routines the whole-image
// scalers use, so the bytes are the same.
//
// The result rows are made on a second thread while the decoder goes on with
// the next source rows, so that a change uses both cores of the machine; the
// decoder waits only when it would overwrite a row the scaler still needs.
// The owner calls finish once the decoder has returned, which joins the
// thread: nothing of it outlives the change. When no thread can be started,
// the rows are made on the decoder's thread as they arrive.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/imaging/Decoders.h"
#include "core/render/Resamplers.h"

class ScalingReceiver : public imaging::RowReceiver {
public:
    enum class Method { Nearest, Bilinear, Area };
    struct Plan {
        Method method = Method::Nearest;
        std::uint32_t width = 0, height = 0;
        // The part of the scaled picture that shows, when it is cut: shown
        // columns from left, shown rows from top; 0 for the whole. Only that
        // part is made, with the bytes it has in the whole.
        std::uint32_t left = 0, top = 0, shownWidth = 0, shownHeight = 0;
    };
    // Asked once the picture's size is known, as the picture shows once it is
    // turned upright: true with a plan to scale while
    // decoding, false to keep the whole picture instead.
    using Planner = std::function<bool(std::uint32_t width, std::uint32_t height, int bpp, Plan& plan)>;

    explicit ScalingReceiver(Planner planner) : planner_(std::move(planner)) {}
    ~ScalingReceiver() override;
    ScalingReceiver(const ScalingReceiver&) = delete;
    ScalingReceiver& operator=(const ScalingReceiver&) = delete;

    // Called once the decoder has returned, with whether it succeeded: waits
    // for the scaler thread and joins it (after a failure it stops at once).
    // True when the decoding succeeded and, when scaling, every result row
    // was made.
    bool finish(bool decoded);

    void orientation(int orientation) override { orientation_ = orientation; }
    bool start(std::uint32_t width, std::uint32_t height, int bpp) override;
    std::uint8_t* row(std::uint32_t y) override;
    void rowsDone(std::uint32_t end) override;

    void passed(std::size_t from, std::size_t to) override {
        if (onPassed_) onPassed_(from, to);
    }
    // Where the decoder's passed reports go: the owner of the data.
    void onPassed(std::function<void(std::size_t, std::size_t)> f) { onPassed_ = std::move(f); }

    bool scaledWhileDecoding() const { return streaming_; }
    // Where the result lies in the whole scaled picture: the plan's part, or
    // (0, 0) when the whole was made (a picture stored turned is scaled whole).
    std::uint32_t resultLeft() const { return left_; }
    std::uint32_t resultTop() const { return top_; }
    // The whole picture, or the scaled one, after finish: upright.
    imaging::Image& result() { return streaming_ ? scaled_ : whole_; }

private:
    bool turnsAfterScaling(Method method) const;
    // The source rows result row y needs: first to last.
    std::uint32_t firstNeeded(std::uint32_t y) const;
    std::uint32_t lastNeeded(std::uint32_t y) const;
    const std::uint8_t* ringRow(std::uint32_t y) const { return ring_.data() + (y % ringRows_) * stride_; }
    void makeRow(std::uint32_t y);
    // The scaler thread: makes each result row once its source rows are in.
    void work();
    void stop();

    Planner planner_;
    std::function<void(std::size_t, std::size_t)> onPassed_;
    bool streaming_ = false;
    int orientation_ = 1;
    imaging::Image whole_, scaled_;
    Plan plan_;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint32_t left_ = 0, top_ = 0, scaledHeight_ = 0;  // the part made, in the whole
    std::size_t stride_ = 0;
    std::uint32_t ringRows_ = 0;
    std::vector<std::uint8_t> ring_;
    std::uint32_t nextRow_ = 0;  // the next result row to make, when no thread is used

    // The scaler thread wakes for a batch of result rows at a time, and each
    // side wakes the other only when it waits: on a virtual machine every
    // wake-up costs a switch into the hypervisor.
    static constexpr std::uint32_t kBatch = 16;
    std::uint32_t batchEnd(std::uint32_t y) const { return std::min(y + kBatch, plan_.height) - 1; }

    // Shared with the scaler thread, under mutex_.
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable rowsIn_, rowsFreed_;
    std::uint32_t available_ = 0;  // source rows below this are complete
    std::uint32_t made_ = 0;       // result rows below this are made
    std::uint32_t wanted_ = 0;     // while the scaler waits: the source rows it waits for
    bool scalerWaits_ = false, decoderWaits_ = false;
    bool stopping_ = false;
    std::unique_ptr<BilinearAxis> bilinearCols_, bilinearRows_;
    std::unique_ptr<AreaAxis> areaCols_, areaRows_;
    std::vector<std::uint32_t> nearestCols_;
    std::vector<const std::uint8_t*> rowPtrs_;
};
