// The references for the whole-program start-up: a Qt Widgets program with one main window
// of kavo's size, empty or (with the argument "text") showing one line of text, which brings
// up the font system as any program with text must. Ended at its first paint by the same
// hook as kavo.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

#include "kavo/shell/FirstPaintExit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(730, 671);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        window.setCentralWidget(new QLabel(QStringLiteral("Kavo")));
    }
    if (qEnvironmentVariable("KAVO_EXIT_AT_FIRST_PAINT") == QLatin1String("1")) {
        kavo::shell::FirstPaintExit::Install(window);
    }
    window.show();
    return QApplication::exec();
}
