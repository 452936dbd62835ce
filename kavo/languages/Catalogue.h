// Every user-visible text of kavo in one catalogue: an id per text, a column per language.
// Windows, messages and files ask for a text by its id in the language they show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"

namespace kavo::languages {

enum class TextId : std::uint16_t {  // declared in TextId.h
#define KAVO_TEXT(id, english, catalan, spanish) id,
#include "kavo/languages/TextTable.inc"
#undef KAVO_TEXT
};

inline constexpr std::size_t kTextCount = 0
#define KAVO_TEXT(id, english, catalan, spanish) +1
#include "kavo/languages/TextTable.inc"
#undef KAVO_TEXT
    ;

// The text in a language (UTF-8).
std::string_view Text(TextId id, Language language);

// The id's own name ("MainWindowCaption"), so a test or a report can say which text it means.
std::string_view TextName(TextId id);

}  // namespace kavo::languages
