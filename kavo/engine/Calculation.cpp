#include "kavo/engine/Calculation.h"

namespace kavo::engine {

Calculation Calculate(Problem&, const std::array<PlaneInput, 3>&) {
    return {};
}

}  // namespace kavo::engine
