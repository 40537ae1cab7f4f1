#pragma once
// The decoders behind Image::Load. Each reads a whole file from memory into
// the image and returns false, leaving the image empty, for anything it
// cannot read: truncated, corrupt or hostile input never goes further.

#include <cstddef>
#include <cstdint>

#include "core/imaging/Image.h"

namespace imaging {

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodePng(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeIco(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeTiff(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeTga(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodePcx(const std::uint8_t* data, std::size_t size, Image& image);
bool DecodeWbmp(const std::uint8_t* data, std::size_t size, Image& image);

// Metafiles are played by the platform's graphics system; natively there is
// none and they fail to load.
using MetafileDecoder = bool (*)(const std::uint8_t* data, std::size_t size, Image& image);
void SetMetafileDecoder(MetafileDecoder decoder);
bool DecodeMetafile(const std::uint8_t* data, std::size_t size, Image& image);

}  // namespace imaging
