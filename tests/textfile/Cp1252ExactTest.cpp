// The lossless UTF-8 to Windows-1252 conversion: what the code page holds becomes its byte,
// anything else is refused and named, where the ordinary conversion writes "?".
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "kavo/textfile/TextFile.h"

namespace kavo::textfile {
namespace {

struct ExactCase {
    const char* name;
    std::string utf8;
    std::optional<std::string> cp1252;  // nullopt: refused
    std::string unfit;                  // the character named on a refusal
    char32_t codePoint;
};

void PrintTo(const ExactCase& row, std::ostream* out) {
    *out << row.name;
}

class Utf8ToCp1252ExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(Utf8ToCp1252ExactTest, KeepsEveryCharacterOrRefuses) {
    const ExactCase& c = GetParam();
    UnfitCharacter unfit;
    EXPECT_EQ(Utf8ToCp1252Exact(c.utf8, &unfit), c.cp1252);
    if (!c.cp1252) {
        EXPECT_EQ(unfit.text, c.unfit);
        EXPECT_EQ(unfit.codePoint, c.codePoint);
    } else {
        // What fits converts as the ordinary conversion does, and comes back unchanged.
        EXPECT_EQ(*c.cp1252, Utf8ToCp1252(c.utf8));
        EXPECT_EQ(Cp1252ToUtf8(*c.cp1252), c.utf8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp1252ExactTest,
    testing::Values(
        ExactCase{"empty", "", "", "", 0},
        ExactCase{"catalan_letters", "à è é í ï ò ó ú ü ç l·l À Ç",
                  "\xE0 \xE8 \xE9 \xED \xEF \xF2 \xF3 \xFA \xFC \xE7 l\xB7l \xC0 \xC7", "", 0},
        ExactCase{"spanish_letters_and_signs", "ñ Ñ ¿¡ 30° m/s²",
                  "\xF1 \xD1 \xBF\xA1 30\xB0 m/s\xB2", "", 0},
        ExactCase{"characters_of_the_0x80_row", "€ … ‘’ “” – —",
                  "\x80 \x85 \x91\x92 \x93\x94 \x96 \x97", "", 0},
        ExactCase{"line_ends_and_controls", "a\r\nb\tc", "a\r\nb\tc", "", 0},
        ExactCase{"arrow_after_fitting_text", "a → b", std::nullopt, "→", 0x2192},
        ExactCase{"greek_alpha", "α = 30°", std::nullopt, "α", 0x3B1},
        ExactCase{"beyond_the_basic_plane", "ok \xF0\x9F\x98\x80", std::nullopt, "\xF0\x9F\x98\x80",
                  0x1F600},
        // U+0081 would be the byte 0x81, which the code page leaves undefined.
        ExactCase{"c1_control_of_an_undefined_byte", "\xC2\x81", std::nullopt, "\xC2\x81", 0x81},
        ExactCase{"replacement_character_itself", "\xEF\xBF\xBD", std::nullopt, "\xEF\xBF\xBD",
                  0xFFFD},
        ExactCase{"lone_continuation_byte", "a\x80", std::nullopt, "\xEF\xBF\xBD", 0xFFFD},
        ExactCase{"cut_off_sequence", "caf\xC3", std::nullopt, "\xEF\xBF\xBD", 0xFFFD},
        // An overlong form of the blank, which a lenient reader would let through.
        ExactCase{"overlong_blank", "\xC0\xA0", std::nullopt, "\xEF\xBF\xBD", 0xFFFD},
        ExactCase{"surrogate_half", "\xED\xA0\x80", std::nullopt, "\xEF\xBF\xBD", 0xFFFD}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::textfile
