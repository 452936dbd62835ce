// The worksheet's random source: xoshiro256** seeded through SplitMix64, with its own
// mapping onto a range. Everything is fixed-width integer arithmetic, so a seed gives the
// same numbers with every compiler and standard library (the standard distributions do
// not promise that).
#pragma once

#include <array>
#include <cstdint>

namespace kavo::worksheet {

class SheetRandom {
  public:
    explicit SheetRandom(std::uint64_t seed);

    std::uint64_t Next();
    // Uniform in 0..count-1 (count >= 1), without the bias of a plain remainder.
    std::uint64_t Below(std::uint64_t count);

  private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace kavo::worksheet
