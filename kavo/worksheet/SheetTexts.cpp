#include "kavo/worksheet/SheetTexts.h"

#include <array>

namespace kavo::worksheet {

namespace {

struct Row {
    std::string_view english;
    std::string_view catalan;
    std::string_view spanish;
};

constexpr std::array kRows{
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) Row{english, catalan, spanish},
#include "kavo/worksheet/SheetTextTable.inc"
#undef KAVO_SHEET_TEXT
};

}  // namespace

std::string_view SheetText(SheetTextId id, Language language) {
    const Row& row = kRows[static_cast<std::size_t>(id)];
    switch (language) {
        case Language::English:
            return row.english;
        case Language::Catalan:
            return row.catalan;
        case Language::Spanish:
            break;
    }
    return row.spanish;
}

std::string SheetText(SheetTextId id, Language language,
                      std::initializer_list<std::string_view> arguments) {
    const std::string_view pattern = SheetText(id, language);
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            if (index < arguments.size()) {
                out += *(arguments.begin() + index);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace kavo::worksheet
