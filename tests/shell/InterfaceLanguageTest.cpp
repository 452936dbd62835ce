// The interface language: kept in the user's settings, chosen in Info > Idioma, and followed at
// once by every text of the main window and by the program's other windows; back in Spanish
// the window is exactly what a fresh start shows. The settings live in a temporary
// XDG_CONFIG_HOME; the desktop and the message boxes are recording fakes.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#ifndef Q_MOC_RUN  // moc cannot read the catalogue's row files
#include "kavo/languages/Catalogue.h"
#endif
#include "kavo/about/Fabout.h"
#include "kavo/problems/FPrbls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/InterfaceLanguageSetting.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/shell/Program.h"
#include "kavo/tools/FTools.h"

using namespace kavo::testing;

using kavo::languages::Language;
using kavo::languages::TextId;
using kavo::shell::FKVO;

// Lets a QVariant carry a Language, which is how QTest hands a row's values from addColumn to
// QFETCH. The macro has to stand at global scope, outside any namespace, and before the first
// column of this type.
Q_DECLARE_METATYPE(kavo::languages::Language)

namespace {

// ForeignTexts looks for strays in these languages, and several data functions build their rows
// from them. A language left out here would get no such rows, and its texts would not be
// recognised as foreign in the windows of the others.
constexpr Language kLanguages[] = {Language::English, Language::Catalan, Language::Spanish};

// Names a language in the row titles and in the reports of ForeignTexts. Spanish leaves the switch
// for the return below it, so every path gives a value without a default label that would silence
// the compiler's warning about an unhandled language.
const char* Code(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::Catalan:
            return "ca";
        case Language::Spanish:
            break;
    }
    return "es";
}

// The catalogue gives a string_view, which need not end in a zero byte, so the length is passed
// along. Decoding as UTF-8 keeps accented letters such as those of "Español" and "Català" right.
QString Caption(TextId id, Language language) {
    const std::string_view text = kavo::languages::Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every text the window shows: its title, the captions of labels, frames, buttons and check
// boxes, and every menu and entry.
QStringList ShownTexts(const QWidget& window) {
    QStringList texts{window.windowTitle()};
    // findChildren goes down through all levels and does not ask whether a control is visible, so
    // the captions of hidden controls are gathered as well.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            texts << frame->title();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        texts << action->text();
    }
    // Controls without a caption give empty strings. They are dropped so that ForeignTexts cannot
    // match one with a catalogue text that happens to be empty.
    texts.removeAll(QString());
    return texts;
}

// The texts that belong to another language: a catalogue text of another column that this
// language writes differently, and that no text of this language's column equals.
QStringList ForeignTexts(const QWidget& window, Language language) {
    // A word that two languages write alike is not foreign. If Spanish and Catalan share a
    // caption, it is in this set for both, and the check below passes over it before looking at
    // the other columns.
    QSet<QString> own;
    for (std::size_t id = 0; id < kavo::languages::kTextCount; ++id) {
        own.insert(Caption(static_cast<TextId>(id), language));
    }
    QStringList foreign;
    for (const QString& text : ShownTexts(window)) {
        if (own.contains(text)) {
            continue;
        }
        // Only a whole text equal to a catalogue text is reported. Numbers, typed text and titles
        // put together from several parts match nothing here, which is why the tests compare
        // composed titles, such as that of About, separately. One text can give several lines, one
        // for each id and language it matches.
        for (std::size_t id = 0; id < kavo::languages::kTextCount; ++id) {
            for (const Language other : kLanguages) {
                if (other != language && Caption(static_cast<TextId>(id), other) == text) {
                    foreign << QStringLiteral("\"%1\" (%2, %3)")
                                   .arg(text,
                                        QString::fromUtf8(
                                            kavo::languages::TextName(static_cast<TextId>(id))),
                                        QLatin1String(Code(other)));
                }
            }
        }
    }
    return foreign;
}

// Everything of every control that the eye or the layout can tell apart.
QStringList Describe(const QWidget& window) {
    // The lines follow the order of findChildren, so two windows built alike can be compared index
    // by index, and the first line that differs names the control by class and object name.
    QStringList lines{window.windowTitle()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            text = frame->title();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        } else if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
            text = box->text();
        } else if (const auto* area = qobject_cast<const QPlainTextEdit*>(widget)) {
            text = area->toPlainText();
        }
        const QRect g = widget->geometry();
        // The free text goes in with the last arg call, together with the visibility and the font.
        // A call with several strings replaces its places in one pass, so a "%1" inside a
        // control's text is not taken for a place to fill.
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 [%8] \"%9\"")
                     .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(widget->isVisibleTo(&window) ? QStringLiteral("shown")
                                                       : QStringLiteral("hidden"),
                          widget->font().toString(), text);
    }
    // The entries of the language menu are among these actions, so the check mark has to be back
    // on Spanish too for two descriptions to be equal. The two flags are written as 1 or 0.
    for (const QAction* action : window.findChildren<QAction*>()) {
        lines << QStringLiteral("action %1 \"%2\" %3 %4")
                     .arg(action->objectName(), action->text())
                     .arg(action->isChecked())
                     .arg(action->isVisible());
    }
    return lines;
}

// Goes through key events, so the box reacts as it does to a user. The old content is selected and
// deleted first, or the new digits would mix with it. Without enter, no Return is sent: the masses
// are typed that way and left to the click on BtCalc that follows.
void TypeInto(QLineEdit* box, const QString& text, bool enter = true) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    if (enter) {
        QTest::keyClick(box, Qt::Key_Return);
    }
}

// The states the round trip is checked in.
enum class State { FirstShown, SolvedWithMotion, LeftPlaneAlone, RefusedMass };

// Drives a window from its first state to the one asked for, through the same controls a user has.
// It counts on a fresh window: the clicks on OpPla in LeftPlaneAlone, for example, act on the
// choice the window starts with. The language may be any, since controls are found by object name
// and not by caption.
void Reach(FKVO& w, State state) {
    switch (state) {
        case State::FirstShown:
            return;
        case State::SolvedWithMotion:
            // The worked example: 10, 20, 30 kg at 30 and 60 degrees, then 5 s from rest.
            for (int i = 0; i < 3; ++i) {
                TypeInto(IdM(w, i), QString::number(10 * (i + 1)), false);
            }
            TypeInto(LstA(w, 0)->lineEdit(), QStringLiteral("30"));
            TypeInto(LstA(w, 2)->lineEdit(), QStringLiteral("60"));
            QTest::mouseClick(BtCalc(w), Qt::LeftButton);
            // Speed and time come after the calculation and are each ended with Return, so the
            // motion is worked out on a system already solved.
            TypeInto(IdV0(w), QStringLiteral("0"));
            TypeInto(IdT(w), QStringLiteral("5"));
            return;
        case State::LeftPlaneAlone:
            // QTest clicks the centre of a widget unless told otherwise. The point (6, 6), near
            // the top left corner, stays the same however long the caption is in the current
            // language.
            QTest::mouseClick(OpPla(w, 1), Qt::LeftButton, {}, QPoint(6, 6));
            QTest::mouseClick(OpPla(w, 2), Qt::LeftButton, {}, QPoint(6, 6));
            TypeInto(IdM(w, 0), QStringLiteral("12"), false);
            TypeInto(LstA(w, 0)->lineEdit(), QStringLiteral("40"));
            QTest::mouseClick(BtCalc(w), Qt::LeftButton);
            return;
        case State::RefusedMass:
            TypeInto(IdM(w, 0), QStringLiteral("x"), false);
            QTest::mouseClick(BtCalc(w), Qt::LeftButton);
            return;
    }
}

// Finds the menu entry by the number of the enumerator, so the entries' "OpIdm" names and the
// values of Language have to stay in step; renumbering one alone would choose another language.
// trigger() runs the entry's action without opening the menu.
void Choose(FKVO& w, Language language) {
    Control<QAction>(w, Indexed("OpIdm", static_cast<int>(language)))->trigger();
}

}  // namespace

// State is declared in the unnamed namespace above, so its registration has to wait until that
// namespace is closed.
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(std::optional<kavo::languages::Language>)

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

  private:
    // One folder for the whole run, because the environment variable that points to it is set
    // once. What a test leaves in it stays for the next one unless init() removes it.
    QTemporaryDir config_;
    std::unique_ptr<TemporaryCurrentFolder> temp_;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<RecordingDesktop> desktop_;

    // Where the settings are expected, spelled out by hand. choiceIsWrittenToTheUsersSettings
    // compares it with the path the program works out for itself, so the two have to change
    // together.
    QString SettingsFile() const { return config_.filePath(QStringLiteral("Kavo/kavo.conf")); }

    // Gives a shown and active main window, or null if it did not appear in time, so each caller
    // checks the result before using it. The window reports its messages through *boxes_, which
    // init() replaces before the next test; a window must therefore not outlive its test.
    std::unique_ptr<FKVO> Window(Language language) {
        kavo::shell::WindowOptions options;
        options.interfaceLanguage = language;
        auto w = std::make_unique<FKVO>(*boxes_, std::move(options));
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) {
            return nullptr;
        }
        // Keyboard focus belongs to the active window. TypeInto, and the search for the focused
        // box in Picture, rely on it.
        QApplication::setActiveWindow(w.get());
        return w;
    }

    // The window as the eye sees it, without the text cursor of whichever box has the focus.
    static QImage Picture(FKVO& w) {
        // A blinking cursor would make two pictures of the same state differ by the moment they
        // were taken. Taking the focus away can also end an edit in the box, so the round trip
        // test calls Describe first and Picture second for both windows.
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        return w.grab().toImage();
    }

  private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Before the first QSettings: Qt takes the settings folder from here once.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        // A fixed style keeps the look from depending on the desktop the tests run on. The style
        // and the font substitutes are both set before any window is built, so all windows are
        // laid out with the same measures.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        kavo::shell::InstallFontSubstitutes();
        // Tests close windows and go on. By default the closing of the last one asks the
        // application to quit, which could end a later event loop, such as that of a modal dialog.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() {
        // A choice kept by the test before would otherwise be found by this one, and the rows of
        // programFollowsTheChoice that choose nothing require that no file exists. Removing a file
        // that is not there just returns false.
        QFile::remove(SettingsFile());
        temp_ = std::make_unique<TemporaryCurrentFolder>();
        QVERIFY(temp_->Entered());
        // New fakes for each test start with empty records, so a count such as "one message shown"
        // is about this test alone.
        boxes_ = std::make_unique<RecordingMessageBoxes>();
        desktop_ = std::make_unique<RecordingDesktop>();
    }
    // Also needed for the order of things: make_unique in init() builds the new folder object
    // before the assignment destroys the old one. With the reset here, the old one is gone before
    // the next is entered. QTest calls cleanup() after a failed test as well.
    void cleanup() { temp_.reset(); }

    // ---- The kept setting ----

    void keptChoiceIsReadBack_data() {
        QTest::addColumn<QByteArray>("file");  // empty: no settings file
        QTest::addColumn<Language>("expected");
        // The row names become part of a file name in the test below, so they must not contain a
        // slash.
        QTest::newRow("no settings file: Spanish") << QByteArray() << Language::Spanish;
        QTest::newRow("ca: Catalan")
            << QByteArray("[Interface]\nLanguage=ca\n") << Language::Catalan;
        QTest::newRow("en: English")
            << QByteArray("[Interface]\nLanguage=en\n") << Language::English;
        QTest::newRow("EN in capitals: English")
            << QByteArray("[Interface]\nLanguage=EN\n") << Language::English;
        // A code that is not known gives the default and, as the test checks for every row, no
        // error: a strange value must not keep the program from starting.
        QTest::newRow("an unknown word: Spanish")
            << QByteArray("[Interface]\nLanguage=fr\n") << Language::Spanish;
        // The key counts only inside its own section. The same line under [Other] has to be passed
        // over.
        QTest::newRow("other settings only: Spanish")
            << QByteArray("[Other]\nLanguage=ca\n") << Language::Spanish;
        QTest::newRow("written by Qt's own settings, among others: Catalan")
            << QByteArray("[General]\nx=1\n\n[Interface]\nLanguage=ca\nSize=@Size(1 2)\n")
            << Language::Catalan;
        QTest::newRow("blanks, quotes and CR LF: English")
            << QByteArray("[ Interface ]\r\n Language = \"en\" \r\n") << Language::English;
    }
    void keptChoiceIsReadBack() {
        QFETCH(QByteArray, file);
        QFETCH(Language, expected);
        // A file of its own for each row: Qt keeps what it read of a settings file.
        const QString path =
            config_.filePath(QStringLiteral("read-%1.conf").arg(QTest::currentDataTag()));
        // The row without bytes writes nothing, so the path handed to the reader does not exist.
        // That is the case of a first start.
        if (!file.isEmpty()) {
            QVERIFY(WriteFileBytes(path, file));
        }
        const auto kept = kavo::shell::ReadInterfaceLanguage(path.toStdString());
        QCOMPARE(kept.language, expected);
        // An error of 0 is expected for the missing file and the unknown word as well: both are
        // ordinary cases with a default, not failures to read.
        QCOMPARE(kept.error, 0);
    }

    void choiceIsWrittenToTheUsersSettings_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Catalan") << Language::Catalan << QByteArray("Language=ca");
        QTest::newRow("English") << Language::English << QByteArray("Language=en");
        QTest::newRow("Spanish") << Language::Spanish << QByteArray("Language=es");
    }
    void choiceIsWrittenToTheUsersSettings() {
        QFETCH(Language, language);
        QFETCH(QByteArray, line);
        // Comes before the write on purpose: a failed QCOMPARE leaves the test, so nothing is
        // written if the path is not the one in the temporary folder.
        QCOMPARE(QString::fromStdString(kavo::shell::UserSettingsFile().string()), SettingsFile());
        QCOMPARE(kavo::shell::WriteInterfaceLanguage(language), 0);
        const QByteArray bytes = ReadFileBytes(SettingsFile());
        // init() has removed the file, so the section written now has to be its first line. The
        // line end is part of the search, so "Language=ca" followed by anything more would not
        // pass.
        QVERIFY2(bytes.startsWith("[Interface]\n") && bytes.contains(line + "\n"),
                 bytes.constData());
        QCOMPARE(kavo::shell::ReadInterfaceLanguage().language, language);
    }

    // ---- The main window ----

    // Started in a language or switched to it from Spanish, the window shows no text of
    // another language, the menu names the choice, and the engine's texts follow.
    void everyTextFollowsTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("switched");
        for (const Language language : kLanguages) {
            for (const bool switched : {false, true}) {
                // Every language is started in, and all but Spanish are also switched to, since
                // the switch begins in Spanish. Three languages times two ways, less this one,
                // make five rows.
                if (language == Language::Spanish && switched) {
                    continue;
                }
                QTest::addRow("%s, %s", Code(language),
                              switched ? "switched from es" : "as started")
                    << language << switched;
            }
        }
    }
    void everyTextFollowsTheLanguage() {
        QFETCH(Language, language);
        QFETCH(bool, switched);
        auto w = Window(switched ? Language::Spanish : language);
        QVERIFY(w);
        if (switched) {
            Choose(*w, language);
        }
        QCOMPARE(w->InterfaceLanguage(), language);
        QCOMPARE(w->windowTitle(), Caption(TextId::MainWindowCaption, language));
        auto* menu = Control<QMenu>(*w, QStringLiteral("OpIdioma"));
        QCOMPARE(menu->title(), Caption(TextId::InterfaceLanguageMenu, language));
        // The language menu has to be the last entry of the Info menu, whichever language the
        // window started in.
        QCOMPARE(Control<QMenu>(*w, QStringLiteral("opInf"))->actions().last(), menu->menuAction());
        QStringList names;
        for (const QAction* entry : menu->actions()) {
            names << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
        }
        // Each language is named in itself, so these three names are the same in every interface
        // language. With the star put on the chosen one, the comparison also proves that it alone
        // is checked: for Catalan the list is "Español", "Català *", "English".
        QStringList expected{QStringLiteral("Español"), QStringLiteral("Català"),
                             QStringLiteral("English")};
        expected[language == Language::Spanish   ? 0
                 : language == Language::Catalan ? 1
                                                 : 2] += QStringLiteral(" *");
        QCOMPARE(names, expected);

        const QStringList foreignFirst = ForeignTexts(*w, language);
        QVERIFY2(foreignFirst.isEmpty(), qPrintable(foreignFirst.join(QLatin1Char('\n'))));

        // An angle out of range, then the worked example solved: the message and the
        // results box are the engine's texts in the language.
        TypeInto(LstA(*w, 0)->lineEdit(), QStringLiteral("100"));
        // One message and no more: the angle of 100 must be refused once, not again when the box
        // loses the focus. The expected words are asked of the engine itself, with the same angle
        // and language.
        QCOMPARE(boxes_->shown.size(), 1);
        const auto message = kavo::engine::CheckAngle(100, language);
        QVERIFY(message);
        QCOMPARE(boxes_->shown[0].title, QString::fromStdString(message->title));
        QCOMPARE(boxes_->shown[0].text, QString::fromStdString(message->text));
        // Types 30 over the refused 100, so the example starts from valid angles. The foreign
        // texts are looked for again afterwards, because the solved state fills controls that were
        // empty or different before.
        Reach(*w, State::SolvedWithMotion);
        kavo::engine::Problem solved = w->Problem();
        QString results = QString::fromStdString(kavo::engine::WriteEquations(solved, language));
        // The engine ends its lines with CR LF, while a QPlainTextEdit gives its text back with LF
        // alone. Without this the two would differ at every line end.
        results.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(IdRsl(*w)->toPlainText(), results);
        const QStringList foreignSolved = ForeignTexts(*w, language);
        QVERIFY2(foreignSolved.isEmpty(), qPrintable(foreignSolved.join(QLatin1Char('\n'))));
    }

    // Results shown when the language changes are written again in it, unless the user has
    // edited them: then they are the user's text and stay.
    void shownResultsFollowTheLanguageUnlessEdited() {
        auto w = Window(Language::Spanish);
        QVERIFY(w);
        Reach(*w, State::SolvedWithMotion);
        // A copy taken before the language changes. The English text expected below is written
        // from it, so the test also shows that the switch rewrites the words and leaves the solved
        // problem as it was.
        kavo::engine::Problem solved = w->Problem();
        Choose(*w, Language::English);
        QString english =
            QString::fromStdString(kavo::engine::WriteEquations(solved, Language::English));
        // Compared without changing the line ends: these two calls give the results as the engine
        // writes them, unlike toPlainText() on the box.
        QCOMPARE(w->CalculatedResults(), english);
        QCOMPARE(w->ResultsText(), english);

        IdRsl(*w)->moveCursor(QTextCursor::End);
        // Typed with keys, so the window sees an edit by the user. The next change of language
        // must then leave the whole box alone, the calculated part included.
        QTest::keyClicks(IdRsl(*w), QStringLiteral(" (checked)"));
        const QString edited = IdRsl(*w)->toPlainText();
        Choose(*w, Language::Catalan);
        QCOMPARE(IdRsl(*w)->toPlainText(), edited);
    }

    // Back in Spanish, whatever the way there, the window is the one a fresh Spanish start
    // shows in the same state: same texts, places, fonts and pixels.
    void backInSpanishTheWindowIsAsFreshlyStarted_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QList<Language>>("path");  // the first is the start language
        const QList<std::pair<const char*, State>> states{
            {"as first shown", State::FirstShown},
            {"worked example solved, motion at 5 s", State::SolvedWithMotion},
            {"left plane alone at 40 degrees", State::LeftPlaneAlone},
            {"a refused mass", State::RefusedMass}};
        // Four states times three ways back to Spanish give twelve rows. The two ways that start
        // in another language show that nothing of the start language is kept in the layout.
        for (const auto& [name, state] : states) {
            QTest::addRow("es, en, ca, es; %s", name)
                << state
                << QList<Language>{Language::Spanish, Language::English, Language::Catalan,
                                   Language::Spanish};
            QTest::addRow("started in en, es; %s", name)
                << state << QList<Language>{Language::English, Language::Spanish};
            QTest::addRow("started in ca, es; %s", name)
                << state << QList<Language>{Language::Catalan, Language::Spanish};
        }
    }
    void backInSpanishTheWindowIsAsFreshlyStarted() {
        QFETCH(State, state);
        QFETCH(QList<Language>, path);
        QStringList fresh;
        QImage freshPicture;
        {
            // The reference window lives only in this block. It is destroyed before the second is
            // built, so they never compete for the focus or the active place.
            auto w = Window(Language::Spanish);
            QVERIFY(w);
            Reach(*w, state);
            fresh = Describe(*w);
            freshPicture = Picture(*w);
        }
        auto w = Window(path.first());
        QVERIFY(w);
        // The state is reached in the second language of the path, the rest follow after.
        for (qsizetype k = 1; k < path.size(); ++k) {
            // For the path es, en, ca, es the window starts in Spanish, gets its state in English
            // at k = 1, and is then taken through Catalan back to Spanish with that state on show.
            Choose(*w, path[k]);
            if (k == 1) {
                Reach(*w, state);
            }
        }
        const QStringList after = Describe(*w);
        // Going line by line makes a failure name the one control that differs. The shorter length
        // bounds the loop so that neither list is read past its end; the sizes are compared after
        // it, and the pixels last, since a picture says least about the cause.
        for (qsizetype k = 0; k < std::min(fresh.size(), after.size()); ++k) {
            QCOMPARE(after[k], fresh[k]);
        }
        QCOMPARE(after.size(), fresh.size());
        QCOMPARE(Picture(*w), freshPicture);
    }

    // ---- The program ----

    // Choosing in the menu keeps the choice for the next start, and the problem list, About
    // and the problem saved follow the interface; a Spanish interface leaves the first two to
    // the language setting of the tools editor.
    void programFollowsTheChoice_data() {
        QTest::addColumn<std::optional<Language>>("chosen");  // nullopt: never chosen
        QTest::addColumn<QString>("languageFile");            // Lng.txt, read by the tools editor
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<Language>("saved");
        using L = std::optional<Language>;
        QTest::newRow("never chosen, no language file") << L() << QString() << "Abrir..."
                                                        << "Sobre Kavo V1.0" << Language::Spanish;
        QTest::newRow("never chosen, tools editor in Catalan")
            << L() << "cat"
            << "Obrir..."
            << "Quant a Kavo V1.0" << Language::Spanish;
        // Shows the split: with Spanish chosen, the titles of the list and About follow the tools
        // editor's English, while the saved problem stays in Spanish. In the last row English is
        // chosen, and the editor's Catalan no longer counts.
        QTest::newRow("Spanish chosen, tools editor in English")
            << L(Language::Spanish) << "engl"
            << "Open file"
            << "About Kavo V1.0" << Language::Spanish;
        QTest::newRow("Catalan chosen") << L(Language::Catalan) << QString() << "Obrir..."
                                        << "Quant a Kavo V1.0" << Language::Catalan;
        QTest::newRow("English chosen, tools editor in Catalan")
            << L(Language::English) << "cat"
            << "Open file"
            << "About Kavo V1.0" << Language::English;
    }
    void programFollowsTheChoice() {
        QFETCH(std::optional<Language>, chosen);
        QFETCH(QString, languageFile);
        QFETCH(QString, openTitle);
        QFETCH(QString, aboutTitle);
        QFETCH(Language, saved);
        if (!languageFile.isEmpty()) {
            QVERIFY(WriteFileBytes(temp_->FilePath(QStringLiteral("Lng.txt")),
                                   languageFile.toLatin1() + "\r\n"));
        }
        kavo::shell::ProgramOptions options;
        // Connects the options with the user's settings file, so that a choice in the menu is
        // kept. The tests further down set the language in the options instead and do not call
        // this.
        kavo::shell::UseUserSettings(options);
        kavo::shell::Program program(*boxes_, *desktop_, std::move(options));
        program.Show();
        FKVO& w = program.Window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!languageFile.isEmpty()) {
            // The language file is read by the tools editor, so the editor has to be opened once
            // for Lng.txt to take effect. It is closed again before the language is chosen.
            OpEdTools(w)->trigger();
            QVERIFY(program.ToolsEditor());
            program.ToolsEditor()->close();
        }
        if (chosen) {
            Choose(w, *chosen);
            QVERIFY(QFile::exists(SettingsFile()));
            QCOMPARE(kavo::shell::ReadInterfaceLanguage().language, *chosen);
        } else {
            // Starting and using the program must not write the file by itself; only a choice in
            // the menu does.
            QVERIFY(!QFile::exists(SettingsFile()));
        }

        OpObr(w)->trigger();
        QVERIFY(program.ProblemList());
        QCOMPARE(program.ProblemList()->windowTitle(), openTitle);
        program.ProblemList()->close();
        OpAbout(w)->trigger();
        QVERIFY(program.AboutWindow());
        QCOMPARE(program.AboutWindow()->windowTitle(), aboutTitle);
        program.AboutWindow()->close();

        Reach(w, State::SolvedWithMotion);
        OpGrd(w)->trigger();
        kavo::engine::ProblemRecord expected;
        // The expected record is composed from the very problem and window texts the program has
        // just saved, in the language the row names. The comparison is therefore about the
        // language and not about the numbers.
        kavo::engine::ComposeProblemText(w.Problem(), w.Session().ProblemWindowTexts(), expected,
                                         saved);
        QCOMPARE(QString::fromStdString(program.ProblemRecord().statement),
                 QString::fromStdString(expected.statement));
        QCOMPARE(QString::fromStdString(program.ProblemRecord().results),
                 QString::fromStdString(expected.results));
    }

    // The problem list, About and the tools editor follow a change at once when they are
    // open, and start in the language when opened after it; "Dirs & Files" shows it too.
    void otherWindowsFollowTheLanguage_data() {
        QTest::addColumn<Language>("from");
        QTest::addColumn<Language>("to");
        QTest::addColumn<bool>("openBefore");
        // Four changes, each with the windows open before it and opened after it, give eight rows.
        // Both directions are there because going back to Spanish has a rule of its own for the
        // problem list and About.
        for (const auto& [from, to] : {std::pair{Language::Spanish, Language::Catalan},
                                       std::pair{Language::Spanish, Language::English},
                                       std::pair{Language::English, Language::Spanish},
                                       std::pair{Language::Catalan, Language::Spanish}}) {
            for (const bool openBefore : {true, false}) {
                QTest::addRow("%s to %s, %s", Code(from), Code(to),
                              openBefore ? "open at the change" : "opened after it")
                    << from << to << openBefore;
            }
        }
    }
    void otherWindowsFollowTheLanguage() {
        QFETCH(Language, from);
        QFETCH(Language, to);
        QFETCH(bool, openBefore);
        kavo::shell::ProgramOptions options;
        options.interfaceLanguage = from;
        kavo::shell::Program program(*boxes_, *desktop_, std::move(options));
        program.Show();
        FKVO& w = program.Window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The three windows are opened together and none blocks, since each trigger returns before
        // the next. The same lambda serves both orders, so the rows differ only in when it runs.
        auto open = [&] {
            OpObr(w)->trigger();
            OpAbout(w)->trigger();
            OpEdTools(w)->trigger();
        };
        if (openBefore) {
            open();
        }
        Choose(w, to);
        if (!openBefore) {
            open();
        }
        QVERIFY(program.ProblemList() && program.AboutWindow() && program.ToolsEditor());
        const std::pair<QWidget*, QString> windows[] = {
            {program.ProblemList(), Caption(TextId::ProblemListOpenTitle, to)},
            {program.AboutWindow(), Caption(TextId::AboutPrefix, to) + QStringLiteral("Kavo V1.0")},
            {program.ToolsEditor(), Caption(TextId::ToolsEditorTitle, to)}};
        for (const auto& [window, title] : windows) {
            QCOMPARE(window->windowTitle(), title);
            const QStringList foreign = ForeignTexts(*window, to);
            QVERIFY2(foreign.isEmpty(), qPrintable(window->windowTitle() + QLatin1Char(' ') +
                                                   foreign.join(QLatin1Char('\n'))));
        }
        QCOMPARE(Control<QLabel>(*program.AboutWindow(), QStringLiteral("Descr"))->text(),
                 Caption(TextId::ProgramDescription, to));

        // The figure's export asks in "Dirs & Files", which is modal: it is read and left.
        QString browserTitle;
        QStringList browserForeign;
        // Set before the click because the click does not return while the modal window is open.
        // The timer fires inside that window's own event loop, notes the title and strays, and
        // closes it; without the close the test would hang. If no modal window appears, the title
        // stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            QWidget* browser = QApplication::activeModalWidget();
            if (browser != nullptr) {
                browserTitle = browser->windowTitle();
                browserForeign = ForeignTexts(*browser, to);
                browser->close();
            }
        });
        QTest::mouseClick(ImFoto(w), Qt::LeftButton);
        QCOMPARE(browserTitle, Caption(TextId::BrowserTitle, to));
        QVERIFY2(browserForeign.isEmpty(), qPrintable(browserForeign.join(QLatin1Char('\n'))));
    }

    // Qt's own words follow the interface language too: the file dialog's labels and buttons
    // and a text box's context menu, in a dialog opened before the change as in one opened
    // after it.
    void qtsOwnWordsFollowTheLanguage_data() {
        QTest::addColumn<Language>("from");
        QTest::addColumn<Language>("to");
        QTest::addColumn<QStringList>("dialogWords");
        QTest::addColumn<QString>("selectAll");
        // The order matters: the two labels first, then the buttons as the button box lists them.
        // The test gathers the words in the same order and compares whole lists.
        const QStringList spanish{QStringLiteral("Ver en:"), QStringLiteral("Nombre de fichero:"),
                                  QStringLiteral("Guardar"), QStringLiteral("Cancelar")};
        const QStringList catalan{QStringLiteral("Cerca a:"), QStringLiteral("Nom de fitxer:"),
                                  QStringLiteral("Desa"), QString::fromUtf8("Cancel·la")};
        const QStringList english{QStringLiteral("Look in:"), QStringLiteral("File name:"),
                                  QStringLiteral("Save"), QStringLiteral("Cancel")};
        QTest::newRow("es as started") << Language::Spanish << Language::Spanish << spanish
                                       << QStringLiteral("Seleccionar todo");
        QTest::newRow("ca as started") << Language::Catalan << Language::Catalan << catalan
                                       << QStringLiteral("Selecciona-ho tot");
        QTest::newRow("es to ca") << Language::Spanish << Language::Catalan << catalan
                                  << QStringLiteral("Selecciona-ho tot");
        QTest::newRow("en to es") << Language::English << Language::Spanish << spanish
                                  << QStringLiteral("Seleccionar todo");
        QTest::newRow("ca to en") << Language::Catalan << Language::English << english
                                  << QStringLiteral("Select All");
    }
    void qtsOwnWordsFollowTheLanguage() {
        QFETCH(Language, from);
        QFETCH(Language, to);
        QFETCH(QStringList, dialogWords);
        QFETCH(QString, selectAll);
        kavo::shell::ProgramOptions options;
        options.interfaceLanguage = from;
        kavo::shell::Program program(*boxes_, *desktop_, std::move(options));
        FKVO& w = program.Window();
        const auto makeDialog = [&w] {
            auto* dialog = new QFileDialog(&w);
            // A native dialog belongs to the desktop and has none of the labels and buttons looked
            // up below. The save mode is what puts "Save" on the accepting button.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            return dialog;
        };
        std::unique_ptr<QFileDialog> before(makeDialog());
        // In the rows "as started" nothing is changed, so both dialogs are simply built in the
        // start language.
        if (from != to) {
            Choose(w, to);
            // Qt posts the change to every window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        }
        std::unique_ptr<QFileDialog> after(makeDialog());
        for (QFileDialog* dialog : {before.get(), after.get()}) {
            QStringList words;
            // These are the object names Qt gives inside its own file dialog, not names of this
            // program; a Qt that renamed them would break the lookup here.
            for (const char* label : {"lookInLabel", "fileNameLabel"}) {
                words << Control<QLabel>(*dialog, QLatin1String(label))->text();
            }
            for (const QAbstractButton* button :
                 Control<QDialogButtonBox>(*dialog, QStringLiteral("buttonBox"))->buttons()) {
                words << button->text();
            }
            // Qt drops a button's "&" when it retranslates it; the words are what counts.
            words.replaceInStrings(QStringLiteral("&"), QString());
            QCOMPARE(words, dialogWords);
        }
        // The caller owns the menu that Qt builds here, hence the unique_ptr. It is made after the
        // change, so its words are those of the new language.
        std::unique_ptr<QMenu> menu(IdM(w, 0)->createStandardContextMenu());
        QStringList entries;
        for (const QAction* entry : menu->actions()) {
            // Qt may append the shortcut after a tab: "Select All", a tab and "Ctrl+A" become
            // "Select All".
            entries << entry->text().section(QLatin1Char('\t'), 0, 0);
        }
        QVERIFY2(entries.contains(selectAll), qPrintable(entries.join(QStringLiteral(", "))));
    }

    // The tools menu's and the tool starts' messages are in the interface language: a table
    // longer than the menu at start-up, then a tool whose work directory is missing.
    void toolMessagesFollowTheLanguage_data() {
        QTest::addColumn<Language>("language");
        for (const Language language : kLanguages) {
            QTest::addRow("%s", Code(language)) << language;
        }
    }
    void toolMessagesFollowTheLanguage() {
        QFETCH(Language, language);
        // A tool takes four lines: its name, the program, the work directory and one more, empty
        // here. "Lost" comes first and names a folder that is never created. The file has to be in
        // place before the program is built, since the table is read then.
        QByteArray tools =
            "Lost\r\nprogram\r\n" + temp_->FilePath("no folder").toUtf8() + "\r\n\r\n";
        // Tools 2 to 13 join "Lost" to make thirteen, more than the menu holds. Their work
        // directory is left empty.
        for (int k = 2; k <= 13; ++k) {
            tools += "Tool " + QByteArray::number(k) + "\r\nprogram\r\n\r\n\r\n";
        }
        QVERIFY(WriteFileBytes(temp_->FilePath(QStringLiteral("Tools.rel")), tools + "\r\n"));
        kavo::shell::ProgramOptions options;
        options.interfaceLanguage = language;
        kavo::shell::Program program(*boxes_, *desktop_, std::move(options));
        // The message about the full menu comes while the program is being built, so the language
        // in the options has to be in force by then. Nothing has been shown or chosen yet.
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown[0].text, Caption(TextId::ToolsMenuFull, language));
        QCOMPARE(boxes_->shown[0].title, Caption(TextId::ProgramName, language));

        // Number 1 is "Lost", the first tool of the table. Its message is the second one recorded,
        // after that of the full menu.
        ITool(program.Window(), 1)->trigger();
        QCOMPARE(boxes_->shown.size(), 2);
        // Only the words up to the first line end are fixed here; what follows is left open, and
        // the whole message is printed if the check fails.
        QVERIFY2(boxes_->shown[1].text.startsWith(Caption(TextId::ToolWorkDirMissing, language) +
                                                  QLatin1Char('\n')),
                 qPrintable(boxes_->shown[1].text));
    }
};

// Builds the QApplication and then runs the slots, so the application already exists when
// initTestCase() sets the environment. The class is declared in a source file, so the output of
// moc has to be included after it.
QTEST_MAIN(InterfaceLanguageTest)
#include "InterfaceLanguageTest.moc"
