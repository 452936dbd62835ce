#include "kavo/shell/ResultsFile.h"

#include <QFile>
#include <filesystem>

#include "kavo/files/SafeFile.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"

namespace kavo::shell {

std::optional<std::string> ResultsFile::Write(const std::string& text,
                                              languages::Language language) {
    if (path_.isEmpty()) {
        return std::nullopt;
    }
    // A device or FIFO in its place could hold up the window: refused at once. A script that
    // reads the file meets the old results or the new ones, never half of them.
    const files::SafeFileStatus written =
        files::WriteWholeFile(std::filesystem::path(QFile::encodeName(path_).toStdString()), text,
                              files::SafeFileOptions{files::OtherFileKinds::Refuse});
    if (written.Ok() || failureSaid_) {
        return std::nullopt;
    }
    failureSaid_ = true;
    return languages::Fill(
        languages::Text(languages::TextId::ResultsFileNotWritten, language),
        {path_.toStdString(), languages::FailureReason(written.error, language)});
}

}  // namespace kavo::shell
