#include "kavo/problems/ProblemFile.h"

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
                                    const std::filesystem::path& path) {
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

    // One locked append of the whole problem, the separator decided under the lock: two
    // saves at the same moment stay apart, and a failed one leaves the file as it was.
    const textfile::WriteResult written =
        textfile::AppendSeparated(path, separator, textfile::Utf8ToCp1252(text));
    std::string reason = written.error;
    const std::string prefix = path.string() + ": ";
    if (reason.starts_with(prefix)) {
        reason.erase(0, prefix.size());
    }
    return {written.ok, reason};
}

}  // namespace kavo::problems
