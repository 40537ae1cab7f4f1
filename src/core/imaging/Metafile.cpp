/*
 * Forwards metafile bytes to a decoder installed at run time; with none set, each decode simply
 * returns false.
 */
#include "core/imaging/Decoders.h"

namespace imaging {
namespace {
MetafileDecoder metafileDecoder = nullptr;
}

void SetMetafileDecoder(MetafileDecoder decoder) { metafileDecoder = decoder; }

bool DecodeMetafile(const std::uint8_t* data, std::size_t size, Image& image) {
    return metafileDecoder && metafileDecoder(data, size, image);
}

}  // namespace imaging
