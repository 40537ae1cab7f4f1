#pragma once
// The program's random generator.
//
// It uses the classic C runtime formula, so that a seed gives the same
// shuffles on every platform and a test can reproduce them.

#include <cstdint>

namespace rng {

void seed(std::uint32_t value);

// 0 to 32767, like the runtime's rand().
int next();

// A random index below k (0 when k is 0): r * (1 / 32767.1) * k in double
// precision, truncated. Because r never exceeds 32767 the result stays below k.
int draw(int k);

}  // namespace rng
