#include "kavo/problems/ProblemFile.h"

#include <system_error>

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
    std::error_code error;
    const bool holdsSomething = std::filesystem::is_regular_file(path, error) &&
                                std::filesystem::file_size(path, error) > 0 && !error;

    std::string text;
    if (holdsSomething) {
        text += kLineEnd;
        text += kSeparatorDashes;
        text += kLineEnd;
        text += kLineEnd;
    }
    text += statement;
    text += kLineEnd;
    text += kLineEnd;
    text += "R: ";
    text += results;
    text += kLineEnd;

    // One append of the whole problem: a failure never leaves the older problems damaged.
    const textfile::WriteResult written =
        textfile::AppendToFile(path, textfile::Utf8ToCp1252(text));
    std::string reason = written.error;
    const std::string prefix = path.string() + ": ";
    if (reason.starts_with(prefix)) {
        reason.erase(0, prefix.size());
    }
    return {written.ok, reason};
}

}  // namespace kavo::problems
