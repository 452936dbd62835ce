#include "kavo/problems/ProblemFile.h"

#include <cstdio>
#include <optional>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/textfile/TextFile.h"

namespace kavo::problems {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string ProblemPath(std::string_view name, char separator) {
    std::string path(kProblemsFolder);
    path += separator;
    path += name;
    return path;
}

std::string SavePath(std::string_view name, char separator) {
    std::string path = ProblemPath(name, separator);
    if (path.find('.') == std::string::npos) {
        path += kDefaultExtension;
    }
    return path;
}

ProblemWriteResult WriteProblemFile(std::string_view statement, std::string_view results,
                                    const std::filesystem::path& path,
                                    languages::Language language) {
    std::string separator;
    separator += kLineEnd;
    separator += kSeparatorDashes;
    separator += kLineEnd;
    separator += kLineEnd;

    std::string text;
    text += statement;
    text += kLineEnd;
    text += kLineEnd;
    text += "R: ";
    text += results;
    text += kLineEnd;

    // A character the code page cannot hold would reach the file as "?": refuse instead.
    textfile::UnfitCharacter unfit;
    const std::optional<std::string> bytes = textfile::Utf8ToCp1252Exact(text, &unfit);
    if (!bytes) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unfit.codePoint));
        return {false, languages::Fill(
                           languages::Text(languages::TextId::ProblemCharacterDoesNotFit, language),
                           {unfit.text, code})};
    }

    // One locked append of the whole problem, the separator decided under the lock: two
    // saves at the same moment stay apart, and a failed one leaves the file as it was.
    const textfile::WriteResult written = textfile::AppendSeparated(path, separator, *bytes);
    std::string reason = written.error;
    const std::string prefix = path.string() + ": ";
    if (reason.starts_with(prefix)) {
        reason.erase(0, prefix.size());
    }
    return {written.ok, reason, written.code};
}

}  // namespace kavo::problems
