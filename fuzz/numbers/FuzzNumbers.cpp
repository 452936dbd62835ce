// Input: a pattern line, then 8 bytes of a double (any bits: NaN and infinities too), a
// byte for the decimal count, and the rest as typed text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kavo/numbers/Numbers.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool HasComma(std::string_view s) {
    return s.find(',') != std::string_view::npos;
}

void CheckLaidOut(std::string_view text, std::string_view pattern, double value) {
    if (!HasComma(pattern)) {
        Check(!HasComma(text));
    }
    // Each pattern character writes at most one, except the integer digits (a double
    // has at most 309) and the sign.
    Check(text.size() <= 2 * pattern.size() + 312);
    if (pattern.size() <= 16) {
        Check(text.size() <= 340);
    }
    if (!std::isfinite(value)) {
        Check(text == "inf" || text == "-inf" || text == "nan");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    std::string_view rest = newline == std::string_view::npos ? "" : input.substr(newline + 1);

    double value = 0;
    if (rest.size() >= sizeof value) {
        std::memcpy(&value, rest.data(), sizeof value);
        rest.remove_prefix(sizeof value);
    }
    int decimals = 1;
    if (!rest.empty()) {
        decimals = static_cast<unsigned char>(rest.front()) % 16;
        rest.remove_prefix(1);
    }

    CheckLaidOut(kavo::numbers::FormatPattern(value, pattern), pattern, value);
    const std::string decimalText = kavo::numbers::FormatDecimals(value, decimals);
    Check(!HasComma(decimalText));

    // The whole input as typed text, and the rest alone.
    for (const std::string_view typed : {input, rest}) {
        double parsed = -1;
        const bool accepted = kavo::numbers::ParseTypedNumber(std::string(typed), parsed);
        Check(std::isfinite(parsed));
        Check(accepted || parsed == 0);
        if (!accepted) {
            continue;
        }
        // What the program writes it reads back, within the rounding of the pattern.
        const std::string shown = kavo::numbers::FormatPattern(parsed, "##0.###");
        Check(!HasComma(shown));
        if (std::fabs(parsed) < 1e12) {
            double again = 0;
            const bool reread = kavo::numbers::ParseTypedNumber(shown, again);
            Check(reread);
            Check(std::fabs(again - parsed) <= 0.0005 + 1e-12 * std::fabs(parsed));
        }
    }
    return 0;
}
