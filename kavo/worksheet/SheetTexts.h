// The worksheet's own texts in the three interface languages: the sheet's headings and
// labels, the command line's messages, the dialog and its progress. They stand in the
// catalogue (kavo/languages/WorksheetTexts.inc); the worksheet names them by their own ids.
// The statements and results on a sheet are the engine's texts, in the same language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kavo/languages/Language.h"

namespace kavo::worksheet {

using languages::Language;

enum class SheetTextId : std::uint16_t {
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) id,
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
};

inline constexpr std::size_t kSheetTextCount = 0
#define KAVO_SHEET_TEXT(id, english, catalan, spanish) +1
#include "kavo/languages/WorksheetTexts.inc"
#undef KAVO_SHEET_TEXT
    ;

// The text in a language (UTF-8), placeholders left as they are.
std::string_view SheetText(SheetTextId id, Language language);

// The text with "%1", "%2", ... replaced by the arguments in order.
std::string SheetText(SheetTextId id, Language language,
                      std::initializer_list<std::string_view> arguments);

}  // namespace kavo::worksheet
