/*
 * Keeps at most one Qt translator installed, matching the interface language, and owns it. Use
 * swaps it, and the destructor takes it out of the application before the object is freed.
 */
#include "kavo/shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kavo::shell {

QString QtTranslationName(languages::Language language) {
    switch (language) {
        case languages::Language::Catalan:
            return QStringLiteral("qtbase_ca");
        case languages::Language::Spanish:
            return QStringLiteral("qtbase_es");
        case languages::Language::English:
            break;
    }
    return {};
}

QtTranslations::QtTranslations(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                               : std::move(folder)) {}

QtTranslations::~QtTranslations() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

bool QtTranslations::Use(languages::Language language) {
    // The old translator goes first, so English or a failed load leaves Qt's built-in words, not
    // the previous language's.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QString name = QtTranslationName(language);
    if (name.isEmpty()) {
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder_)) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // The move hands over ownership without changing the address, so the pointer Qt was just given
    // stays valid.
    translator_ = std::move(translator);
    return true;
}

}  // namespace kavo::shell
