#pragma once
// Windows metafiles, enhanced (EMF) and old-style (WMF, with or without the
// placeable header), played by GDI onto a white 24-bit picture.

#include <cstddef>
#include <cstdint>

#include "core/imaging/Image.h"

// The largest picture a metafile is played into, on either side; larger
// metafiles are scaled down to fit, keeping their proportions.
constexpr long kMetafileMaxSide = 4096;

// The size a WMF without the placeable header is played at: such a file
// does not say how large it is meant to be.
constexpr long kMetafileDefaultWidth = 1024;
constexpr long kMetafileDefaultHeight = 768;

bool DecodeWindowsMetafile(const std::uint8_t* data, std::size_t size, imaging::Image& image);
