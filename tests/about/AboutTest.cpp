// The About window, shown through ShowAbout in a temporary current folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TestFolders.h"
#include "kavo/about/Fabout.h"

using kavo::about::AboutPicturePath;
using kavo::about::Fabout;
using kavo::about::ShowAbout;
using kavo::languages::Language;

// Lets Language be stored in the QVariant cells of the test tables, which addColumn and QFETCH
// need.
Q_DECLARE_METATYPE(Language)

namespace {

const QString kDescription = QString::fromUtf8("Dinámica de masas conectadas en planos diferentes");
const QSize kWindowSize(346, 241);
constexpr int kPanelWidth = 161;
// At 15 twips to the pixel, 2520 / 15 = 168.
constexpr int kPanelLeftBesidePicture = 168;  // 2520 twips

enum class Picture { None, PngNamedIco, RealIco, NotAPicture };

}  // namespace

// The macro specialises a Qt template and has to stand at global scope, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(Picture)

class AboutTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void titleAndTextsFollowTheLanguage_data();
    void titleAndTextsFollowTheLanguage();
    void pictureOrCentredPanel_data();
    void pictureOrCentredPanel();
    void anOpenWindowIsReusedAndNotPlacedAgain();
    void okClosesAndTheNextShowBuildsAFreshCentredWindow();
    void layout();

  private:
    // The tests go on to use window_ without assigning the result, so they depend on ShowAbout
    // storing the window in its first argument. AboutPicturePath is asked anew for each call,
    // after init has changed the current folder.
    Fabout* Show(Language language = Language::Spanish) {
        return ShowAbout(window_, nullptr, language, kDescription, AboutPicturePath(), "1.0",
                         "2017");
    }
    QLabel* Label(const char* name) const { return window_->findChild<QLabel*>(name); }
    QWidget* Panel() const { return window_->findChild<QWidget*>("PNom"); }
    // Needs a live window_, whose screen it measures. On a 1920 x 1080 screen the result is (787,
    // 419), as the halves are cut to whole pixels.
    QPoint Centred() const {
        const QRect screen = window_->screen()->geometry();
        return {(screen.width() - kWindowSize.width()) / 2,
                (screen.height() - kWindowSize.height()) / 2};
    }

    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> folder_;
    // Becomes null by itself when the window is destroyed, which lets a test observe the deletion
    // and keeps cleanup from deleting twice.
    QPointer<Fabout> window_;
};

void AboutTest::init() {
    folder_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
    QVERIFY(folder_->Entered());
}

void AboutTest::cleanup() {
    // A null pointer is fine here, for a test that ended before it made a window.
    delete window_.data();
    folder_.reset();
}

void AboutTest::titleAndTextsFollowTheLanguage_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << Language::English << "About Kavo V1.0";
    QTest::newRow("Catalan") << Language::Catalan << "Quant a Kavo V1.0";
    QTest::newRow("Spanish") << Language::Spanish << "Sobre Kavo V1.0";
}

void AboutTest::titleAndTextsFollowTheLanguage() {
    QFETCH(Language, language);
    QFETCH(QString, title);
    Show(language);
    QCOMPARE(window_->windowTitle(), title);
    QVERIFY(window_->isVisible());
    QCOMPARE(Label("Titol")->text(), QString("Kavo"));
    // The version passed as "1.0" is expected with a leading space in the label, but the window
    // title has just the one space before V.
    QCOMPARE(Label("EtVers")->text(), QString(" V1.0"));
    QCOMPARE(Label("Descr")->text(), kDescription);
    QCOMPARE(Label("EtAny")->text(), QString("2017"));
}

void AboutTest::pictureOrCentredPanel_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no Ims folder: panel in the middle") << Picture::None << false;
    QTest::newRow("PNG content named SKVO.ICO") << Picture::PngNamedIco << true;
    QTest::newRow("a real icon file") << Picture::RealIco << true;
    QTest::newRow("a file that is no picture: panel in the middle")
        << Picture::NotAPicture << false;
}

void AboutTest::pictureOrCentredPanel() {
    QFETCH(Picture, picture);
    QFETCH(bool, shown);
    if (picture != Picture::None) {
        // The relative path lands in the temporary folder, because init has made that the current
        // one.
        QVERIFY(QDir().mkdir("Ims"));
    }
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    switch (picture) {
        case Picture::None:
            break;
        case Picture::PngNamedIco:
            // The explicit format makes the content PNG in spite of the .ICO suffix, so this row
            // passes only if the suffix does not decide how the file is read.
            QVERIFY(image.save("Ims/SKVO.ICO", "PNG"));
            break;
        case Picture::RealIco:
            // The icon writer is an optional image plugin, so its absence skips the row instead of
            // failing it.
            if (!QImageWriter::supportedImageFormats().contains("ico")) {
                QSKIP("Qt has no icon writer here");
            }
            QVERIFY(image.save("Ims/SKVO.ICO", "ICO"));
            break;
        // The braces end the life of file before Show runs, so the bytes are flushed and the file
        // is closed by then.
        case Picture::NotAPicture: {
            QFile file("Ims/SKVO.ICO");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("these bytes are not a picture");
            break;
        }
    }

    Show();

    const QPixmap pixmap = Label("Im")->pixmap();
    QCOMPARE(!pixmap.isNull(), shown);
    if (shown) {
        // The pixmap keeps its 32 x 32 source size; stretching it to the label is left to
        // scaledContents.
        QCOMPARE(pixmap.size(), QSize(32, 32));
        QVERIFY(Label("Im")->hasScaledContents());
        QCOMPARE(Panel()->x(), kPanelLeftBesidePicture);
    } else {
        // (346 - 161) / 2 gives 92 in whole pixels.
        QCOMPARE(Panel()->x(), (kWindowSize.width() - kPanelWidth) / 2);
    }
}

void AboutTest::anOpenWindowIsReusedAndNotPlacedAgain() {
    Fabout* first = Show(Language::Spanish);
    // Any spot away from the centre would do: placing the window again would then change its
    // position.
    first->move(10, 20);

    Fabout* second = Show(Language::English);

    QCOMPARE(second, first);
    QCOMPARE(second->pos(), QPoint(10, 20));
    // The same window still has to take the texts of the new language.
    QCOMPARE(second->windowTitle(), QString("About Kavo V1.0"));
}

void AboutTest::okClosesAndTheNextShowBuildsAFreshCentredWindow() {
    Show()->move(10, 20);
    // The spy has to be connected before the click, and the comparison below needs exactly one
    // signal.
    QSignalSpy closed(window_.data(), &Fabout::Closed);

    QTest::mouseClick(window_->findChild<QPushButton*>("BtOk"), Qt::LeftButton);

    QCOMPARE(closed.count(), 1);
    // No event loop runs inside a test function, so a deletion posted with deleteLater would stay
    // pending. Sending those events by hand lets window_ become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());

    Show();
    QVERIFY(!window_.isNull());
    // The earlier move to (10, 20) must not carry over to the new window.
    QCOMPARE(window_->pos(), Centred());
}

void AboutTest::layout() {
    // Laid out as created, before ShowAbout fills it.
    auto* const window = new Fabout;
    // Stored so that Label and Panel can search it and cleanup deletes it.
    window_ = window;
    QCOMPARE(window->objectName(), QString("Fabout"));
    QCOMPARE(window->windowTitle(), QString("About...."));
    QCOMPARE(Label("EtVers")->text(), QString("V 1.0"));
    QCOMPARE(window->size(), kWindowSize);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->palette().color(QPalette::Window), QColor("#FDFDEE"));
    QCOMPARE(window->pos(), Centred());

    QCOMPARE(Label("Titol")->geometry(), QRect(8, 8, 297, 33));
    QCOMPARE(Label("Titol")->palette().color(QPalette::WindowText), QColor("#0000C0"));
    QCOMPARE(Label("EtVers")->geometry(), QRect(304, 16, 31, 13));
    QCOMPARE(Label("EtVers")->palette().color(QPalette::WindowText), QColor("#800000"));
    QCOMPARE(Label("Descr")->geometry(), QRect(7, 52, 329, 41));
    QVERIFY(Label("Descr")->wordWrap());
    QCOMPARE(Label("Im")->geometry(), QRect(9, 98, 121, 113));
    QCOMPARE(Panel()->geometry(), QRect(168, 112, 161, 73));
    QCOMPARE(Label("EtAny")->parentWidget(), Panel());
    QCOMPARE(Label("EtAny")->geometry(), QRect(96, 16, 41, 13));
    QCOMPARE(Label("EtAny")->palette().color(QPalette::WindowText), QColor("#004000"));
    QCOMPARE(window->findChild<QPushButton*>("BtOk")->geometry(), QRect(136, 208, 73, 25));
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
