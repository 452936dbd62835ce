#include "kavo/numbers/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "kavo/numbers/FloatChars.h"

namespace kavo::numbers {

namespace {

// A finite value as decimal digits: value = 0.digits × 10^pointPos, no leading zeros in
// digits (empty digits means zero).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

// The value's shortest decimal form: the fewest digits that read back as the same double,
// so every digit the double holds exactly is there (123456789012345, 12345678901234.5).
DecimalDigits ToDecimal(double value) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    if (value == 0) {
        return d;
    }
    const std::string scientific = ShortestScientific(std::fabs(value));
    const std::string_view text(scientific);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            d.digits.push_back(text[i]);
        }
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    d.pointPos = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// Keeps `decimals` digits after the point, halves away from zero.
void RoundTo(DecimalDigits& d, int decimals) {
    const long long keepLong = static_cast<long long>(d.pointPos) + decimals;
    if (keepLong < 0) {
        d.digits.clear();
        return;
    }
    const auto keep = static_cast<std::size_t>(keepLong);
    if (keep >= d.digits.size()) {
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        std::size_t i = keep;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[--i] = '0';
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// Past 14 significant digits a shortest form may carry the error of the program's shortened
// pi and of the arithmetic, which must not tip a half: 10·g·sin 30° comes out as
// 49.04999999999995 and is still the 49.05 that rounds to 49.1. Such a value is first rounded
// to 14 significant digits, or to one digit beyond the last one written when that is further,
// so a written digit and the digit that decides its rounding are always the value's own.
void RoundForDecimals(DecimalDigits& d, int decimals) {
    constexpr long long kTrustedDigits = 14;
    const long long written = static_cast<long long>(d.pointPos) + decimals;
    const long long significant = std::max(kTrustedDigits, written + 1);
    if (static_cast<long long>(d.digits.size()) > significant) {
        RoundTo(d, static_cast<int>(significant - d.pointPos));
    }
    RoundTo(d, decimals);
}

char DigitAt(const DecimalDigits& d, long long index) {
    if (index < 0 || index >= static_cast<long long>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<std::size_t>(index)];
}

bool IsPlaceholder(char c) {
    return c == '#' || c == '0';
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string FormatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    const std::size_t point = pattern.find('.');
    const std::string_view integerSection = pattern.substr(0, point);
    const std::string_view fractionSection =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);

    int decimals = 0;
    int lastRequired = -1;
    for (const char c : fractionSection) {
        if (IsPlaceholder(c)) {
            if (c == '0') {
                lastRequired = decimals;
            }
            ++decimals;
        }
    }
    std::size_t requiredIntegerDigits = 0;
    for (const char c : integerSection) {
        requiredIntegerDigits += c == '0' ? 1 : 0;
    }

    DecimalDigits d = ToDecimal(value);
    RoundForDecimals(d, decimals);

    std::string integerDigits;
    for (long long i = 0; i < d.pointPos; ++i) {
        integerDigits.push_back(DigitAt(d, i));
    }
    if (integerDigits.size() < requiredIntegerDigits) {
        integerDigits.insert(0, requiredIntegerDigits - integerDigits.size(), '0');
    }
    // Decimal digits are written up to the last required one or the last non-zero one.
    int lastWritten = lastRequired;
    for (int k = decimals - 1; k > lastWritten; --k) {
        if (DigitAt(d, static_cast<long long>(d.pointPos) + k) != '0') {
            lastWritten = k;
        }
    }

    std::string out;
    out.reserve(pattern.size() + integerDigits.size() + 1);
    if (d.negative && !d.digits.empty()) {
        out.push_back('-');
    }
    bool integerWritten = false;
    for (const char c : integerSection) {
        if (!IsPlaceholder(c)) {
            out.push_back(c);
        } else if (!integerWritten) {
            out += integerDigits;
            integerWritten = true;
        }
    }
    if (!integerWritten) {
        out += integerDigits;
    }
    if (point != std::string_view::npos) {
        out.push_back('.');
        int k = 0;
        for (const char c : fractionSection) {
            if (!IsPlaceholder(c)) {
                out.push_back(c);
                continue;
            }
            if (k <= lastWritten) {
                out.push_back(DigitAt(d, static_cast<long long>(d.pointPos) + k));
            }
            ++k;
        }
    }
    if (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    return out;
}

std::string FormatDecimals(double value, int maxDecimals) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max() && value == std::trunc(value)) {
        return std::to_string(static_cast<std::int32_t>(value));
    }
    // Beyond ~340 decimals every digit of a double's shortest form is a trailing zero.
    const int decimals = maxDecimals < 0 ? 0 : (maxDecimals > 400 ? 400 : maxDecimals);
    std::string pattern = "0.";
    pattern.append(static_cast<std::size_t>(decimals), '#');
    return FormatPattern(value, pattern);
}

bool ParseTypedNumber(std::string text, double& value) {
    if (const std::size_t comma = text.find(','); comma != std::string::npos) {
        text[comma] = '.';
    }
    // The longest leading number, blanks and tabs skipped, gathered into a clean copy.
    std::string number;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
    };
    const auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            number.push_back('-');
        }
        ++i;
    }
    bool anyDigit = false;
    bool anyNonZeroDigit = false;
    bool seenPoint = false;
    // Where the first significant digit stands, to tell an overflow from an underflow.
    long long integerDigits = 0;         // integer digits from the first significant one
    long long leadingFractionZeros = 0;  // zeros between the point and a first digit
    for (;;) {
        skipBlanks();
        if (isDigit(i)) {
            const char c = text[i++];
            anyDigit = true;
            if (c != '0') {
                anyNonZeroDigit = true;
            }
            if (!seenPoint && anyNonZeroDigit) {
                ++integerDigits;
            }
            if (seenPoint && !anyNonZeroDigit) {
                ++leadingFractionZeros;
            }
            number.push_back(c);
        } else if (i < text.size() && text[i] == '.' && !seenPoint) {
            seenPoint = true;
            number.push_back('.');
            ++i;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (anyDigit && i < text.size() &&
        (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        const auto skipBlanksAt = [&] {
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) {
                ++j;
            }
        };
        skipBlanksAt();
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        skipBlanksAt();
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() &&
                   ((text[j] >= '0' && text[j] <= '9') || text[j] == ' ' || text[j] == '\t')) {
                if (text[j] != ' ' && text[j] != '\t' && exponent < 1000000000000000LL) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
                ++j;
            }
            if (negativeExponent) {
                exponent = -exponent;
            }
        }
    }

    value = 0;
    if (anyDigit && anyNonZeroDigit) {
        std::string clean = number + "e" + std::to_string(exponent);
        double parsed = 0;
        const std::errc ec = ParseDecimal(clean, parsed);
        if (ec == std::errc::result_out_of_range) {
            const long long magnitude =
                (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
            if (magnitude > 0) {
                return false;  // beyond the double range: no number, value stays 0
            }
            parsed = 0;
        } else if (ec != std::errc()) {
            parsed = 0;
        }
        value = parsed;
    }
    if (value == 0 && text != "0") {
        return false;
    }
    return true;
}

double DegToRad(double degrees) {
    return degrees / 180 * kPi;
}
double SinDeg(double degrees) {
    return std::sin(DegToRad(degrees));
}
double CosDeg(double degrees) {
    return std::cos(DegToRad(degrees));
}
double TanDeg(double degrees) {
    return std::tan(DegToRad(degrees));
}
double Log10(double x) {
    return std::log(x) / std::log(10.0);
}

double PowerOfTenAbove(double x) {
    const double power = std::pow(10.0, std::floor(Log10(std::fabs(x))) + 1);
    return x < 0 ? -power : power;
}

}  // namespace kavo::numbers
