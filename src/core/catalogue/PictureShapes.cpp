/*
 * Answers from the remembered entry while the file's stamp still matches, and otherwise reads the
 * picture again and replaces the entry.
 */
#include "core/catalogue/PictureShapes.h"

#include "core/catalogue/ImageFormat.h"
#include "core/catalogue/PathParts.h"
#include "core/imaging/Orientation.h"

PictureShapes::Shape PictureShapes::shapeOf(const std::string& path) {
    imaging::FileStamp stamp;
    if (!imaging::ReadFileStamp(path, stamp)) return Shape::Unknown;
    auto found = known_.find(path);
    if (found != known_.end() && found->second.stamp == stamp) return found->second.shape;

    ++headersRead_;
    Shape shape = Shape::Unknown;
    imaging::FileBytes data;
    imaging::PictureShape header;
    if (data.read(path)) {
        const int format = GetImageFormat(PathParts(path).ext());
        if (imaging::ReadPictureShape(data.data(), data.size(), format < 0 ? 0 : format, header)) {
            // A picture stored 4000 by 3000 with a quarter-turn orientation is compared as 3000 by
            // 4000, so it counts as Tall.
            const bool swapped = imaging::SwapsSides(header.orientation);
            const std::uint32_t w = swapped ? header.height : header.width;
            const std::uint32_t h = swapped ? header.width : header.height;
            shape = h > w ? Shape::Tall : Shape::Wide;
        }
    }
    // Failures are kept as Unknown too, so an unreadable picture is not retried until its stamp
    // changes.
    known_[path] = Known{stamp, shape};
    return shape;
}
