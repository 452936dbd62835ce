// What the figure and the motion graphs show, told in words: their text alternatives for a
// screen reader, in the interface language (UTF-8). Numbers are written as the window writes
// them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/engine/Problem.h"
#include "kavo/languages/Language.h"

namespace kavo::engine {

// The bodies on the planes in use, with the inclined planes' angles, and, once the problem is
// solved, which way the system accelerates and how much; otherwise that Calc would tell.
// With friction, a last sentence names the figure's friction arrows: the force each body
// feels along its plane (N), signed as the friction solver signs it (positive where body 1
// goes up its plane, body 2 to the right, body 3 down its plane); none for a body without
// friction, and a force that shows as 0 has no arrow.
std::string DescribeFigure(const Problem& problem, bool solved, languages::Language language,
                           const std::array<std::optional<double>, 3>& friction = {});

// The graphs of the motion panel after a time: the texts are those of the boxes (IdT, IdV0,
// IdV, IdDX). An empty time: nothing drawn but the grid.
std::string DescribeVelocityGraph(std::string_view timeText, std::string_view initialVelocityText,
                                  std::string_view velocityText, languages::Language language);
std::string DescribeDisplacementGraph(std::string_view timeText, std::string_view displacementText,
                                      languages::Language language);

}  // namespace kavo::engine
