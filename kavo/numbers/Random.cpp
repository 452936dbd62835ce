/*
 * Generates repeatable random numbers: the 64-bit state is all the source remembers, so equal
 * seeds give equal sequences. RandomInt takes one draw from Next and scales it onto its range.
 */
#include <cmath>
#include <cstdint>

#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {

Random::Random(std::uint64_t seed) : state_(seed) {}

void Random::Seed(std::uint64_t seed) {
    state_ = seed;
}

// splitmix64: tiny, fast and statistically sound for dice and generated masses.
double Random::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;  // 53 random bits: [0, 1)
}

int RandomInt(Random& random, int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    // Widened before subtracting, because b - a + 1 can exceed int. For 1 to 6 the span is 6, and
    // a draw of 0.5 gives offset 3, so 4.
    const long long span = static_cast<long long>(b) - a + 1;
    auto offset = static_cast<long long>(std::floor(random.Next() * static_cast<double>(span)));
    if (offset >= span) {
        offset = span - 1;
    }
    return static_cast<int>(a + offset);
}

}  // namespace kavo::numbers
