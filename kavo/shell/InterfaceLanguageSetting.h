// The interface language the user chose in Info > Idioma, kept between runs in the user's
// settings: $XDG_CONFIG_HOME/Kavo/kavo.conf (~/.config/Kavo/kavo.conf by default), an INI
// file whose group [Interface] holds Language=es, ca or en. Read once at start-up and passed
// in. Only a regular file of a sensible size is read, and it is written through the safe
// writer, which refuses a device or FIFO in its place: neither can hold up the window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/languages/Language.h"

namespace kavo::shell {

// "es", "ca", "en": the words the settings file holds.
std::string_view InterfaceLanguageCode(languages::Language language);
// Blanks around the word and its case do not count.
std::optional<languages::Language> InterfaceLanguageFromCode(std::string_view code);

// The choice in a settings file's bytes: the last Language of a group [Interface] (blanks
// around the key and the word, and one pair of quotes, do not count); nullopt when there is
// none or it holds a word it does not know.
std::optional<languages::Language> ParseInterfaceLanguage(std::string_view settings);
// The settings file's bytes with the choice in them: every Language of a group [Interface]
// rewritten, or the line added to the first such group, or the group added at the end. All
// other lines stay as they were.
std::string WithInterfaceLanguage(std::string_view settings, languages::Language language);

// The user's settings file; empty when neither XDG_CONFIG_HOME nor a home folder is known.
std::filesystem::path UserSettingsFile();

struct KeptInterfaceLanguage {
    languages::Language language = languages::Language::Spanish;
    // Why the file could not be read (errno or files/FileErrors.h); 0 when it was read
    // or there is none.
    int error = 0;
};

// The kept choice; Spanish when there is none, the file holds a word it does not know or it
// cannot be read.
KeptInterfaceLanguage ReadInterfaceLanguage(const std::filesystem::path& file);
KeptInterfaceLanguage ReadInterfaceLanguage();

// Keeps the choice for the next runs, making the folder when needed; 0 when it was written,
// else why not (errno or files/FileErrors.h), the file then as it was.
int WriteInterfaceLanguage(const std::filesystem::path& file, languages::Language language);
int WriteInterfaceLanguage(languages::Language language);

}  // namespace kavo::shell
