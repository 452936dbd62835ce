#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Kavo: connected bodies on inclined planes (the main window is on its way)");
    label.setWindowTitle("Kavo");
    label.setMargin(24);
    label.show();
    return QApplication::exec();
}
