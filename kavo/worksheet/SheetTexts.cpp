#include "kavo/worksheet/SheetTexts.h"

#include <array>

#include "kavo/languages/Fill.h"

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
    return languages::Fill(SheetText(id, language), arguments, language);
}

}  // namespace kavo::worksheet
