#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {

Random::Random(std::uint64_t seed) : state_(seed) {}
void Random::Seed(std::uint64_t seed) {
    state_ = seed;
}
double Random::Next() {
    return 0;
}
int RandomInt(Random&, int a, int) {
    return a;
}

}  // namespace kavo::numbers
