// The sheet as Moodle questions: one Embedded answers (Cloze) question per problem in
// Moodle's XML import format. The question text holds the statement, the figure (a PNG
// file embedded in base64 and shown through @@PLUGINFILE@@) and a NUMERICAL answer for
// each value of the key; the general feedback holds the key's results text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

// The figure of a problem as PNG bytes, shown at the figure box's size of 302 x 191.
using FigurePng = std::function<std::string(const SheetProblem&)>;

std::string MoodleXml(const Sheet& sheet, const FigurePng& figurePng);

// The Cloze answer of a key value: "{1:NUMERICAL:=3.427:0.005}".
std::string ClozeAnswer(const KeyAnswer& answer);

std::string Base64(std::string_view bytes);

}  // namespace kavo::worksheet
