// The program-wide language setting and every text that follows it: the first menu of the
// main window, the problem list window's titles, the About title and the tools editor.
// Everything else the program shows exists in one language only.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/languages/Language.h"

namespace kavo::languages {


struct MenuCaptions {
    std::string_view file;  // the first menu itself
    std::string_view save;
    std::string_view open;
    std::string_view exit;
};
MenuCaptions MenuCaptionsFor(Language language);

std::string_view ProblemListOpenTitle(Language language);
std::string_view ProblemListSaveTitle(Language language);
std::string_view ProblemSavedTitle(Language language);

// "About ", "Quant a ", "Sobre ": the About window's title starts with it.
std::string_view AboutPrefix(Language language);

struct ToolsEditorCaptions {
    std::string_view title;
    std::string_view toolsHeading;           // EtTools
    std::string_view toolFrame;              // Ped
    std::array<std::string_view, 4> fields;  // Et(0..3): title, file, work directory, parameters
};
ToolsEditorCaptions ToolsCaptionsFor(Language language);

// Messages of the problem list window when a file cannot be written or opened; they follow
// the window's language like its titles do.
std::string_view ProblemWriteFailedText(Language language);
std::string_view EditorStartFailedText(Language language);
// After a save: the problem is in the file, only the editor did not start.
std::string_view SavedEditorStartFailedText(Language language);

// The language file, looked up in the current directory.
inline constexpr std::string_view kLanguageFileName = "Lng.txt";

struct LanguageChoice {
    Language language;
    bool noLanguageGiven;
};

// The word the program was started with: every argument after the program name joined with
// single blanks, lower-cased (ASCII letters; other characters stay as they are).
std::string CommandLineWord(const std::vector<std::string>& arguments);

// Chooses the language the way the tools editor does when it opens: the command-line word,
// else the first line of the language file (Windows-1252, CR LF or LF), lower-cased.
// "cat" is Catalan, "esp" Spanish, "engl" English, any other word English. Without a word and
// without a language file, or with an empty first line, the language stays `current` and
// noLanguageGiven is true.
LanguageChoice SelectToolsLanguage(Language current, std::string_view commandLineWord,
                                   const std::filesystem::path& languageFile);

}  // namespace kavo::languages
