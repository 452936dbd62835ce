// Qt's own words (the file dialog's "Look in" and "Save", a text box's Cut and Paste, a message
// box's OK) in the interface language: Qt's translation of its base module, loaded from where
// Qt keeps its translations and changed with the interface language.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

#include "kavo/languages/Language.h"

namespace kavo::shell {

// The file Qt's words in a language come from: "qtbase_es", "qtbase_ca"; empty for English,
// which is Qt's own.
QString QtTranslationName(languages::Language language);

class QtTranslations final {
  public:
    // Where the translations are looked for: Qt's own folder unless a folder is given.
    explicit QtTranslations(QString folder = {});
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Puts Qt's words of the language in place of the ones shown; the open windows follow
    // at once (Qt sends them a LanguageChange). False when no translation was found for the
    // language: Qt's words stay English.
    bool Use(languages::Language language);

  private:
    QString folder_;
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace kavo::shell
