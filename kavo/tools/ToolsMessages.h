// Every message of the tools menu, the tools editor and tool starts, as the user reads it
// (UTF-8). Tool starts happen from the main window, whose texts are Spanish; the editor's
// messages follow the editor's language (English, Catalan, Spanish).
#pragma once

#include <array>
#include <string_view>

namespace kavo::tools::messages {

inline constexpr std::string_view kProgramTitle = "Kavo";

// The menu cannot show every tool of the table.
inline constexpr std::string_view kNoForm = "No Form";

// Tool starts; the text is followed by a line break and the work directory or command.
inline constexpr std::string_view kWorkDirMissing = "No existe el directorio de trabajo:";
inline constexpr std::string_view kToolStartFailed = "No se ha podido iniciar la utilidad:";
inline constexpr std::string_view kDocumentOpenFailed = "No se ha podido abrir el documento:";
inline constexpr std::string_view kBatchWriteFailed = "No se ha podido escribir \"temp.bat\":";

// Editor messages, indexed by language; the box's title is the editor's window title.
using ByLanguage = std::array<std::string_view, 3>;
inline constexpr ByLanguage kTableFull = {
    "The tools list is full: no more tools can be added.",
    "La llista d'eines és plena: no s'hi poden afegir més eines.",
    "La lista de utilidades está llena: no se pueden añadir más utilidades."};
inline constexpr ByLanguage kTitleNeeded = {"A tool needs a title.", "Una eina necessita un títol.",
                                            "Una utilidad necesita un título."};
// Followed by a line break and the system's reason.
inline constexpr ByLanguage kSaveFailed = {
    "The tools list could not be saved:", "No s'ha pogut guardar la llista d'eines:",
    "No se ha podido guardar la lista de utilidades:"};

}  // namespace kavo::tools::messages
