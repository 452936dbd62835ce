/*
 * Builds the table of texts at compile time from the rows of TextTable.inc, the same rows that
 * number TextId in Catalogue.h, so an id's value is its row and a Language's value its column.
 */
#include "kavo/languages/Catalogue.h"

#include <array>

namespace kavo::languages {

namespace {

struct Row {
    std::string_view name;
    std::array<std::string_view, 3> columns;  // in the order of Language
};

constexpr std::array<Row, kTextCount> kRows = {{
#define KAVO_TEXT(id, english, catalan, spanish) {#id, {english, catalan, spanish}},
#include "kavo/languages/TextTable.inc"
#undef KAVO_TEXT
}};

static_assert(static_cast<int>(Language::English) == 0 &&
                  static_cast<int>(Language::Catalan) == 1 &&
                  static_cast<int>(Language::Spanish) == 2,
              "the catalogue's columns follow the order of Language");

}  // namespace

// Both arguments must be declared enumerators, since neither index is checked.
std::string_view Text(TextId id, Language language) {
    return kRows[static_cast<std::size_t>(id)].columns[static_cast<std::size_t>(language)];
}

std::string_view TextName(TextId id) {
    return kRows[static_cast<std::size_t>(id)].name;
}

}  // namespace kavo::languages
