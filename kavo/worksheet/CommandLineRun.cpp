#include "kavo/worksheet/CommandLineRun.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/worksheet/PracticePages.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetFiles.h"
#include "kavo/worksheet/SheetOptions.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

constexpr std::uint64_t kRandomSeeds = 1000000;

constexpr int kDone = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadOptions = 2;

constexpr std::size_t kMemoryKeptForCleanUp = std::size_t{64} << 20;

// The help, with the practice pages' option under the other outputs.
std::string HelpWithPracticePages(Language language) {
    std::string help(SheetText(SheetTextId::HelpText, language));
    const std::size_t csv = help.find("--csv");
    const std::size_t after = csv == std::string::npos ? help.size() : help.find('\n', csv);
    help.insert(after == std::string::npos ? help.size() : after + 1,
                languages::Text(languages::TextId::PracticeHelp, language));
    return help;
}

int Run(int& argc, char** argv, CommandLine& line, const PracticeOption& practice,
        std::uint64_t randomSeed, std::ostream& out, std::ostream& err) {
    switch (line.kind) {
        case CommandLine::Kind::Help:
            out << HelpWithPracticePages(line.options.language);
            return kDone;
        case CommandLine::Kind::Version:
            out << VersionText() << '\n';
            return kDone;
        case CommandLine::Kind::Error:
        case CommandLine::Kind::NotOurs:
            err << "kavo: " << line.error << '\n';
            return kBadOptions;
        case CommandLine::Kind::Worksheet:
            break;
    }
    if (practice.missingValue) {
        err << "kavo: "
            << SheetText(SheetTextId::ErrorMissingValue, line.options.language, {"--html"}) << '\n';
        return kBadOptions;
    }
    if (!practice.folder.empty()) {
        if (const auto error = PracticeFolderError(practice.folder, line.options.language)) {
            err << "kavo: " << *error << '\n';
            return kBadOptions;
        }
    }
    SheetOptions& options = line.options;
    if (!options.seedGiven) {
        options.seed = randomSeed % kRandomSeeds;
        options.seedGiven = true;
    }
    const SheetsResult made = MakeSheets(options);
    if (made.sheets.empty()) {
        err << "kavo: " << made.error << '\n';
        return kBadOptions;
    }

    // Fonts and the PDF writer need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Throwing the unfinished files away ends their PDFs, which needs memory of its own:
    // this much is kept back for that way out.
    auto reserve = std::make_unique<char[]>(kMemoryKeptForCleanUp);
    SheetFiles files(made.sheets);
    std::string error;
    try {
        if (!files.Open(error)) {
            err << "kavo: " << error << '\n';
            return kWriteFailed;
        }
        while (files.Step()) {
        }
        if (!files.Commit(error)) {
            err << "kavo: " << error << '\n';
            return kWriteFailed;
        }
    } catch (const std::bad_alloc&) {
        reserve.reset();
        throw;
    }
    reserve.reset();
    out << SheetText(SheetTextId::SeedUsed, options.language, {std::to_string(options.seed)})
        << '\n';
    for (const std::string& written : files.WrittenLines()) {
        out << written << '\n';
    }
    if (!practice.folder.empty()) {
        std::optional<std::string> written;
        for (const Sheet& sheet : made.sheets) {
            written = WritePracticePages(sheet, practice.folder, &error);
            if (!written) {
                err << "kavo: " << error << '\n';
                return kWriteFailed;
            }
        }
        if (written) {
            out << *written << '\n';
        }
    }
    return kDone;
}

// Output to a full disk or a closed pipe shows only when the buffers are written out, so
// standard output is flushed and closed here, and a failure is a failure of the run.
int FinishOutput(int code, std::ostream& out, std::ostream& err, Language language) {
    errno = 0;
    out.flush();
    bool failed = !out;
    if (out.rdbuf() == std::cout.rdbuf()) {
        failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || failed;
        const int flushError = errno;
        failed = std::fclose(stdout) != 0 || failed;
        if (flushError != 0) {
            errno = flushError;
        }
    }
    if (!failed) {
        return code;
    }
    const int error = errno != 0 ? errno : EIO;
    err << "kavo: "
        << SheetText(SheetTextId::OutputWriteFailed, language,
                     {languages::FailureReason(error, language)})
        << '\n';
    return kWriteFailed;
}

}  // namespace

int RunCommandLine(int& argc, char** argv, const std::vector<std::string>& words,
                   std::uint64_t randomSeed, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int code = kDone;
    try {
        // --html is taken out first, so the sheet's own parser reads the other words alone.
        std::vector<std::string> rest = words;
        const PracticeOption practice = TakePracticeOption(rest);
        line = ParseCommandLine(rest);
        code = Run(argc, argv, line, practice, randomSeed, out, err);
    } catch (const std::bad_alloc&) {
        // The files' writers have thrown their temporary files away on the way here, and
        // the sheet's memory is free again; the message itself needs none.
        err << "kavo: " << SheetText(SheetTextId::OutOfMemory, line.options.language) << '\n';
        code = kWriteFailed;
    }
    return FinishOutput(code, out, err, line.options.language);
}

}  // namespace kavo::worksheet
