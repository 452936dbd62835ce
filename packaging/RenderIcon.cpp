// Build-time tool: renders the scalable program icon into the PNG sizes desktops look for.
// Usage: kavo_render_icon <icon.svg> <size> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        QTextStream(stderr) << "usage: kavo_render_icon <icon.svg> <size> <out.png>\n";
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        QTextStream(stderr) << "cannot render " << argv[1] << ": " << reader.errorString() << "\n";
        return 1;
    }
    return 0;
}
