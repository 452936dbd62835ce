// The interface language the user chose in Info > Idioma, kept between runs in the user's
// settings: $XDG_CONFIG_HOME/Kavo/kavo.conf (~/.config/Kavo/kavo.conf by default), key
// Interface/Language, written "es", "ca" or "en". Read once in main.cpp and passed in.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "kavo/languages/Language.h"

namespace kavo::shell {

// "es", "ca", "en": the words the settings file holds.
QString InterfaceLanguageCode(languages::Language language);
std::optional<languages::Language> InterfaceLanguageFromCode(const QString& code);

// The user's settings file: $XDG_CONFIG_HOME/Kavo/kavo.conf.
QSettings UserSettings();

// The kept choice; Spanish when there is none or the file holds a word it does not know.
languages::Language ReadInterfaceLanguage(const QSettings& settings);
languages::Language ReadInterfaceLanguage();

// Keeps the choice for the next runs; false when the settings file could not be written.
bool WriteInterfaceLanguage(QSettings& settings, languages::Language language);
bool WriteInterfaceLanguage(languages::Language language);

}  // namespace kavo::shell
