// Double <-> text conversions in the C locale. The standard library's floating-point
// to_chars/from_chars are used where it has them; the web build's library lacks them, and
// there printf/strtod give the same digits (printf rounds correctly, and the shortest form
// is the first precision that reads back as the same double).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kavo::numbers {

// The shortest scientific form that reads back as the same double: "1.25e+01".
inline std::string ShortestScientific(double value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return std::string(buffer, result.ptr);
#else
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            return buffer;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.17e", value);
    return buffer;
#endif
}

// The shortest text that reads back as the same double, plain or scientific: "12.34",
// "1e+20". Where printf stands in, "%g" at the first precision that reads back.
inline std::string ShortestText(double value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    for (int precision = 1; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            return buffer;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
#endif
}

// printf's "%.*g": the general form with `precision` significant digits.
inline std::string GeneralText(double value, int precision) {
    char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
#else
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return buffer;
#endif
}

// Reads a plain decimal text ("123.4e-5"); result_out_of_range when it overflows to
// infinity or underflows to zero, as from_chars says.
inline std::errc ParseDecimal(const std::string& text, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(text.data(), text.data() + text.size(), value).ec;
#else
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return std::errc::invalid_argument;
    }
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) {
        return std::errc::result_out_of_range;
    }
    value = parsed;
    return std::errc();
#endif
}

}  // namespace kavo::numbers
