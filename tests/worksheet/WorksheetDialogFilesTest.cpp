// The worksheet dialog's file fields: a device, a FIFO or a second name of another output is
// refused at once with the reason, and nothing is written; any name the command line takes,
// one that begins with "--" too, is taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kavo/worksheet/dialog/WorksheetDialog.h"

using kavo::languages::Language;
using kavo::worksheet::WorksheetDialog;

namespace {

// Finds a child of the dialog, at any depth, by object name and widget type; both must match. A
// miss ends the whole program through qFatal, so callers use the result without testing it for
// null.
template <typename W>
W* Field(WorksheetDialog& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no field %s", name);
    }
    return widget;
}

// Hidden and System bring in dot files, FIFOs, devices and links whose target does not exist,
// which a plain listing would leave out. The entries come sorted by name, so two lists can be
// compared directly.
QStringList NamesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Should the dialog block opening a FIFO, this opens the FIFO's other end after a generous
// wait and reads it dry, so the test goes on and fails instead of hanging.
class FifoWatchdog {
  public:
    // The path is turned into bytes before the thread starts, so the thread needs nothing from the
    // caller's string.
    explicit FifoWatchdog(const QString& fifo) : path_(QFile::encodeName(fifo)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // True when the destructor released the watchdog within the minute; the FIFO is then
            // left untouched. The predicate also covers a release that comes before the wait
            // begins, when the notification alone would be lost.
            if (done_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; })) {
                return;
            }
            // Set before the open that may wake a blocked dialog, so the test finds it true once
            // the click returns.
            fired = true;
            // With O_NONBLOCK, opening for reading succeeds even when nobody is writing. A
            // blocking open could wait for a writer that never comes, and the join in the
            // destructor would wait with it.
            const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, 0);
                char buffer[4096];
                // The bytes are thrown away; they are read only so that a full pipe does not hold
                // up the writer. End of file, once no writer is left, ends the loop.
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
                ::close(fd);
            }
        });
    }
    // Order matters: raise the flag, notify, then join. Without the notification, join could last
    // the rest of the minute.
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            // Changed under the mutex so that it cannot slip in between the thread's look at the
            // flag and its going to sleep.
            released_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    // The thread holds a pointer to this object, so a copy could not stand in for it.
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Written by the thread and read by the test without the mutex, hence atomic.
    std::atomic<bool> fired = false;

  private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace

// Qt Test runs each private slot as a test; refusesAtOnce runs once for each row that
// refusesAtOnce_data adds.
class WorksheetDialogFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void refusesAtOnce_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular =
            QStringLiteral("no es un fichero normal (un dispositivo, FIFO o socket)");
        for (const char* field : {"sheetFile", "keyFile", "moodleFile", "csvFile"}) {
            QTest::addRow("fifo_as_%s", field)
                << QByteArray(field) << QStringLiteral("fifo") << notRegular;
        }
        QTest::newRow("null_device_as_sheetFile")
            << QByteArray("sheetFile") << QStringLiteral("null") << notRegular;
        // The link points to s.pdf, the name that the sheet field gets, so the two fields differ
        // as text but lead to one file.
        QTest::newRow("key_through_a_link_to_the_sheet")
            << QByteArray("keyFile") << QStringLiteral("link")
            << QStringLiteral("el mismo fichero se nombra dos veces");
    }

    void refusesAtOnce() {
        QFETCH(QByteArray, field);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString dest = folder.filePath(QStringLiteral("dest"));
        const QByteArray destBytes = QFile::encodeName(dest);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(destBytes.constData(), 0644), 0);
        } else if (kind == QLatin1String("null")) {
            // Skips this row only; the others need no privileges.
            if (::geteuid() != 0) {
                QSKIP("needs root to make a device node");
            }
            // Major 1, minor 3 is the null device on Linux, made here under another name.
            QCOMPARE(::mknod(destBytes.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else {
            // The target is relative to the link's own folder and does not exist yet, so the clash
            // has to be found before either file is written.
            QVERIFY(QFile::link(QStringLiteral("s.pdf"), dest));
        }
        // Taken once dest is in place, so the later comparison covers dest as well as anything
        // new.
        const QStringList before = NamesIn(folder.path());
        FifoWatchdog watchdog(dest);

        WorksheetDialog dialog(Language::Spanish, 7);
        Field<QLineEdit>(dialog, "sheetFile")->setText(folder.filePath(QStringLiteral("s.pdf")));
        // Set after the sheet's name on purpose: in the rows where field is sheetFile itself, dest
        // replaces s.pdf.
        Field<QLineEdit>(dialog, field.constData())->setText(dest);
        // The sheet in English; the window speaks Spanish, and so do its messages.
        auto* sheetLanguage = Field<QComboBox>(dialog, "language");
        sheetLanguage->setCurrentIndex(sheetLanguage->findData(QStringLiteral("en")));
        QSignalSpy written(&dialog, &WorksheetDialog::Written);
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QVERIFY2(!watchdog.fired, "the window waited for a reader of the FIFO");
        // Checked without running the event loop: the refusal must be complete when the click
        // returns.
        QVERIFY(!dialog.Working());
        QCOMPARE(Field<QLabel>(dialog, "status")->text(),
                 QStringLiteral("no se puede guardar ") + dest + QStringLiteral(": ") + reason);
        QCOMPARE(written.count(), 0);
        QCOMPARE(NamesIn(folder.path()), before);
        struct stat st {};
        // lstat looks at dest itself; stat would follow the link to s.pdf, which is not there.
        QCOMPARE(::lstat(destBytes.constData(), &st), 0);
        if (kind == QLatin1String("fifo")) {
            QVERIFY(S_ISFIFO(st.st_mode));
        } else if (kind == QLatin1String("null")) {
            QVERIFY(S_ISCHR(st.st_mode));
            QCOMPARE(st.st_rdev, makedev(1, 3));
        }
    }

    // The command line takes these as --worksheet=--hoja.pdf; the dialog takes them as typed.
    void takesNamesThatBeginWithTwoDashes() {
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // The names below must begin with "--", so they cannot carry a folder; they are relative
        // and resolved against the current directory.
        QVERIFY(QDir::setCurrent(folder.path()));
        WorksheetDialog dialog(Language::Spanish, 7);
        Field<QLineEdit>(dialog, "sheetFile")->setText(QStringLiteral("--hoja.pdf"));
        Field<QLineEdit>(dialog, "keyFile")->setText(QStringLiteral("--key"));
        Field<QLineEdit>(dialog, "csvFile")->setText(QStringLiteral("--tabla=1.csv"));
        QSignalSpy written(&dialog, &WorksheetDialog::Written);
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Working(), 120000);
        // Put back before the checks below, which leave the function when they fail.
        QDir::setCurrent(before);
        const QString status = Field<QLabel>(dialog, "status")->text();
        QVERIFY2(status.startsWith(QStringLiteral("Hecho: ")), qPrintable(status));
        QCOMPARE(written.count(), 1);
        // The whole list is compared: "--tabla=1.csv" must keep its equals sign, and no other file
        // may remain.
        QCOMPARE(NamesIn(folder.path()),
                 (QStringList{QStringLiteral("--hoja.pdf"), QStringLiteral("--key"),
                              QStringLiteral("--tabla=1.csv")}));
    }
};

QTEST_MAIN(WorksheetDialogFilesTest)
#include "WorksheetDialogFilesTest.moc"
