#include "kavo/worksheet/PrintNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kavo/worksheet/SheetOptions.h"

namespace kavo::worksheet {

namespace {

// The decimal digits of |value| rounded to sigFigs figures, and the power of ten of the
// first: 0.07294 at 3 figures is "729" and -2. printf rounds the exact binary value, so a
// result is the same on every C library that rounds correctly (glibc, the MSVC runtime).
struct Figures {
    std::string digits;
    int exponent = 0;
};

Figures FiguresOf(double value, int sigFigs) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", sigFigs - 1, std::fabs(value));
    const std::string text = buffer;
    Figures f;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            f.digits += text[i];
        }
    }
    f.exponent = std::atoi(text.c_str() + e + 1);
    return f;
}

char MarkOf(DecimalMark mark) {
    return mark == DecimalMark::Comma ? ',' : '.';
}

}  // namespace

double RoundSignificant(double value, int sigFigs) {
    if (value == 0 || !std::isfinite(value)) {
        return value;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", std::max(sigFigs, 1) - 1, value);
    return std::strtod(buffer, nullptr);
}

std::string PrintNumber(double value, int sigFigs, DecimalMark mark) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    sigFigs = std::max(sigFigs, 1);
    if (value == 0) {
        return "0";
    }
    const Figures f = FiguresOf(value, sigFigs);
    std::string text;
    if (f.exponent < 0) {
        // 0.0729: zeros after the mark, then every figure.
        text = "0";
        text += MarkOf(mark);
        text += std::string(static_cast<std::size_t>(-f.exponent - 1), '0') + f.digits;
    } else if (f.exponent + 1 >= sigFigs) {
        // 233, 1230: the figures, then zeros up to the units.
        text = f.digits + std::string(static_cast<std::size_t>(f.exponent + 1 - sigFigs), '0');
    } else {
        const auto whole = static_cast<std::size_t>(f.exponent + 1);
        text = f.digits.substr(0, whole) + MarkOf(mark) + f.digits.substr(whole);
    }
    return value < 0 ? "-" + text : text;
}

std::string PrintDecimal(std::int64_t thousandths, DecimalMark mark) {
    std::string text = DecimalText(thousandths);
    std::replace(text.begin(), text.end(), '.', MarkOf(mark));
    return text;
}

}  // namespace kavo::worksheet
