#pragma once
// Which pictures are taller than wide, read from their files' headers once
// and remembered by path, size and last-write time, so that choosing pictures
// to suit the monitors reads each file once however often the list is walked.

#include <string>
#include <unordered_map>

#include "core/imaging/Decoders.h"
#include "core/imaging/FileBytes.h"

class PictureShapes {
public:
    enum class Shape { Unknown, Wide, Tall };

    // Tall when the picture, turned upright, is taller than wide; Wide
    // otherwise (a square included); Unknown when the file cannot be read.
    Shape shapeOf(const std::string& path);

    // How many headers have been read, for the benchmark and the tests.
    std::size_t headersRead() const { return headersRead_; }
    void clear() { known_.clear(); }

private:
    struct Known {
        imaging::FileStamp stamp;
        Shape shape = Shape::Unknown;
    };
    std::unordered_map<std::string, Known> known_;
    std::size_t headersRead_ = 0;
};

// A monitor taller than wide takes tall pictures, any other one wide pictures.
inline bool ShapeSuits(PictureShapes::Shape picture, long monitorWidth, long monitorHeight) {
    return picture == (monitorHeight > monitorWidth ? PictureShapes::Shape::Tall : PictureShapes::Shape::Wide);
}
