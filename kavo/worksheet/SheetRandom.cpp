#include "kavo/worksheet/SheetRandom.h"

namespace kavo::worksheet {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

SheetRandom::SheetRandom(std::uint64_t seed) {
    // SplitMix64 never gives four zero words, the one state xoshiro cannot leave.
    for (std::uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

std::uint64_t SheetRandom::Next() {
    auto& s = state_;
    const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

std::uint64_t SheetRandom::Below(std::uint64_t count) {
    if (count <= 1) {
        return 0;
    }
    // Draws below the threshold would make the low remainders more likely; they are drawn
    // again (fewer than one in 2^32 draws for any count a sheet uses).
    const std::uint64_t threshold = (std::uint64_t{0} - count) % count;
    while (true) {
        const std::uint64_t r = Next();
        if (r >= threshold) {
            return r % count;
        }
    }
}

}  // namespace kavo::worksheet
