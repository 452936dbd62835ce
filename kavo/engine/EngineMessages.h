// Every message the problem engine hands to the window, as the user reads it (UTF-8).
#pragma once

#include <string_view>

namespace kavo::engine::messages {

// The angle range message: text = kAngleRangeStart + N(5) + kAngleRangeMiddle + N(90) +
// kAngleRangeEnd, title = kAngleNotAllowedTitle + N(angle) + "°", N as SignedNumberText.
inline constexpr std::string_view kAngleRangeStart = "Debe estar entre  ";
inline constexpr std::string_view kAngleRangeMiddle = "° y  ";
inline constexpr std::string_view kAngleRangeEnd = "°  ";
inline constexpr std::string_view kAngleNotAllowedTitle = "Ángulo no permitido:  ";
inline constexpr std::string_view kDegreeSign = "°";

// Shown when "Calc" finds the data refused.
inline constexpr std::string_view kDataErrorsText = "Errores y/o faltas";
inline constexpr std::string_view kDataErrorsTitle = "Fallos en los datos";

}  // namespace kavo::engine::messages
