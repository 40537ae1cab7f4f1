#include "core/imaging/Decoders.h"

namespace imaging {

// Placeholder until the decoder is written.
bool DecodeWbmp(const std::uint8_t*, std::size_t, Image&) { return false; }

}  // namespace imaging
