#include "core/render/ScalingReceiver.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/imaging/Orientation.h"

bool ScalingReceiver::start(std::uint32_t width, std::uint32_t height, int bpp) {
    // The plan is made for the picture as it shows; a picture stored turned
    // is scaled as stored, to the plan's size turned back, and the small
    // result is turned in finish.
    const bool swapped = imaging::SwapsSides(orientation_);
    streaming_ = bpp == 24 && planner_ && planner_(swapped ? height : width, swapped ? width : height, bpp, plan_) &&
                 plan_.width > 0 && plan_.height > 0 && turnsAfterScaling(plan_.method);
    if (!streaming_) return whole_.Create(width, height, bpp);
    if (swapped) std::swap(plan_.width, plan_.height);

    // The part that shows, inside the whole; a picture stored turned is made
    // whole and cut after it is turned.
    std::uint32_t left = 0, top = 0, shownW = plan_.width, shownH = plan_.height;
    if (orientation_ == 1 && plan_.shownWidth > 0 && plan_.shownHeight > 0 &&
        std::uint64_t(plan_.left) + plan_.shownWidth <= plan_.width &&
        std::uint64_t(plan_.top) + plan_.shownHeight <= plan_.height) {
        left = plan_.left;
        top = plan_.top;
        shownW = plan_.shownWidth;
        shownH = plan_.shownHeight;
    }
    width_ = width;
    height_ = height;
    left_ = left;
    top_ = top;
    scaledHeight_ = plan_.height;
    stride_ = imaging::Image::rowBytes(width, 24);
    if (stride_ == 0 || !scaled_.Create(shownW, shownH, 24)) return false;
    // The axes of the part: each entry is what it is in the whole.
    switch (plan_.method) {
    case Method::Bilinear:
        bilinearCols_ = std::make_unique<BilinearAxis>(plan_.width, width, left, shownW);
        bilinearRows_ = std::make_unique<BilinearAxis>(plan_.height, height, top, shownH);
        break;
    case Method::Area:
        areaCols_ = std::make_unique<AreaAxis>(plan_.width, width, left, shownW);
        areaRows_ = std::make_unique<AreaAxis>(plan_.height, height, top, shownH);
        break;
    case Method::Nearest:
        nearestCols_.resize(shownW);
        for (std::uint32_t x = 0; x < shownW; ++x)
            nearestCols_[x] = static_cast<std::uint32_t>(std::uint64_t(left + x) * width / plan_.width);
        break;
    }
    plan_.width = shownW;
    plan_.height = shownH;
    // The ring holds the rows the pending batch of result rows needs and the
    // rows the decoder writes ahead of them (at most 16).
    std::uint32_t widest = 1;
    for (std::uint32_t y = 0; y < plan_.height; ++y)
        widest = std::max(widest, lastNeeded(batchEnd(y)) - firstNeeded(y) + 1);
    ringRows_ = widest + 17;
    if (std::uint64_t(ringRows_) * stride_ > imaging::Image::maxPixelBytes()) return false;
    ring_.assign(std::size_t(ringRows_) * stride_, 0);
    nextRow_ = available_ = made_ = 0;
    stopping_ = false;
    try {
        worker_ = std::thread(&ScalingReceiver::work, this);
    } catch (const std::system_error&) {
        // No second thread: the rows are made as they arrive.
    }
    return true;
}

// Whether scaling the stored rows and turning the result gives the bytes of
// turning the picture and scaling it. Area averaging is the same along an
// axis in either direction. Nearest neighbour picks its columns and rows
// from the start of an axis, so it is the same only when no axis is reversed
// (a transpose alone); bilinear weighting leans towards the start of an axis
// too, and differs once the axes are exchanged as well. The other turns are
// decoded whole and turned before they are scaled.
bool ScalingReceiver::turnsAfterScaling(Method method) const {
    switch (method) {
    case Method::Area: return true;
    case Method::Nearest: return orientation_ == 1 || orientation_ == 5;
    case Method::Bilinear: return orientation_ == 1;
    }
    return false;
}

ScalingReceiver::~ScalingReceiver() { stop(); }

void ScalingReceiver::stop() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    rowsIn_.notify_all();
    worker_.join();
}

bool ScalingReceiver::finish(bool decoded) {
    bool complete = decoded;
    if (streaming_) {
        if (!decoded) {
            stop();
            return false;
        }
        if (worker_.joinable()) {
            worker_.join();  // every source row is in, so the thread runs to its end
            complete = made_ == plan_.height;
        } else {
            complete = nextRow_ == plan_.height;
        }
    }
    return complete && imaging::Orient(result(), orientation_);
}

void ScalingReceiver::work() {
    for (std::uint32_t y = 0; y < plan_.height;) {
        // Waits for the source rows of a whole batch, then makes it.
        const std::uint32_t end = batchEnd(y) + 1, want = lastNeeded(end - 1) + 1;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (available_ < want && !stopping_) {
                wanted_ = want;
                scalerWaits_ = true;
                rowsIn_.wait(lock, [&] { return stopping_ || available_ >= want; });
                scalerWaits_ = false;
            }
            if (available_ < want) return;
        }
        for (; y < end; ++y) {
            makeRow(y);
            bool wake;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                made_ = y + 1;
                wake = decoderWaits_;
            }
            if (wake) rowsFreed_.notify_one();
        }
    }
}

std::uint32_t ScalingReceiver::firstNeeded(std::uint32_t y) const {
    switch (plan_.method) {
    case Method::Bilinear: return bilinearRows_->at[y];
    case Method::Area: return areaRows_->spans[y].first;
    default: return static_cast<std::uint32_t>(std::uint64_t(top_ + y) * height_ / scaledHeight_);
    }
}

std::uint32_t ScalingReceiver::lastNeeded(std::uint32_t y) const {
    switch (plan_.method) {
    case Method::Bilinear: return bilinearRows_->next[y];
    case Method::Area: {
        const AreaAxis::Span& s = areaRows_->spans[y];
        return s.count ? s.first + s.count - 1 : s.first;
    }
    default: return firstNeeded(y);
    }
}

std::uint8_t* ScalingReceiver::row(std::uint32_t y) {
    if (!streaming_) return whole_.row(y);
    if (worker_.joinable() && y >= ringRows_) {
        // The slot last held row y - ringRows_, which is free once the
        // scaler no longer needs it: the rows the result rows still to be
        // made need start at firstNeeded of the next one and only grow.
        std::unique_lock<std::mutex> lock(mutex_);
        auto free = [&] { return stopping_ || made_ >= plan_.height || y - ringRows_ < firstNeeded(made_); };
        if (!free()) {
            decoderWaits_ = true;
            rowsFreed_.wait(lock, free);
            decoderWaits_ = false;
        }
    }
    return ring_.data() + (y % ringRows_) * stride_;
}

void ScalingReceiver::rowsDone(std::uint32_t end) {
    if (!streaming_) return;
    if (worker_.joinable()) {
        bool wake;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            available_ = end;
            wake = scalerWaits_ && end >= wanted_;
        }
        if (wake) rowsIn_.notify_one();
        return;
    }
    while (nextRow_ < plan_.height && lastNeeded(nextRow_) < end) makeRow(nextRow_++);
}

void ScalingReceiver::makeRow(std::uint32_t y) {
    std::uint8_t* out = scaled_.row(y);
    switch (plan_.method) {
    case Method::Bilinear:
        bilinearRow(ringRow(bilinearRows_->at[y]), ringRow(bilinearRows_->next[y]), bilinearRows_->f[y],
                    *bilinearCols_, out);
        break;
    case Method::Area: {
        const AreaAxis::Span& s = areaRows_->spans[y];
        rowPtrs_.clear();
        for (std::uint32_t j = 0; j < s.count; ++j) rowPtrs_.push_back(ringRow(s.first + j));
        areaRow(rowPtrs_.data(), &areaRows_->weights[s.weights], s.count, *areaCols_, out);
        break;
    }
    case Method::Nearest: {
        const std::uint8_t* src = ringRow(firstNeeded(y));
        for (std::uint32_t x = 0; x < plan_.width; ++x, out += 3) std::memcpy(out, src + 3 * std::size_t(nearestCols_[x]), 3);
        break;
    }
    }
}
