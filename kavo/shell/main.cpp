#include <QApplication>
#include <QStringList>
#include <QStyleFactory>
#include <memory>
#include <string>
#include <vector>

#include "kavo/platform/ConsoleMessageBoxes.h"
#include "kavo/platform/NativeDesktop.h"
#include "kavo/platform/QtMessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/FirstPaintExit.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/shell/Program.h"
#include "kavo/shell/languages/Languages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The design's colours are palette colours; a desktop theme must not override them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    kavo::shell::InstallFontSubstitutes();

    std::vector<std::string> words;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        words.push_back(arguments[i].toUtf8().toStdString());
    }
    kavo::shell::ProgramOptions options;
    options.commandLineWord = kavo::languages::CommandLineWord(words);

    std::unique_ptr<kavo::platform::MessageBoxes> boxes;
    if (kavo::platform::MessagesGoToConsole()) {
        boxes = std::make_unique<kavo::platform::ConsoleMessageBoxes>();
    } else {
        boxes = std::make_unique<kavo::platform::QtMessageBoxes>();
    }
    kavo::platform::NativeDesktop desktop;

    kavo::shell::Program program(*boxes, desktop, std::move(options));
    kavo::shell::FirstPaintExit::InstallIfAsked(program.window());
    program.show();
    return QApplication::exec();
}
