// The languages of kavo's texts.
#pragma once

namespace kavo::languages {

// The numbers are the program's language setting: 0 English, 1 Catalan, 2 Spanish.
enum class Language { English = 0, Catalan = 1, Spanish = 2 };

// The language the program starts with.
inline constexpr Language kStartLanguage = Language::Spanish;

}  // namespace kavo::languages
