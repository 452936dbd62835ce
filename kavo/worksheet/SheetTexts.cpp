#include "kavo/worksheet/SheetTexts.h"

#include <array>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"

namespace kavo::worksheet {

namespace {

// Each worksheet id's row in the catalogue.
constexpr std::array kRows{
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) languages::TextId::Sheet##id,
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
};

}  // namespace

std::string_view SheetText(SheetTextId id, Language language) {
    return languages::Text(kRows[static_cast<std::size_t>(id)], language);
}

std::string SheetText(SheetTextId id, Language language,
                      std::initializer_list<std::string_view> arguments) {
    return languages::Fill(SheetText(id, language), arguments, language);
}

}  // namespace kavo::worksheet
