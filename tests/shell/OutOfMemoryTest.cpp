// The real main window when a handler runs out of memory: the program's application object
// drops that event, shows the message through the message boxes and goes on.
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <new>

#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
// moc cannot read the catalogue's table of macros.
#ifndef Q_MOC_RUN
#include "kavo/languages/Catalogue.h"
#endif
#include "kavo/shell/FKVO.h"
#include "kavo/shell/KavoApplication.h"
#include "kavo/shell/Program.h"

using kavo::languages::Language;

namespace {

// Makes the next key press fail as an allocation deep in a handler would.
class FailingKeyPress final : public QObject {
  public:
    bool armed = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (armed && event->type() == QEvent::KeyPress) {
            armed = false;
            throw std::bad_alloc();
        }
        return QObject::eventFilter(watched, event);
    }
};

QString Words(kavo::languages::TextId id, Language language) {
    return QString::fromUtf8(kavo::languages::Text(id, language).data());
}

}  // namespace

class OutOfMemoryTest : public QObject {
    Q_OBJECT

  private slots:
    void aMessageInsteadOfAnAbort_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Spanish") << Language::Spanish;
        QTest::newRow("Catalan") << Language::Catalan;
        QTest::newRow("English") << Language::English;
    }

    void aMessageInsteadOfAnAbort() {
        QFETCH(Language, language);
        kavo::testing::TemporaryCurrentFolder folder;
        QVERIFY(folder.Entered());
        kavo::testing::RecordingMessageBoxes boxes;
        kavo::testing::RecordingDesktop desktop;
        kavo::shell::ProgramOptions options;
        options.interfaceLanguage = language;
        kavo::shell::Program program(boxes, desktop, std::move(options));
        // As main.cpp wires it.
        auto& app = static_cast<kavo::shell::KavoApplication&>(*QCoreApplication::instance());
        app.SetOutOfMemoryReaction([&boxes, &program] {
            kavo::shell::ShowOutOfMemoryMessage(boxes, &program.Window(),
                                                program.InterfaceLanguage());
        });
        program.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.Window()));

        FailingKeyPress failing;
        app.installEventFilter(&failing);
        QLineEdit* mass = kavo::testing::IdM(program.Window(), 0);
        mass->setFocus();
        mass->clear();
        failing.armed = true;
        QTest::keyClick(mass, Qt::Key_7);
        app.removeEventFilter(&failing);

        QCOMPARE(boxes.shown.size(), 1);
        const Language shownIn = program.InterfaceLanguage();
        QCOMPARE(shownIn, language);
        QCOMPARE(boxes.shown[0].title, Words(kavo::languages::TextId::OutOfMemoryTitle, shownIn));
        QCOMPARE(boxes.shown[0].text, Words(kavo::languages::TextId::OutOfMemoryText, shownIn));
        // The failed key did nothing; the window goes on taking keys.
        QCOMPARE(mass->text(), QString());
        QTest::keyClicks(mass, QStringLiteral("12"));
        QCOMPARE(mass->text(), QStringLiteral("12"));
        QVERIFY(program.Window().isVisible());
        app.SetOutOfMemoryReaction({});
    }
};

int main(int argc, char** argv) {
    kavo::shell::KavoApplication app(argc, argv);
    OutOfMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OutOfMemoryTest.moc"
