#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QProcessEnvironment>
#include <QStringList>
#include <QStyleFactory>
#include <chrono>
#include <cstdint>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "kavo/languages/LanguageSetting.h"
#include "kavo/platform/ConsoleMessageBoxes.h"
#include "kavo/platform/DesktopContrast.h"
#include "kavo/platform/NativeDesktop.h"
#include "kavo/platform/ProcessSignals.h"
#include "kavo/platform/QtMessageBoxes.h"
#include "kavo/platform/RuntimeFolder.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/FirstPaintExit.h"
#include "kavo/shell/KavoApplication.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/shell/Program.h"
#include "kavo/ui/Look.h"
#include "kavo/worksheet/CommandLineRun.h"
#include "kavo/worksheet/SheetOptions.h"

namespace {

// KAVO_RANDOM_SEED gives the random masses a fixed sequence (scripted runs); otherwise they
// differ from run to run.
std::uint64_t RandomSeed() {
    bool given = false;
    const qulonglong seed = qEnvironmentVariable("KAVO_RANDOM_SEED").toULongLong(&given);
    if (given) {
        return seed;
    }
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                      std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
    kavo::platform::IgnoreFileSizeLimitSignal();
    // --worksheet, --help and --version answer on the console before any window exists;
    // every other start opens the window.
    const std::vector<std::string> commandWords(argv + 1, argv + argc);
    if (kavo::worksheet::IsCommandLineRun(commandWords)) {
        const kavo::platform::PrivateRuntimeFolder runtimeFolder;
        return kavo::worksheet::RunCommandLine(argc, argv, commandWords, RandomSeed(), std::cout,
                                               std::cerr);
    }

    // The font configuration (its files parsed, the font caches mapped) loads on a thread of its
    // own while the application connects to the display; the window's first text finds it
    // ready. fontconfig keeps one configuration for the process and is safe across threads.
    std::future<void> fonts = std::async(std::launch::async, [] { FcInit(); });
    // The desktop's high-contrast setting, read once while the application starts; without
    // it the design's colours stay.
    std::future<bool> highContrast =
        kavo::platform::ReadDesktopContrast(QProcessEnvironment::systemEnvironment());
    kavo::shell::KavoApplication app(argc, argv);
    // The first icon the menu bar reads (the style's) makes the image reader load every image
    // plugin to ask it about the format; loaded here on a thread of their own while the window
    // is built, they are ready when the menu bar comes.
    std::future<void> imagePlugins = std::async(std::launch::async, [] {
        QBuffer nothing;
        QImageReader(&nothing, "png").canRead();
    });
    // The design's colours are palette colours; a desktop theme must not override them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (highContrast.get()) {
        kavo::ui::UseContrast(kavo::ui::Contrast::High);
        QApplication::setPalette(kavo::ui::HighContrastPalette());
    }
    kavo::shell::InstallFontSubstitutes();
    fonts.get();

    std::vector<std::string> words;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        words.push_back(arguments[i].toUtf8().toStdString());
    }
    kavo::shell::ProgramOptions options;
    options.commandLineWord = kavo::languages::CommandLineWord(words);
    options.randomSeed = RandomSeed();
    // Settings for scripted runs and tests, read here once and handed on.
    options.resultsFile = qEnvironmentVariable("KAVO_RESULTS_FILE");
    // The interface language the user chose last time; a new choice is kept for the next run.
    kavo::shell::UseUserSettings(options);

    std::unique_ptr<kavo::platform::MessageBoxes> boxes;
    if (kavo::platform::MessagesGoToConsole()) {
        boxes = std::make_unique<kavo::platform::ConsoleMessageBoxes>();
    } else {
        boxes = std::make_unique<kavo::platform::QtMessageBoxes>();
    }
    kavo::platform::NativeDesktop desktop;

    kavo::shell::Program program(*boxes, desktop, std::move(options));
    app.SetOutOfMemoryReaction([&boxes, &program] {
        kavo::shell::ShowOutOfMemoryMessage(*boxes, &program.Window(), program.InterfaceLanguage());
    });
    if (qEnvironmentVariable("KAVO_EXIT_AT_FIRST_PAINT") == QLatin1String("1")) {
        kavo::shell::FirstPaintExit::Install(program.Window());
    }
    imagePlugins.get();
    program.Show();
    return QApplication::exec();
}
