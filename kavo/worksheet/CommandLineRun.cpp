#include "kavo/worksheet/CommandLineRun.h"

#include <QGuiApplication>
#include <ostream>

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

}  // namespace

int RunCommandLine(int& argc, char** argv, const std::vector<std::string>& words,
                   std::uint64_t randomSeed, std::ostream& out, std::ostream& err) {
    CommandLine line = ParseCommandLine(words);
    switch (line.kind) {
        case CommandLine::Kind::Help:
            out << SheetText(SheetTextId::HelpText, line.options.language);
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
    SheetOptions& options = line.options;
    if (!options.seedGiven) {
        options.seed = randomSeed % kRandomSeeds;
        options.seedGiven = true;
    }
    const SheetResult made = MakeSheet(options);
    if (!made.sheet) {
        err << "kavo: " << made.error << '\n';
        return kBadOptions;
    }

    // Fonts and the PDF writer need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    SheetFiles files(*made.sheet);
    std::string error;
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
    out << SheetText(SheetTextId::SeedUsed, options.language, {std::to_string(options.seed)})
        << '\n';
    for (const std::string& written : files.WrittenLines()) {
        out << written << '\n';
    }
    return kDone;
}

}  // namespace kavo::worksheet
