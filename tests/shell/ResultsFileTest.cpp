// The results file of a scripted run (KAVO_RESULTS_FILE): every "Calc" writes it whole
// through the safe writer; a file that cannot be written is said once a run, in the
// interface language, and a FIFO in its place is refused at once instead of holding up the
// window.
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "kavo/files/FileErrors.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Language.h"
#include "kavo/shell/FKVO.h"

using kavo::languages::Language;
using kavo::shell::FKVO;
using namespace kavo::testing;

// Drives a real FKVO window with simulated keys and clicks, then compares the bytes on disk and
// the recorded message boxes with what is expected. Each test sets the results path in
// WindowOptions before it builds the window, and Calc then plays one full calculation. One test
// covers a path that can be written; the other runs once per data row over paths that cannot.
class ResultsFileTest : public QObject {
    Q_OBJECT

  private:
    // Clears each box before typing, so a second call enters 10, 20 and 30 again; without the
    // delete the first box would read 1010.
    static void Calc(FKVO& w) {
        const char* masses[] = {"10", "20", "30"};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* box = IdM(w, i);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(masses[i]));
        }
        QTest::mouseClick(BtCalc(w), Qt::LeftButton);
    }

  private slots:
    void aRegularFileHoldsTheResultsWhole() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("results.txt"));
        {
            // The inner braces destroy this QFile, which flushes and closes it before the window
            // writes to the same path.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4096, 'x'));  // longer than the results: none of it may stay
        }
        RecordingMessageBoxes boxes;
        kavo::shell::WindowOptions options;
        options.resultsFile = path;
        FKVO w(boxes, options);
        w.show();
        Calc(w);
        // An empty text would equal an empty file, so this check keeps the comparison below from
        // passing when nothing was calculated.
        QVERIFY(!w.CalculatedResults().isEmpty());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), w.CalculatedResults().toUtf8());
        QCOMPARE(boxes.shown.size(), 0);
    }

    void aFailureIsSaidOnceInTheInterfaceLanguage_data() {
        QTest::addColumn<Language>("language");
        // The kind selects the obstacle built in the test, while the error number goes to
        // FailureReason to work out the reason expected in the message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        QTest::newRow("en: the folder is missing")
            << Language::English << "missing folder" << ENOENT << "The results could not be";
        QTest::newRow("ca: a FIFO is refused at once")
            << Language::Catalan << "fifo" << kavo::files::kErrorNotRegularFile
            << "No s'han pogut desar els resultats";
        QTest::newRow("es: a folder in its place")
            << Language::Spanish << "folder" << EISDIR << "No se han podido guardar los resultados";
    }
    void aFailureIsSaidOnceInTheInterfaceLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, kind);
        QFETCH(int, error);
        QFETCH(QString, words);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("results.txt"));
        if (kind == QLatin1String("missing folder")) {
            path = folder.filePath(QStringLiteral("gone/results.txt"));
        } else if (kind == QLatin1String("fifo")) {
            // Nothing opens the other end of this FIFO, so a plain blocking open for writing would
            // wait here for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("results.txt")));
        }
        RecordingMessageBoxes boxes;
        kavo::shell::WindowOptions options;
        options.resultsFile = path;
        options.interfaceLanguage = language;
        FKVO w(boxes, options);
        w.show();
        Calc(w);
        QCOMPARE(boxes.shown.size(), 1);
        const QString text = boxes.shown.front().text;
        QVERIFY2(text.startsWith(words), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY2(
            text.contains(QString::fromStdString(kavo::languages::FailureReason(error, language))),
            qPrintable(text));
        QCOMPARE(boxes.shown.front().title, QStringLiteral("Kavo"));
        // The same path fails a second time in the same window; the count staying at 1 shows that
        // the repeat is silent.
        Calc(w);
        QCOMPARE(boxes.shown.size(), 1);
    }
};

QTEST_MAIN(ResultsFileTest)
#include "ResultsFileTest.moc"
