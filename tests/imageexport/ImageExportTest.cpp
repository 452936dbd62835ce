// The figure export end to end inside the process: the real main window's figure, the real
// picvert of this tree started through the Linux desktop, real files in temporary folders.
// Only the message boxes are recorded, and the browser is answered through the asker seam
// (except in the test that drives "Dirs & Files" itself).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "kavo/browser/FCerc.h"
#include "kavo/imageexport/ImageExport.h"
#include "kavo/platform/NativeDesktop.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"

using namespace kavo::testing;

using namespace kavo::imageexport;
using kavo::shell::FKVO;
using kavo::testing::RecordingDesktop;
using kavo::testing::RecordingMessageBoxes;

namespace {

using kavo::languages::Language;

// The titles in Spanish, the interface language a new user gets, whatever the menus' language.
const QString kSaved = QStringLiteral("Gráfico guardado:");
const QString kCannotWrite = QStringLiteral("No se puede guardar la imagen");
const QString kCannotReplace = QStringLiteral("No se puede reemplazar la imagen");

// JPEG at quality 90 keeps flat areas within a few levels; edges ring, so only places whose
// whole 16 x 16 coding block (and a margin for chroma upsampling) is one colour are compared.
// Returns the number of distinct flat colours compared, or -1 at the first mismatch.
int CompareFlatPlaces(const QImage& kept, const QImage& decoded) {
    const QImage a = kept.convertToFormat(QImage::Format_RGB32);
    const QImage b = decoded.convertToFormat(QImage::Format_RGB32);
    constexpr int kBlock = 16;
    constexpr int kMargin = 2;
    QSet<QRgb> colours;
    for (int by = 0; by + kBlock <= a.height(); by += kBlock) {
        for (int bx = 0; bx + kBlock <= a.width(); bx += kBlock) {
            const QRgb colour = a.pixel(bx, by);
            bool flat = true;
            for (int y = std::max(0, by - kMargin);
                 flat && y < std::min(a.height(), by + kBlock + kMargin); ++y) {
                for (int x = std::max(0, bx - kMargin);
                     flat && x < std::min(a.width(), bx + kBlock + kMargin); ++x) {
                    flat = a.pixel(x, y) == colour;
                }
            }
            if (!flat) {
                continue;
            }
            const QRgb got = b.pixel(bx + kBlock / 2, by + kBlock / 2);
            if (std::abs(qRed(got) - qRed(colour)) > 24 ||
                std::abs(qGreen(got) - qGreen(colour)) > 24 ||
                std::abs(qBlue(got) - qBlue(colour)) > 24) {
                qWarning("at %d,%d: kept #%06x, decoded #%06x", bx + kBlock / 2, by + kBlock / 2,
                         colour & 0xFFFFFFu, got & 0xFFFFFFu);
                return -1;
            }
            colours.insert(colour);
        }
    }
    return static_cast<int>(colours.size());
}

// Every name in a folder, hidden ones included.
QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void WriteScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

}  // namespace

class ImageExportTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<RecordingMessageBoxes> windowBoxes_;
    std::unique_ptr<RecordingDesktop> windowDesktop_;
    std::unique_ptr<FKVO> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    kavo::platform::NativeDesktop desktop_;
    RecordingMessageBoxes boxes_;

    QString InDir(const QString& name) const { return dir_->filePath(name); }

    // An export whose browser answers path at once.
    std::unique_ptr<ImageExport> Export(const QString& path, ExportSettings settings = {}) {
        if (settings.converter.isEmpty()) {
            settings.converter = QStringLiteral(KAVO_PICVERT);
        }
        return std::make_unique<ImageExport>(
            window_.get(), [this] { return window_->figureLogicalImage(); },
            [path](QWidget*) { return path; }, desktop_, boxes_, settings);
    }

    ExportSettings SilentConverter(std::chrono::milliseconds limit) {
        ExportSettings settings;
        settings.converter = InDir(QStringLiteral("silent-converter"));
        WriteScript(settings.converter, "exit 0\n");
        settings.timeLimit = limit;
        settings.pollInterval = std::chrono::milliseconds{10};
        return settings;
    }

  private slots:
    void initTestCase() {
        kavo::shell::InstallFontSubstitutes();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() {
        windowBoxes_ = std::make_unique<RecordingMessageBoxes>();
        windowDesktop_ = std::make_unique<RecordingDesktop>();
        window_ = std::make_unique<FKVO>(*windowBoxes_);
        window_->show();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        boxes_.shown.clear();
    }

    void cleanup() {
        window_.reset();
        dir_.reset();
    }

    void jpegKeptWhereChosen_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("jpeg");
        QTest::newRow("folder figs, name caso1: figs/caso1.jpg") << "figs/"
                                                                 << "caso1"
                                                                 << "figs/caso1.jpg";
        QTest::newRow("typed extension dropped: caso1.gif gives caso1.jpg") << "figs/"
                                                                            << "caso1.gif"
                                                                            << "figs/caso1.jpg";
        QTest::newRow("cut at the first dot of the name: caso1.old.bmp gives caso1.jpg")
            << "figs/"
            << "caso1.old.bmp"
            << "figs/caso1.jpg";
        QTest::newRow("folder with a blank stays one argument") << "mis figuras/"
                                                                << "caso 1"
                                                                << "mis figuras/caso 1.jpg";
        QTest::newRow("folder with a dot keeps the image inside it") << "my.figs/"
                                                                     << "caso1"
                                                                     << "my.figs/caso1.jpg";
        QTest::newRow("hidden folder keeps the image inside it") << ".figs/"
                                                                 << "caso1"
                                                                 << ".figs/caso1.jpg";
        QTest::newRow("empty name: the folder's .jpg") << "figs/"
                                                       << ""
                                                       << "figs/.jpg";
    }
    void jpegKeptWhereChosen() {
        QFETCH(QString, folder);
        QFETCH(QString, typed);
        QFETCH(QString, jpeg);
        QVERIFY(QDir(dir_->path()).mkpath(folder));
        const QString chosenFolder = InDir(folder);

        Export(chosenFolder + typed)->SaveFigureImage();

        const QString jpegPath = InDir(jpeg);
        QCOMPARE(EntriesOf(chosenFolder), QStringList{QFileInfo(jpegPath).fileName()});
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kSaved);
        QCOMPARE(boxes_.shown[0].text, jpegPath);

        QImage decoded;
        QVERIFY(decoded.load(jpegPath, "JPEG"));
        const QImage kept = window_->figureLogicalImage();
        QCOMPARE(decoded.size(), QSize(302, 191));
        QCOMPARE(kept.size(), decoded.size());
        // At least the background, the table and the left plane's fill.
        QCOMPARE_GE(CompareFlatPlaces(kept, decoded), 3);
    }

    void bitmapKeptWhenNoJpegCame_data() {
        QTest::addColumn<bool>("converterStarts");
        QTest::newRow("converter that exits without writing: BMP kept after the time limit")
            << true;
        QTest::newRow("converter that cannot be started: BMP kept") << false;
    }
    void bitmapKeptWhenNoJpegCame() {
        QFETCH(bool, converterStarts);
        ExportSettings settings = SilentConverter(std::chrono::milliseconds{300});
        if (!converterStarts) {
            settings.converter = InDir(QStringLiteral("no-such-converter"));
        }
        Export(InDir(QStringLiteral("caso1")), settings)->SaveFigureImage();

        const QString bitmap = InDir(QStringLiteral("caso1.bmp"));
        QVERIFY(!QFileInfo::exists(InDir(QStringLiteral("caso1.jpg"))));
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kSaved);
        QCOMPARE(boxes_.shown[0].text, bitmap);
        QImage kept;
        QVERIFY(kept.load(bitmap, "BMP"));
        QCOMPARE(kept.size(), QSize(302, 191));
        QCOMPARE(kept.depth(), 32);  // read as RGB32 from the 24-bit file
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32),
                 window_->figureLogicalImage().convertToFormat(QImage::Format_RGB32));
    }

    // A converter still at work when the time is up is stopped: it must not write the JPEG
    // after the message has named the BMP.
    void lateConverterIsStoppedAtTheLimit() {
        ExportSettings settings;
        settings.converter = InDir(QStringLiteral("late-converter"));
        WriteScript(settings.converter, "sleep 1\nexec '" KAVO_PICVERT "' \"$@\"\n");
        settings.timeLimit = std::chrono::milliseconds{200};
        settings.pollInterval = std::chrono::milliseconds{10};
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("figs")));
        const QString folder = InDir(QStringLiteral("figs"));
        Export(folder + QStringLiteral("/caso1"), settings)->SaveFigureImage();

        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].text, folder + QStringLiteral("/caso1.bmp"));
        // Past the time the converter would have woken up and written.
        QTest::qWait(1500);
        QCOMPARE(EntriesOf(folder), QStringList{QStringLiteral("caso1.bmp")});
    }

    // The window paints and its timers run while the converter works, but a click taken then
    // is dropped, not queued: it would start a second export once the wait ends.
    void clicksDuringTheWaitAreDropped() {
        QSignalSpy camera(window_.get(), &FKVO::exportImageRequested);
        bool timerRan = false;
        QTimer::singleShot(50, window_.get(), [&] {
            timerRan = true;
            QTest::mouseClick(ImFoto(*window_), Qt::LeftButton);
        });
        Export(InDir(QStringLiteral("caso1")), SilentConverter(std::chrono::milliseconds{400}))
            ->SaveFigureImage();
        QVERIFY(timerRan);
        QCOMPARE(camera.count(), 0);
        QTest::mouseClick(ImFoto(*window_), Qt::LeftButton);
        QCOMPARE(camera.count(), 1);
    }

    void bitmapThatCannotBeWritten_data() {
        QTest::addColumn<QString>("typedPath");
        QTest::addColumn<QString>("blocking");  // a folder made where the BMP should go
        QTest::newRow("folder that does not exist") << "missing/caso1"
                                                    << "";
        QTest::newRow("a folder stands where the BMP goes") << "caso1"
                                                            << "caso1.bmp";
    }
    void bitmapThatCannotBeWritten() {
        QFETCH(QString, typedPath);
        QFETCH(QString, blocking);
        if (!blocking.isEmpty()) {
            QVERIFY(QDir(dir_->path()).mkdir(blocking));
        }
        Export(InDir(typedPath))->SaveFigureImage();

        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kCannotWrite);
        QVERIFY2(boxes_.shown[0].text.startsWith(BaseName(InDir(typedPath)) + ".bmp\n"),
                 qPrintable(boxes_.shown[0].text));
        QCOMPARE(EntriesOf(dir_->path()),
                 blocking.isEmpty() ? QStringList{} : QStringList{blocking});
    }

    // Found at once, an old JPEG would end the wait and the BMP would go before picvert read it.
    void oldJpegReplaced() {
        const QString jpeg = InDir(QStringLiteral("caso1.jpg"));
        QFile old(jpeg);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older picture");
        old.close();

        Export(InDir(QStringLiteral("caso1")))->SaveFigureImage();

        QCOMPARE(EntriesOf(dir_->path()), QStringList{QStringLiteral("caso1.jpg")});
        QImage decoded;
        QVERIFY(decoded.load(jpeg, "JPEG"));
        QCOMPARE(decoded.size(), QSize(302, 191));
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].text, jpeg);
    }

    void oldJpegThatCannotBeRemoved() {
        // A folder with something in it cannot be removed as a file, even by root.
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("caso1.jpg/inside")));
        Export(InDir(QStringLiteral("caso1")))->SaveFigureImage();

        const QString bitmap = InDir(QStringLiteral("caso1.bmp"));
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kCannotReplace);
        QVERIFY(boxes_.shown[0].text.startsWith(InDir(QStringLiteral("caso1.jpg\n"))));
        QVERIFY(boxes_.shown[0].text.endsWith(bitmap));
        QVERIFY(QFileInfo(bitmap).isFile());
        QVERIFY(QFileInfo::exists(InDir(QStringLiteral("caso1.jpg/inside"))));
    }

    void titlesFollowTheInterfaceLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("cannotReplace");
        QTest::addColumn<QString>("keptAs");
        QTest::newRow("Spanish") << Language::Spanish << kSaved << kCannotReplace
                                 << QStringLiteral("La figura queda en ");
        QTest::newRow("Catalan") << Language::Catalan << QStringLiteral("Gràfic guardat:")
                                 << QStringLiteral("No es pot substituir la imatge")
                                 << QStringLiteral("La figura queda a ");
        QTest::newRow("English") << Language::English << QStringLiteral("Figure saved:")
                                 << QStringLiteral("Cannot replace the image")
                                 << QStringLiteral("The figure stays in ");
    }
    void titlesFollowTheInterfaceLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, saved);
        QFETCH(QString, cannotReplace);
        QFETCH(QString, keptAs);
        const auto exporter = [&](const QString& path) {
            std::unique_ptr<ImageExport> e = Export(path);
            e->setLanguage(language);
            return e;
        };
        exporter(InDir(QStringLiteral("caso1")))->SaveFigureImage();
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("caso2.jpg/inside")));
        exporter(InDir(QStringLiteral("caso2")))->SaveFigureImage();

        QCOMPARE(boxes_.shown.size(), 2);
        QCOMPARE(boxes_.shown[0].title, saved);
        QCOMPARE(boxes_.shown[0].text, InDir(QStringLiteral("caso1.jpg")));
        QCOMPARE(boxes_.shown[1].title, cannotReplace);
        QVERIFY2(boxes_.shown[1].text.endsWith(keptAs + InDir(QStringLiteral("caso2.bmp"))),
                 qPrintable(boxes_.shown[1].text));
    }

    void cancelWritesAndShowsNothing() {
        Export(QString())->SaveFigureImage();
        QVERIFY(boxes_.shown.isEmpty());
        QVERIFY(EntriesOf(dir_->path()).isEmpty());
    }

    // "Dirs & Files" itself, started at the current directory, answered like a user would.
    void throughTheFileBrowser_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("jpeg");  // empty: nothing may be written
        QTest::newRow("name typed, Enter in the name box") << "caso1"
                                                           << ""
                                                           << "caso1.jpg";
        QTest::newRow("name typed, OK clicked") << "caso 2.png"
                                                << "BtOk"
                                                << "caso 2.jpg";
        QTest::newRow("OK with an empty name: .jpg in the folder") << ""
                                                                   << "BtOk"
                                                                   << ".jpg";
        QTest::newRow("Cancel") << "caso1"
                                << "BtCancel"
                                << "";
    }
    void throughTheFileBrowser() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, jpeg);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        RecordingDesktop browserDesktop;
        RecordingMessageBoxes browserBoxes;
        kavo::browser::FileBrowser browser(browserDesktop, browserBoxes);
        ExportSettings settings;
        settings.converter = QStringLiteral(KAVO_PICVERT);
        ImageExport exporter(
            window_.get(), [this] { return window_->figureLogicalImage(); },
            [&browser](QWidget* parent) { return AskSavePath(browser, parent); }, desktop_, boxes_,
            settings);

        bool answered = false;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<kavo::browser::FCerc*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered) {
                return;
            }
            answered = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("IdFtx"));
            QVERIFY(name != nullptr);
            QTest::keyClicks(name, typed);
            if (button.isEmpty()) {
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            }
        });
        answer.start();
        exporter.SaveFigureImage();
        answer.stop();
        QVERIFY(QDir::setCurrent(previous));

        QVERIFY(answered);
        if (jpeg.isEmpty()) {
            QVERIFY(boxes_.shown.isEmpty());
            QVERIFY(EntriesOf(dir_->path()).isEmpty());
            return;
        }
        QCOMPARE(EntriesOf(dir_->path()), QStringList{jpeg});
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(QFileInfo(boxes_.shown[0].text).canonicalFilePath(),
                 QFileInfo(InDir(jpeg)).canonicalFilePath());
    }

    void baseName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("C:\\FIGS\\caso1 has no extension") << "C:\\FIGS\\caso1"
                                                          << "C:\\FIGS\\caso1";
        QTest::newRow("C:\\FIGS\\caso1.gif: typed extension dropped") << "C:\\FIGS\\caso1.gif"
                                                                      << "C:\\FIGS\\caso1";
        QTest::newRow("C:\\A.B\\caso1: the folder's dot stays") << "C:\\A.B\\caso1"
                                                                << "C:\\A.B\\caso1";
        QTest::newRow("C:\\FIGS\\ with an empty name") << "C:\\FIGS\\"
                                                       << "C:\\FIGS\\";
        QTest::newRow("cut at the first dot of the name") << "/home/ana/figs/caso1.old.bmp"
                                                          << "/home/ana/figs/caso1";
        QTest::newRow("folder with a dot, name with one") << "/home/ana/my.figs/caso1.jpg"
                                                          << "/home/ana/my.figs/caso1";
        QTest::newRow("hidden folder") << "/home/ana/.figs/caso1"
                                       << "/home/ana/.figs/caso1";
        QTest::newRow("name that starts with a dot") << "/tmp/figs/.caso1"
                                                     << "/tmp/figs/";
        QTest::newRow("backslash after a slash ends the folder too") << "/mnt/c/FIGS.OLD\\caso1.bmp"
                                                                     << "/mnt/c/FIGS.OLD\\caso1";
        QTest::newRow("bare name") << "caso1.tar.gz"
                                   << "caso1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void baseName() {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(BaseName(path), base);
    }
};

QTEST_MAIN(ImageExportTest)
#include "ImageExportTest.moc"
