// Internal helper shared by the engine's texts.
#pragma once

#include <string>

namespace kavo::engine {

// A number in at most 15 significant digits, no exponent for ordinary values: 45, 22.5.
std::string ShortestNumberText(double value);

}  // namespace kavo::engine
