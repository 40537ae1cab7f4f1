#include "core/util/Random.h"

namespace rng {
namespace {

std::uint32_t state = 1;

// The double nearest to 1 / 32767.1. Writing 1.0 / 32767.1 instead divides by
// the double nearest to 32767.1 and lands one unit in the last place higher.
constexpr double kScale = 0x1.0001ccd00a434p-15;

}  // namespace

void seed(std::uint32_t value) { state = value; }

int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int draw(int k) {
    double r = next();
    return static_cast<int>(r * kScale * k);
}

}  // namespace rng
