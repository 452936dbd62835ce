#include "kavo/shell/InterfaceLanguageSetting.h"

#include <QSettings>

namespace kavo::shell {

namespace {

using languages::Language;

constexpr char kKey[] = "Interface/Language";

}  // namespace

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavo"),
                     QStringLiteral("kavo"));
}

QString InterfaceLanguageCode(Language language) {
    switch (language) {
        case Language::English:
            return QStringLiteral("en");
        case Language::Catalan:
            return QStringLiteral("ca");
        case Language::Spanish:
            break;
    }
    return QStringLiteral("es");
}

std::optional<Language> InterfaceLanguageFromCode(const QString& code) {
    for (const Language language : {Language::Spanish, Language::Catalan, Language::English}) {
        if (code.trimmed().compare(InterfaceLanguageCode(language), Qt::CaseInsensitive) == 0) {
            return language;
        }
    }
    return std::nullopt;
}

Language ReadInterfaceLanguage(const QSettings& settings) {
    return InterfaceLanguageFromCode(settings.value(QLatin1String(kKey)).toString())
        .value_or(Language::Spanish);
}

Language ReadInterfaceLanguage() {
    const QSettings settings = UserSettings();
    return ReadInterfaceLanguage(settings);
}

bool WriteInterfaceLanguage(QSettings& settings, Language language) {
    settings.setValue(QLatin1String(kKey), InterfaceLanguageCode(language));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteInterfaceLanguage(Language language) {
    QSettings settings = UserSettings();
    return WriteInterfaceLanguage(settings, language);
}

}  // namespace kavo::shell
