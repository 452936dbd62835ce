// The figure export end to end inside the process: the real main window's figure, the real
// picvert of this tree started through the Linux desktop, real files in temporary folders.
// Only the message boxes are recorded, and the browser is answered through the asker seam
// (except in the test that drives "Dirs & Files" itself).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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
const QString kNotRegularFile =
    QStringLiteral("no es un fichero normal (un dispositivo, FIFO o socket)");
const QString kKeptAs = QStringLiteral("La figura queda en ");

// The owner of files "of another user" in the tests that run as root.
constexpr uid_t kOtherUser = 65534;

// JPEG at quality 90 keeps flat areas within a few levels; edges ring, so only places whose
// whole 16 x 16 coding block (and a margin for chroma upsampling) is one colour are compared.
// Returns the number of distinct flat colours compared, or -1 at the first mismatch.
int CompareFlatPlaces(const QImage& kept, const QImage& decoded) {
    const QImage a = kept.convertToFormat(QImage::Format_RGB32);
    const QImage b = decoded.convertToFormat(QImage::Format_RGB32);
    constexpr int kBlock = 16;
    constexpr int kMargin = 2;
    QSet<QRgb> colours;
    // Blocks that would stick out to the right or below are left out: of 302 x 191 pixels, 18
    // columns and 11 rows of blocks are looked at.
    for (int by = 0; by + kBlock <= a.height(); by += kBlock) {
        for (int bx = 0; bx + kBlock <= a.width(); bx += kBlock) {
            const QRgb colour = a.pixel(bx, by);
            bool flat = true;
            // The block and two pixels around it must all have the corner's colour. At bx = 16 the
            // columns 14 to 33 are read; at bx = 0 the range is clipped to 0 to 17.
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
            // One pixel in the middle stands for the block, as it lies farthest from the colours
            // of the neighbours.
            const QRgb got = b.pixel(bx + kBlock / 2, by + kBlock / 2);
            if (std::abs(qRed(got) - qRed(colour)) > 24 ||
                std::abs(qGreen(got) - qGreen(colour)) > 24 ||
                std::abs(qBlue(got) - qBlue(colour)) > 24) {
                qWarning("at %d,%d: kept #%06x, decoded #%06x", bx + kBlock / 2, by + kBlock / 2,
                         colour & 0xFFFFFFu, got & 0xFFFFFFu);
                return -1;
            }
            // A set, so a large background counts once; the result says how many different colours
            // survived, not how many blocks.
            colours.insert(colour);
        }
    }
    return static_cast<int>(colours.size());
}

// Every name in a folder, hidden ones included.
QStringList EntriesOf(const QString& folder) {
    // System is needed to list FIFOs and device nodes, Hidden for names such as .jpg. Sorting by
    // name lets a test compare the whole list.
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

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    // Opening for writing empties a file that is there. With no bytes the result is an empty file
    // and true, which clicksDuringTheWaitAreDropped uses for its signal.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty one give the same result, so compare with contents
    // that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// stat, or lstat with follow false; a zeroed record when the name is not there.
struct stat StatOf(const QString& path, bool follow = true) {
    struct stat st {};
    // lstat describes a symbolic link itself, stat what it points to; jpegDestinationKinds needs
    // the first to see that the link is still a link.
    if ((follow ? ::stat(Encoded(path).constData(), &st)
                : ::lstat(Encoded(path).constData(), &st)) != 0) {
        st = {};
    }
    return st;
}

bool IsRoot() {
    return ::geteuid() == 0;
}

// The system's words for an error, as the messages put them in brackets.
QString SystemWords(int error) {
    // The export runs in this same process, so strerror gives it and the test the same words
    // whatever the locale.
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder the user may not write: read-only for an ordinary user; for root, whom modes do
// not stop, marked immutable (no name may be added or removed). Undone when it goes.
class LockedFolder {
  public:
    explicit LockedFolder(const QString& path) : path_(Encoded(path)) {
        if (!IsRoot()) {
            // Mode 0555 stops names from being added or removed, while a file inside that is
            // writable can still be written, which is the case to be tested.
            locked_ = ::chmod(path_.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // The flags are read first and written back with one bit more, so the others keep their
        // values. Where the file system has no such flags the call fails and locked_ stays false.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Runs also when a failed check or QSKIP leaves the test early; the temporary folder could not
    // be emptied while the lock holds.
    ~LockedFolder() { Unlock(); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Locked() const { return locked_; }

    void Unlock() {
        if (!locked_) {
            return;
        }
        // Cleared first, so the destructor does nothing after an explicit Unlock().
        locked_ = false;
        // Must take the same branch as the constructor. The folder gets mode 0755, not the mode it
        // had before.
        if (!IsRoot()) {
            ::chmod(path_.constData(), 0755);
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

  private:
    QByteArray path_;
    bool locked_ = false;
};

// An export that opened a FIFO and waits there for a reader would hang the test: after a
// generous wait this becomes the reader (and drains what comes), so such a fault fails.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(const QString& fifo) : fifo_(Encoded(fifo)), thread_([this] { Run(); }) {}
    // A std::thread destroyed while joinable ends the program, so the thread is joined here too
    // when the test returns before it calls Finish().
    ~FifoWatchdog() { Finish(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // True when the wait ran out and the FIFO had to be read to free the export.
    bool Finish() {
        {
            // The lock covers just the flag and is given back before join(): Run() needs the mutex
            // to come out of its wait, and holding it here would block both for good.
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        // False on a second call, so the destructor may follow a Finish() made by the test.
        if (thread_.joinable()) {
            thread_.join();
        }
        // Read without the mutex, as the joined thread can no longer write it.
        return fired_;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        // Gives the value of done_ at the end: true when Finish() was called in time, even before
        // this thread began to wait, and false after ten seconds.
        if (ended_.wait_for(lock, std::chrono::seconds{10}, [this] { return done_; })) {
            return;
        }
        fired_ = true;
        // Opening a FIFO can block, and Finish() must be able to take the mutex meanwhile.
        lock.unlock();
        const int fd = ::open(fifo_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        char buffer[65536];
        // Reading goes on until the writer closes its end, so a writer with more data than the
        // pipe holds is not stuck again.
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
    }

    QByteArray fifo_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool fired_ = false;
    // Members are initialised in the order of declaration, and the thread starts at once, so it
    // must stay after the mutex, the condition and the flags it uses.
    std::thread thread_;
};

// What stands where the export writes before it starts.
enum class Destination {
    DeviceNode,
    Fifo,
    HardLinkedFile,
    OtherUsersPrivateFile,
    LinkToFile,
    FileInLockedFolder,
};

}  // namespace

// Lets a data column carry the enum; the macro specialises a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Destination)

class ImageExportTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<RecordingMessageBoxes> windowBoxes_;
    std::unique_ptr<RecordingDesktop> windowDesktop_;
    // Built from *windowBoxes_ in init() and destroyed first in cleanup(), so the boxes are there
    // as long as the window.
    std::unique_ptr<FKVO> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    kavo::platform::NativeDesktop desktop_;
    // Shared by the rows and emptied in init(); without that, the checks for one message would
    // count those of earlier rows.
    RecordingMessageBoxes boxes_;

    QString InDir(const QString& name) const { return dir_->filePath(name); }

    // An export whose browser answers path at once.
    std::unique_ptr<ImageExport> Export(const QString& path, ExportSettings settings = {}) {
        if (settings.converter.isEmpty()) {
            settings.converter = QStringLiteral(KAVO_PICVERT);
        }
        // The second callable takes the place of the browser: it gives path back without a dialog,
        // and an empty path counts as a cancel.
        return std::make_unique<ImageExport>(
            window_.get(), [this] { return window_->FigureLogicalImage(); },
            [path](QWidget*) { return path; }, desktop_, boxes_, settings);
    }

    // A converter that starts and ends well but writes no file. The script lies in the row's
    // temporary folder, so a test that lists that folder would see it too.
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
        // Windows and dialogs close between and during rows; Qt must not take the last one closing
        // as a wish to quit.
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

    // Qt Test calls this after a failed or skipped row too, so no window or folder is left for the
    // next one.
    void cleanup() {
        window_.reset();
        dir_.reset();
    }

    void jpegKeptWhereChosen_data() {
        // The folder ends in a slash, since the test makes the chosen path by joining folder and
        // typed as they are.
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
        // Here the chosen path ends in the slash, its base name is the folder itself, and adding
        // .jpg gives figs/.jpg.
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

        // The export lives until the end of this statement, so all its results have to be there
        // when SaveFigureImage() returns.
        Export(chosenFolder + typed)->SaveFigureImage();

        const QString jpegPath = InDir(jpeg);
        // One entry also proves that the BMP made on the way is gone.
        QCOMPARE(EntriesOf(chosenFolder), QStringList{QFileInfo(jpegPath).fileName()});
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kSaved);
        QCOMPARE(boxes_.shown[0].text, jpegPath);

        QImage decoded;
        QVERIFY(decoded.load(jpegPath, "JPEG"));
        const QImage kept = window_->FigureLogicalImage();
        QCOMPARE(decoded.size(), QSize(302, 191));
        // CompareFlatPlaces reads both images at the same positions, so their sizes have to agree
        // before it runs.
        QCOMPARE(kept.size(), decoded.size());
        // At least the background, the table and the left plane's fill.
        QCOMPARE_GE(CompareFlatPlaces(kept, decoded), 3);
    }

    void bitmapKeptWhenNoJpegCame_data() {
        QTest::addColumn<bool>("converterStarts");
        QTest::newRow("converter that exits without writing: BMP kept") << true;
        QTest::newRow("converter that cannot be started: BMP kept") << false;
    }
    void bitmapKeptWhenNoJpegCame() {
        QFETCH(bool, converterStarts);
        ExportSettings settings = SilentConverter(std::chrono::milliseconds{300});
        if (!converterStarts) {
            // Nothing has this name in the new folder, so the start itself fails, which must lead
            // to the same message as a converter that writes nothing.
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
        // BMP loses nothing, so the pixels must be equal one by one, unlike the JPEG's, which are
        // compared within a tolerance.
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32),
                 window_->FigureLogicalImage().convertToFormat(QImage::Format_RGB32));
    }

    // A converter still at work when the time is up is stopped: it must not write the JPEG
    // after the message has named the BMP.
    void lateConverterIsStoppedAtTheLimit() {
        ExportSettings settings;
        settings.converter = InDir(QStringLiteral("late-converter"));
        // exec puts picvert in the shell's place with the same arguments, so the process started
        // by the export would write the JPEG itself if it were not stopped.
        WriteScript(settings.converter, "sleep 1\nexec '" KAVO_PICVERT "' \"$@\"\n");
        // The limit ends long before the script wakes at 1000 ms. The wait of 1500 ms further down
        // reaches about 1700 ms after the start and leaves some 700 ms in which a converter still
        // running could write its JPEG.
        settings.timeLimit = std::chrono::milliseconds{200};
        settings.pollInterval = std::chrono::milliseconds{10};
        // A folder of its own keeps the script out of the list checked at the end.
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
        QSignalSpy camera(window_.get(), &FKVO::ExportImageRequested);
        // The converter works until the click has been made.
        const QString go = InDir(QStringLiteral("go"));
        ExportSettings settings;
        settings.converter = InDir(QStringLiteral("busy-converter"));
        // The loop ends when the file go exists, and the timer below makes it right after the
        // click, so the click surely falls into the wait.
        WriteScript(settings.converter,
                    "while [ ! -e '" + Encoded(go) + "' ]; do sleep 0.02; done\nexit 0\n");
        // A long limit, there to end the wait if go never appears; in a normal run the script ends
        // well before it.
        settings.timeLimit = std::chrono::milliseconds{30000};
        bool timerRan = false;
        // SaveFigureImage() does not return before the converter ends, so this fires from the
        // event handling that the export does while it waits.
        QTimer::singleShot(50, window_.get(), [&] {
            timerRan = true;
            QTest::mouseClick(ImFoto(*window_), Qt::LeftButton);
            QVERIFY(WriteBytes(go, {}));
        });
        Export(InDir(QStringLiteral("caso1")), settings)->SaveFigureImage();
        // Without this check a count of zero would also pass when no click had been made.
        QVERIFY(timerRan);
        QCOMPARE(camera.count(), 0);
        // The same click now counts, which shows that the button and the spy work and that the
        // earlier click does not turn up late.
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
        // Neither the missing folder nor a partial BMP may be left; in the second row the folder
        // in the way is still the one entry.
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
        // The old bytes are no JPEG, so a load that works proves that the new image took their
        // place.
        QVERIFY(decoded.load(jpeg, "JPEG"));
        QCOMPARE(decoded.size(), QSize(302, 191));
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].text, jpeg);
    }

    // A folder where the JPEG goes is refused before the converter starts; the BMP stays.
    void folderAsJpegIsRefused() {
        // The folder inside makes caso1.jpg a folder that is not empty, which a plain remove or a
        // rename onto it could not clear away.
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("caso1.jpg/inside")));
        Export(InDir(QStringLiteral("caso1")))->SaveFigureImage();

        const QString bitmap = InDir(QStringLiteral("caso1.bmp"));
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kCannotReplace);
        QCOMPARE(boxes_.shown[0].text, InDir(QStringLiteral("caso1.jpg\nes una carpeta (")) +
                                           SystemWords(EISDIR) + QStringLiteral(")\n") + kKeptAs +
                                           bitmap);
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
        QTest::newRow("Catalan") << Language::Catalan << QStringLiteral("Figura desada:")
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
            e->SetLanguage(language);
            return e;
        };
        exporter(InDir(QStringLiteral("caso1")))->SaveFigureImage();
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("caso2.jpg/inside")));
        exporter(InDir(QStringLiteral("caso2")))->SaveFigureImage();

        QCOMPARE(boxes_.shown.size(), 2);
        QCOMPARE(boxes_.shown[0].title, saved);
        QCOMPARE(boxes_.shown[0].text, InDir(QStringLiteral("caso1.jpg")));
        QCOMPARE(boxes_.shown[1].title, cannotReplace);
        // The reason stands in the middle and is left unchecked here;
        // failureReasonsFollowTheInterfaceLanguage compares whole texts.
        QVERIFY2(boxes_.shown[1].text.endsWith(keptAs + InDir(QStringLiteral("caso2.bmp"))),
                 qPrintable(boxes_.shown[1].text));
    }

    // What already stands at NAME.jpg: picvert writes it by the rules of the safe writer,
    // and the export never removes it; a name that is not a regular file is refused before
    // the converter starts, and the BMP stays.
    void jpegDestinationKinds_data() {
        QTest::addColumn<Destination>("destination");
        QTest::newRow("device node: refused, the node stays") << Destination::DeviceNode;
        QTest::newRow("FIFO: refused at once, the FIFO stays") << Destination::Fifo;
        QTest::newRow("hard-linked JPEG: written in place, still linked")
            << Destination::HardLinkedFile;
        QTest::newRow("0600 JPEG of another user: owner and mode kept")
            << Destination::OtherUsersPrivateFile;
        QTest::newRow("symbolic link to a JPEG: followed, the link stays")
            << Destination::LinkToFile;
        QTest::newRow("writable JPEG in a folder the user cannot write: written in place")
            << Destination::FileInLockedFolder;
    }
    void jpegDestinationKinds() {
        QFETCH(Destination, destination);
        const QByteArray old = "an older picture";
        const QString folder = InDir(QStringLiteral("figs"));
        QVERIFY(QDir().mkpath(folder));
        const QString jpeg = folder + QStringLiteral("/caso1.jpg");
        const QString bitmap = folder + QStringLiteral("/caso1.bmp");
        const QString otherName = folder + QStringLiteral("/other.jpg");
        QString target = jpeg;  // the file that must receive the JPEG
        // Holds a lock in one case and is empty in the others. As a local it is destroyed, and the
        // folder unlocked, before cleanup() removes the folder, even on an early return.
        std::optional<LockedFolder> locked;
        switch (destination) {
            case Destination::DeviceNode:
                if (!IsRoot()) {
                    QSKIP("making a device node needs root");
                }
                QCOMPARE(::mknod(Encoded(jpeg).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
                break;
            case Destination::Fifo:
                // Nobody reads this FIFO, so an export that opened it for plain writing would not
                // come back.
                QCOMPARE(::mkfifo(Encoded(jpeg).constData(), 0666), 0);
                break;
            case Destination::HardLinkedFile:
                QVERIFY(WriteBytes(jpeg, old));
                // Both names now share one inode with a link count of 2, which is what the checks
                // after the export compare.
                QCOMPARE(::link(Encoded(jpeg).constData(), Encoded(otherName).constData()), 0);
                break;
            case Destination::OtherUsersPrivateFile:
                if (!IsRoot()) {
                    QSKIP("giving a file to another user needs root");
                }
                QVERIFY(WriteBytes(jpeg, old));
                // Root can write the file in spite of mode 0600, so what is at stake is whether
                // owner and mode survive the writing.
                QCOMPARE(::chown(Encoded(jpeg).constData(), kOtherUser, kOtherUser), 0);
                QCOMPARE(::chmod(Encoded(jpeg).constData(), 0600), 0);
                break;
            case Destination::LinkToFile:
                QVERIFY(QDir().mkpath(InDir(QStringLiteral("real"))));
                target = InDir(QStringLiteral("real/picture.jpg"));
                QVERIFY(WriteBytes(target, old));
                QCOMPARE(::symlink(Encoded(target).constData(), Encoded(jpeg).constData()), 0);
                break;
            case Destination::FileInLockedFolder:
                QVERIFY(WriteBytes(jpeg, old));
                // The BMP must be there already: in the locked folder no name can be added, while
                // an existing file can be written.
                QVERIFY(WriteBytes(bitmap, "an older bitmap"));
                locked.emplace(folder);
                if (!locked->Locked()) {
                    QSKIP("this file system cannot lock a folder against its user");
                }
                break;
        }
        // Taken without following links, so before and after describe the name itself; the checks
        // below compare inode, mode and device number with it.
        const struct stat before = StatOf(jpeg, false);

        Export(folder + QStringLiteral("/caso1"))->SaveFigureImage();
        if (locked) {
            locked->Unlock();
        }

        QCOMPARE(boxes_.shown.size(), 1);
        const struct stat after = StatOf(jpeg, false);
        if (destination == Destination::DeviceNode || destination == Destination::Fifo) {
            QCOMPARE(boxes_.shown[0].title, kCannotReplace);
            QCOMPARE(boxes_.shown[0].text, jpeg + QLatin1Char('\n') + kNotRegularFile +
                                               QLatin1Char('\n') + kKeptAs + bitmap);
            // The mode holds the file type too; with the same inode and device number it shows
            // that the node was left alone, not replaced by a like one.
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(after.st_ino, before.st_ino);
            QImage kept;
            QVERIFY(kept.load(bitmap, "BMP"));
            return;
        }

        QCOMPARE(boxes_.shown[0].title, kSaved);
        // For the link this is the name the user chose, not the file behind it.
        QCOMPARE(boxes_.shown[0].text, jpeg);
        QImage decoded;
        QVERIFY(decoded.load(target, "JPEG"));
        QCOMPARE(decoded.size(), QSize(302, 191));
        switch (destination) {
            case Destination::HardLinkedFile:
                // The same inode means the file was written in place; a new file moved onto the
                // name would have another inode and cut the tie with other.jpg.
                QCOMPARE(after.st_ino, before.st_ino);
                QCOMPARE(after.st_nlink, nlink_t{2});
                QCOMPARE(StatOf(otherName).st_ino, before.st_ino);
                break;
            case Destination::OtherUsersPrivateFile:
                QCOMPARE(after.st_uid, kOtherUser);
                QCOMPARE(after.st_gid, gid_t{kOtherUser});
                QCOMPARE(after.st_mode & 07777, mode_t{0600});
                break;
            case Destination::LinkToFile:
                // This record comes from lstat; had the JPEG replaced the link, it would describe
                // a regular file.
                QVERIFY(S_ISLNK(after.st_mode));
                QCOMPARE(QFileInfo(jpeg).symLinkTarget(), target);
                break;
            case Destination::FileInLockedFolder:
                QCOMPARE(after.st_ino, before.st_ino);
                break;
            default:
                break;
        }
        // The BMP's name cannot be removed from the locked folder, so in that case its presence
        // says nothing.
        if (destination != Destination::FileInLockedFolder) {
            QVERIFY(!QFileInfo::exists(bitmap));
        }
    }

    // NAME.bmp that is not a regular file is refused at once, before anything is written or
    // started; an export that opened a FIFO would wait for a reader instead.
    void bitmapDestinationKinds_data() {
        QTest::addColumn<Destination>("destination");
        QTest::newRow("device node: refused, the node stays") << Destination::DeviceNode;
        QTest::newRow("FIFO: refused at once, the FIFO stays") << Destination::Fifo;
    }
    void bitmapDestinationKinds() {
        QFETCH(Destination, destination);
        const QString bitmap = InDir(QStringLiteral("caso1.bmp"));
        if (destination == Destination::DeviceNode) {
            if (!IsRoot()) {
                QSKIP("making a device node needs root");
            }
            QCOMPARE(::mknod(Encoded(bitmap).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else {
            QCOMPARE(::mkfifo(Encoded(bitmap).constData(), 0666), 0);
        }
        const struct stat before = StatOf(bitmap, false);
        ExportSettings settings;
        settings.timeLimit = std::chrono::milliseconds{3000};

        // Made before the export, since that call is the one that could hang, and after the FIFO,
        // since the watchdog opens it by name.
        FifoWatchdog watchdog(bitmap);
        Export(InDir(QStringLiteral("caso1")), settings)->SaveFigureImage();
        QVERIFY2(!watchdog.Finish(), "the export waited for a reader of the FIFO");

        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kCannotWrite);
        // No line about where the figure stays, since no file of it has been written.
        QCOMPARE(boxes_.shown[0].text, bitmap + QLatin1Char('\n') + kNotRegularFile);
        const struct stat after = StatOf(bitmap, false);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(EntriesOf(dir_->path()), QStringList{QStringLiteral("caso1.bmp")});
    }

    // The converter sees the old JPEG where it was, and the export judges by how the
    // converter ended and whether the JPEG changed, not by its being there.
    void oldJpegStaysUntilTheConverterWritesIt_data() {
        QTest::addColumn<QByteArray>("converterEnd");
        QTest::addColumn<bool>("converted");
        // The value is the script's last line and so decides its exit code; exec hands the same
        // arguments on to picvert.
        QTest::newRow("picvert converts: the old JPEG is replaced by the new one")
            << QByteArray("exec '" KAVO_PICVERT "' \"$@\"\n") << true;
        QTest::newRow("converter that ends without writing: old JPEG kept, BMP named")
            << QByteArray("exit 0\n") << false;
        QTest::newRow("converter that fails: old JPEG kept, BMP named")
            << QByteArray("exit 1\n") << false;
    }
    void oldJpegStaysUntilTheConverterWritesIt() {
        QFETCH(QByteArray, converterEnd);
        QFETCH(bool, converted);
        const QByteArray old = "an older picture";
        // The JPEG and BMP get a folder of their own; the script and its record lie one level up
        // and stay out of the list.
        const QString folder = InDir(QStringLiteral("figs"));
        QVERIFY(QDir().mkpath(folder));
        const QString jpeg = folder + QStringLiteral("/caso1.jpg");
        const QString bitmap = folder + QStringLiteral("/caso1.bmp");
        QVERIFY(WriteBytes(jpeg, old));
        // The converter writes down what it found at NAME.jpg when it started.
        const QString seen = InDir(QStringLiteral("seen"));
        ExportSettings settings;
        settings.converter = InDir(QStringLiteral("spy-converter"));
        // $1 is the chosen path without extension, so $1.jpg is the old JPEG. If cat fails, the
        // word missing is written instead, and the comparison with old fails.
        WriteScript(settings.converter, "cat \"$1.jpg\" > '" + Encoded(seen) +
                                            "' 2>/dev/null || echo missing > '" + Encoded(seen) +
                                            "'\n" + converterEnd);

        Export(folder + QStringLiteral("/caso1"), settings)->SaveFigureImage();

        QCOMPARE(ReadBytes(seen), old);
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].title, kSaved);
        if (converted) {
            QCOMPARE(boxes_.shown[0].text, jpeg);
            QCOMPARE(EntriesOf(folder), QStringList{QStringLiteral("caso1.jpg")});
            QImage decoded;
            QVERIFY(decoded.load(jpeg, "JPEG"));
            QCOMPARE(decoded.size(), QSize(302, 191));
        } else {
            QCOMPARE(boxes_.shown[0].text, bitmap);
            // The exit code alone does not decide: in the "exit 0" row the converter ends well,
            // yet the old bytes are unchanged and the BMP is named.
            QCOMPARE(ReadBytes(jpeg), old);
            QImage kept;
            QVERIFY(kept.load(bitmap, "BMP"));
        }
    }

    // The reason of a failure is given in the interface language, the system's words after
    // it in brackets.
    void failureReasonsFollowTheInterfaceLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("fifoAsJpeg");  // else the BMP's folder is missing
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("keptAs");
        const QString notFound = QStringLiteral(" (%1)").arg(SystemWords(ENOENT));
        // keptAs stays empty in the rows with a missing folder because no BMP could be written.
        QTest::newRow("Spanish: folder missing")
            << Language::Spanish << false
            << QStringLiteral("el fichero o la carpeta no existe") + notFound << QString();
        QTest::newRow("Catalan: folder missing")
            << Language::Catalan << false
            << QStringLiteral("el fitxer o la carpeta no existeix") + notFound << QString();
        QTest::newRow("English: folder missing")
            << Language::English << false
            << QStringLiteral("the file or folder does not exist") + notFound << QString();
        QTest::newRow("Spanish: FIFO as NAME.jpg")
            << Language::Spanish << true << kNotRegularFile << kKeptAs;
        QTest::newRow("Catalan: FIFO as NAME.jpg")
            << Language::Catalan << true
            << QStringLiteral("no és un fitxer normal (un dispositiu, FIFO o sòcol)")
            << QStringLiteral("La figura queda a ");
        QTest::newRow("English: FIFO as NAME.jpg")
            << Language::English << true
            << QStringLiteral("it is not a regular file (a device, FIFO or socket)")
            << QStringLiteral("The figure stays in ");
    }
    void failureReasonsFollowTheInterfaceLanguage() {
        QFETCH(Language, language);
        QFETCH(bool, fifoAsJpeg);
        QFETCH(QString, reason);
        QFETCH(QString, keptAs);
        // The folder missing is not made in this test, so in that case the BMP fails first and the
        // JPEG's name plays no part.
        const QString base =
            fifoAsJpeg ? InDir(QStringLiteral("caso1")) : InDir(QStringLiteral("missing/caso1"));
        const QString jpeg = base + QStringLiteral(".jpg");
        const QString bitmap = base + QStringLiteral(".bmp");
        if (fifoAsJpeg) {
            QCOMPARE(::mkfifo(Encoded(jpeg).constData(), 0666), 0);
        }
        std::unique_ptr<ImageExport> exporter = Export(base);
        exporter->SetLanguage(language);
        exporter->SaveFigureImage();

        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].text, fifoAsJpeg ? jpeg + QLatin1Char('\n') + reason +
                                                        QLatin1Char('\n') + keptAs + bitmap
                                                  : bitmap + QLatin1Char('\n') + reason);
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
        // The current directory belongs to the whole process, and dir_ is deleted in cleanup(), so
        // it has to be put back.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        // The browser gets recorders of its own, so boxes_ holds the export's messages alone.
        RecordingDesktop browserDesktop;
        RecordingMessageBoxes browserBoxes;
        kavo::browser::FileBrowser browser(browserDesktop, browserBoxes);
        ExportSettings settings;
        settings.converter = QStringLiteral(KAVO_PICVERT);
        ImageExport exporter(
            window_.get(), [this] { return window_->FigureLogicalImage(); },
            [&browser](QWidget* parent) { return AskSavePath(browser, parent); }, desktop_, boxes_,
            settings);

        bool answered = false;
        // SaveFigureImage() blocks while the dialog is open, so the answer must come from a timer
        // that fires inside the dialog's event loop.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, [&] {
            // Null while no modal window is up or when it is of another type; the timer then tries
            // again 20 ms later.
            auto* dialog = qobject_cast<kavo::browser::FCerc*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered) {
                return;
            }
            // Set before the keys are sent, as events may be handled during them and a second tick
            // must not type the name again.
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
        // Put back before the checks on the result, which can return early.
        QVERIFY(QDir::setCurrent(previous));

        // Without this check the Cancel row would pass even if no dialog had come up.
        QVERIFY(answered);
        if (jpeg.isEmpty()) {
            QVERIFY(boxes_.shown.isEmpty());
            QVERIFY(EntriesOf(dir_->path()).isEmpty());
            return;
        }
        QCOMPARE(EntriesOf(dir_->path()), QStringList{jpeg});
        QCOMPARE(boxes_.shown.size(), 1);
        // Compared in canonical form because the temporary folder may be reached through a
        // symbolic link, and two spellings of one file must count as equal.
        QCOMPARE(QFileInfo(boxes_.shown[0].text).canonicalFilePath(),
                 QFileInfo(InDir(jpeg)).canonicalFilePath());
    }

    void baseName_data() {
        // The expected base follows from two cuts: the last slash or backslash ends the folder,
        // then the name is cut at its first dot. In my.figs/caso1.jpg the dot of my.figs comes
        // before the last slash and stays, and caso1.jpg becomes caso1.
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
        // The first dot is the first character of the name, so nothing of the name is left and the
        // base is the folder with its slash.
        QTest::newRow("name that starts with a dot") << "/tmp/figs/.caso1"
                                                     << "/tmp/figs/";
        // The last separator is the backslash, so the dot in FIGS.OLD belongs to the folder;
        // looking for slashes alone would cut there.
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

// This creates a QApplication, which the main window, the dialog and the simulated clicks need.
QTEST_MAIN(ImageExportTest)
#include "ImageExportTest.moc"
