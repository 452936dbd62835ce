// Numbers as the sheet, the key and the quiz print them: the way a person writes them, with
// the decimal mark of the sheet ("48 kg", "1,22 m/s²"), never a pattern's padding blanks.
#pragma once

#include <cstdint>
#include <string>

namespace kavo::worksheet {

enum class DecimalMark { Comma, Point };

// The value rounded to sigFigs significant figures (sigFigs >= 1); 0 and non-finite values
// as they are.
double RoundSignificant(double value, int sigFigs);

// The value to sigFigs significant figures, trailing zeros kept as the figures count them
// ("2.50", "0.0729", "233", "1230"); zero is "0" (never "-0").
// Non-finite values print as "inf", "-inf" or "nan".
std::string PrintNumber(double value, int sigFigs, DecimalMark mark);

// A value typed in thousandths (a drawn mass, angle, time) with only the digits it has:
// "48", "12,5", "-0.25".
std::string PrintDecimal(std::int64_t thousandths, DecimalMark mark);

}  // namespace kavo::worksheet
