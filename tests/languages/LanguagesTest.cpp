/*
 * Checks that Text answers in the language passed with each call, on a few identifiers in Spanish,
 * English and Catalan. Accented captions must match exactly, so this source has to stay in the
 * same encoding as the catalogue's texts.
 */
#include <gtest/gtest.h>

#include "kavo/languages/Catalogue.h"

using kavo::languages::Language;

namespace {

TEST(LanguageTexts, FollowTheLanguage) {
    using namespace kavo::languages;
    EXPECT_EQ(Text(TextId::OpenEntry, Language::Spanish), "Abrir...");
    EXPECT_EQ(Text(TextId::FileMenu, Language::English), "File");
    EXPECT_EQ(Text(TextId::ProblemListOpenTitle, Language::Catalan), "Obrir...");
    EXPECT_EQ(Text(TextId::ProblemSavedTitle, Language::Spanish), "Guardado");
    EXPECT_EQ(Text(TextId::AboutPrefix, Language::Catalan), "Quant a ");
    EXPECT_EQ(Text(TextId::ToolsEditorTitle, Language::Spanish), "Edición utilidades");
    EXPECT_EQ(Text(TextId::ToolParametersLabel, Language::Catalan), "Paràmetres");
}

}  // namespace
