/*
 * Holds the texts that follow the language setting and chooses that setting from the command-line
 * word or the language file. Each table has one row per language, picked by the enumerator's
 * number, so the rows must stay in the order English, Catalan, Spanish. The views handed out point
 * at string literals and stay valid for the whole run.
 */
#include "kavo/shell/languages/Languages.h"

#include <cstddef>
#include <system_error>

#include "kavo/textfile/TextFile.h"

namespace kavo::languages {

namespace {

// The lookups do no range check: the number must be 0 to 2, and a further language needs a row in
// every table here.
std::size_t Index(Language language) {
    return static_cast<std::size_t>(language);
}

// Within a row the texts fill MenuCaptions by position: file, save, open, exit.
constexpr std::array<MenuCaptions, 3> kMenus = {{
    {"File", "Save problem", "Open", "Exit"},
    {"Arxiu", "Guardar problema", "Obrir", "Sortir"},
    {"Archivo", "Guardar problema", "Abrir...", "Salir"},
}};

constexpr std::array<std::string_view, 3> kOpenTitles = {"Open file", "Obrir...", "Abrir..."};
constexpr std::array<std::string_view, 3> kSaveTitles = {"Save problem", "Guardar problema",
                                                         "Guardar problema"};
constexpr std::array<std::string_view, 3> kSavedTitles = {"Saved", "Guardat", "Guardado"};
constexpr std::array<std::string_view, 3> kAboutPrefixes = {"About ", "Quant a ", "Sobre "};

constexpr std::array<ToolsEditorCaptions, 3> kTools = {{
    {"Tools edition", "Tools", "Tool", {"Title", "File", "Work directory", "Parameters"}},
    {"Edició eines", "Eines", "Eina", {"Títol", "Fitxer", "Directori de treball", "Paràmetres"}},
    {"Edición utilidades",
     "Utilidades",
     "Utilidad",
     {"Título", "Fichero", "Directorio de trabajo", "Parámetros"}},
}};

constexpr std::array<std::string_view, 3> kWriteFailed = {
    "The problem could not be saved in this file:",
    "No s'ha pogut guardar el problema en aquest fitxer:",
    "No se ha podido guardar el problema en este fichero:"};
constexpr std::array<std::string_view, 3> kEditorFailed = {
    "The text editor could not be started for this file:",
    "No s'ha pogut obrir l'editor de text per a aquest fitxer:",
    "No se ha podido abrir el editor de texto para este fichero:"};
constexpr std::array<std::string_view, 3> kSavedEditorFailed = {
    "The problem has been saved, but the text editor could not be started for this file:",
    "El problema s'ha guardat, però no s'ha pogut obrir l'editor de text per a aquest fitxer:",
    "El problema se ha guardado, pero no se ha podido abrir el editor de texto para este "
    "fichero:"};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only A to Z change, so the bytes of accented UTF-8 letters pass through untouched.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Compares the whole word exactly and expects it lower-cased already: "cat" is Catalan, but "cat
// x" falls through to English.
Language Match(std::string_view word) {
    if (word == "cat") {
        return Language::Catalan;
    }
    if (word == "esp") {
        return Language::Spanish;
    }
    return Language::English;  // "engl" and every other word
}

}  // namespace

MenuCaptions MenuCaptionsFor(Language language) {
    return kMenus[Index(language)];
}
std::string_view ProblemListOpenTitle(Language language) {
    return kOpenTitles[Index(language)];
}
std::string_view ProblemListSaveTitle(Language language) {
    return kSaveTitles[Index(language)];
}
std::string_view ProblemSavedTitle(Language language) {
    return kSavedTitles[Index(language)];
}
std::string_view AboutPrefix(Language language) {
    return kAboutPrefixes[Index(language)];
}
ToolsEditorCaptions ToolsCaptionsFor(Language language) {
    return kTools[Index(language)];
}
std::string_view ProblemWriteFailedText(Language language) {
    return kWriteFailed[Index(language)];
}
std::string_view EditorStartFailedText(Language language) {
    return kEditorFailed[Index(language)];
}
std::string_view SavedEditorStartFailedText(Language language) {
    return kSavedEditorFailed[Index(language)];
}

std::string CommandLineWord(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const auto& argument : arguments) {
        // The blank goes in only once there is text before it, so {"ESP"} gives "esp" and {"Cat",
        // "X"} gives "cat x". No arguments give an empty string, which SelectToolsLanguage takes
        // as no word.
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += argument;
    }
    return Lower(joined);
}

LanguageChoice SelectToolsLanguage(Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile) {
    // Any word settles the choice, even an unknown one, which means English; the language file is
    // then not looked at.
    if (!commandLineWord.empty()) {
        return {Match(commandLineWord), false};
    }
    // With the error code the check does not throw; a path that cannot be examined counts as a
    // missing file.
    std::error_code error;
    if (!std::filesystem::exists(languageFile, error)) {
        return {current, true};
    }
    const auto lines = textfile::ReadLines(languageFile);
    // An empty or unreadable file names no language: it counts as none given.
    if (!lines || lines->empty() || lines->front().empty()) {
        return {current, true};
    }
    // Only the first line counts, and it must match as a whole. It is lower-cased here because,
    // unlike the command-line word, it comes straight from the file: "Esp" becomes "esp" and gives
    // Spanish.
    return {Match(Lower(lines->front())), false};
}

}  // namespace kavo::languages
