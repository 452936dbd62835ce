// The sheet as Moodle questions: one Embedded answers (Cloze) question per problem in
// Moodle's XML import format. The question text holds the statement, the figure (an SVG or
// PNG file embedded in base64 and shown through @@PLUGINFILE@@), what g to take and how to
// write decimals, and for each value of the key a NUMERICAL box for its size and, where it
// has a direction, a MULTICHOICE box for it, so a right size is never marked wrong for its
// sign. The general feedback holds the key's results text. With versions, each version's
// questions go in a category of their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

// The figure of a problem as the bytes of an image file, shown at the figure box's size of
// 302 x 191: SVG or PNG as the sheet's options say.
using FigureFile = std::function<std::string(const SheetProblem&)>;

// One file for every version given (a sheet each, in version order).
std::string MoodleXml(const std::vector<const Sheet*>& versions, const FigureFile& figure);
std::string MoodleXml(const Sheet& sheet, const FigureFile& figure);

// The figure of a problem as the quiz shows it, as an SVG document.
std::string FigureSvg(const SheetProblem& problem);

// Text as a Cloze answer takes it: } # ~ / " and \ each after a backslash, so none of them
// ends the answer or starts its feedback.
std::string ClozeEscaped(std::string_view text);

// "{2:NUMERICAL:=3.4271:0.0343}": a box worth weight marks that takes any number within
// tolerance of value.
std::string ClozeNumerical(int weight, double value, double tolerance);

// "{2:MULTICHOICE:up~=down~none}": a drop-down list of the choices, the right one marked.
std::string ClozeChoice(int weight, const std::vector<std::string>& choices, std::size_t right);

std::string Base64(std::string_view bytes);

}  // namespace kavo::worksheet
