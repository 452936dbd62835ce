#include <QApplication>
#include <QStyleFactory>
#include <memory>

#include "kavo/platform/ConsoleMessageBoxes.h"
#include "kavo/platform/NativeDesktop.h"
#include "kavo/platform/QtMessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The design's colours are palette colours; a desktop theme must not override them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    kavo::shell::InstallFontSubstitutes();

    std::unique_ptr<kavo::platform::MessageBoxes> boxes;
    if (kavo::platform::MessagesGoToConsole()) {
        boxes = std::make_unique<kavo::platform::ConsoleMessageBoxes>();
    } else {
        boxes = std::make_unique<kavo::platform::QtMessageBoxes>();
    }
    kavo::platform::NativeDesktop desktop;

    kavo::shell::FKVO window(*boxes, desktop);
    window.show();
    return QApplication::exec();
}
