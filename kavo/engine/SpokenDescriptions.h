// What the figure and the motion graphs show, told in words: their text alternatives for a
// screen reader, in the interface language (UTF-8). Numbers are written as the window writes
// them.
#pragma once

#include <string>
#include <string_view>

#include "kavo/engine/Problem.h"
#include "kavo/languages/Language.h"

namespace kavo::engine {

// The bodies on the planes in use, with the inclined planes' angles, and, once the problem is
// solved, which way the system accelerates and how much; otherwise that Calc would tell.
std::string DescribeFigure(const Problem& problem, bool solved, languages::Language language);

// The graphs of the motion panel after a time: the texts are those of the boxes (IdT, IdV0,
// IdV, IdDX). An empty time: nothing drawn but the grid.
std::string DescribeVelocityGraph(std::string_view timeText, std::string_view initialVelocityText,
                                  std::string_view velocityText, languages::Language language);
std::string DescribeDisplacementGraph(std::string_view timeText, std::string_view displacementText,
                                      languages::Language language);

}  // namespace kavo::engine
