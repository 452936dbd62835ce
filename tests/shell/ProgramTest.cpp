// The whole program as a user meets it: the main window with its problem list, About and
// tools editor windows, driven by keys and clicks in a temporary current folder. Only the
// desktop and the message boxes are recording fakes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/about/Fabout.h"
#include "kavo/languages/LanguageSetting.h"
#include "kavo/problems/FPrbls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/shell/Program.h"
#include "kavo/tools/FTools.h"

using namespace kavo::testing;

using kavo::shell::FKVO;
using kavo::shell::Program;

namespace {

using kavo::testing::ReadFileBytes;
using kavo::testing::WriteFileBytes;

// Saved texts, Windows-1252 as the file holds them.
const QByteArray kManyBodies(
    "Las siguientes masas est\xe1n conectadas por cuerdas de masas despreciables en planos "
    "consecutivos:\r\n");
// Closes the statement when two or three bodies are connected. The single body has its own
// wording, which asks for no tension.
const QByteArray kAskTensions(
    "Calcular la aceleraci\xf3n y tensi\xf3n(es) (el rozamiento es despreciable).\r\n");
// The rule between the single equations and the system's equation inside one problem. Two problems
// in one file are parted by a longer one of 75 hyphens.
const QByteArray kHyphens(43, '-');

// The statement's line for one body; only planes that are on get one. MassLine("3", "30", "60",
// true) gives "m3 = 30 kg, ángulo del plano = 60° (sentido horario)" and a line end.
QByteArray MassLine(const char* body, const char* massKg, const char* angleDeg,
                    bool clockwise = false) {
    // Starting from a QByteArray makes each + append text; two plain character pointers could not
    // be added.
    return QByteArray("m") + body + " = " + massKg + " kg, \xe1ngulo del plano = " + angleDeg +
           "\xb0" + (clockwise ? " (sentido horario)" : "") + "\r\n";
}

// The sentence added to the statement when the motion is asked for. The second argument is the end
// of the sentence and brings its own full stop, such as "estaba en reposo."
QByteArray MotionQuestion(const char* timeS, const char* initially) {
    return QByteArray(
               "Calcular tambi\xe9n la velocidad y el desplazamiento del sistema al cabo de ") +
           timeS + " s, si inicialmente " + initially + "\r\n";
}

// One problem in a file that held nothing: the statement, an empty line, "R: " and the results.
QByteArray SavedProblem(const QByteArray& statement, const QByteArray& results) {
    // Results taken from the full box begin with a line end themselves, so there "R: " stands
    // alone on its line. The one-line results follow it directly.
    return statement + "\r\n" + "\r\n" + "R: " + results + "\r\n";
}

// Finds a control by its object name in windows that have no accessor functions here. The caller
// may use the result unchecked, because a wrong name ends the test program at once with that name
// in the message.
template <typename T>
T* Control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

}  // namespace

// init prepares just the folder and the fakes. Each test first writes the files it wants found,
// then calls Start, because the program takes its tools and language from the current folder.
// After that the helpers work the windows, and the outcome is read from the saved bytes, the
// recorded messages and the recorded desktop calls. Windows opened later are reached through
// ProblemList(), ToolsEditor() and AboutWindow(), which are null while no such window exists.
class ProgramTest : public QObject {
    Q_OBJECT

  private:
    // The order matters: the program is built on references to the two fakes and works in the
    // folder, so it is declared last and destroyed first.
    std::unique_ptr<kavo::testing::TemporaryCurrentFolder> temp_;
    std::unique_ptr<kavo::testing::RecordingMessageBoxes> boxes_;
    std::unique_ptr<kavo::testing::RecordingDesktop> desktop_;
    std::unique_ptr<Program> program_;

    // Usable only after Start; before that there is no program to ask.
    FKVO& W() { return program_->Window(); }

    // Builds and shows the program as if started with these arguments. A failing check in a helper
    // like this one marks the test as failed but returns only from the helper, so the test
    // function itself carries on.
    void Start(const std::vector<std::string>& arguments = {},
               kavo::imageexport::SavePathAsker askSavePath = {}) {
        kavo::shell::ProgramOptions options;
        options.commandLineWord = kavo::languages::CommandLineWord(arguments);
        options.askSavePath = std::move(askSavePath);
        program_ = std::make_unique<Program>(*boxes_, *desktop_, std::move(options));
        program_->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&W()));
        Activate(&W());
    }
    // Waits for the activation, because focus and typed keys belong to the active window.
    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // Replaces the text of a box. Masses are entered without Enter; angles, time and Vo need it to
    // take effect.
    void TypeInto(QLineEdit* box, const QString& text, bool enter) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        if (enter) {
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    void TypeAngle(int plane, const QString& text) {
        TypeInto(LstA(W(), plane)->lineEdit(), text, true);
    }
    // Toggles the plane. The point lies on the tick mark, as the centre of a wide check box may
    // not react.
    void ClickPlane(int plane) {
        QTest::mouseClick(OpPla(W(), plane), Qt::LeftButton, {}, QPoint(6, 6));
    }
    // A menu of the menu bar opened with the pointer, then one of its entries clicked.
    void ClickMenuEntry(QMenu* menu, QAction* entry) {
        QMenuBar* bar = W().menuBar();
        // The menu is found by the place of its title in the bar, so the test goes the way a
        // user's pointer goes. Clicking the entry at its drawn place also means that a disabled
        // entry would not react, whereas the test could not tell with a direct call.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    // The planes are clicked after the typing, so a plane that ends up off still holds the mass
    // typed for it. The list names clicks, not states: it switches planes off only when they were
    // on before.
    void Solve(const QStringList& masses, const QString& left, const QString& right,
               const QList<int>& switchedOff) {
        for (int i = 0; i < 3; ++i) {
            TypeInto(IdM(W(), i), masses[i], false);
        }
        TypeAngle(0, left);
        TypeAngle(2, right);
        for (const int plane : switchedOff) {
            ClickPlane(plane);
        }
        QTest::mouseClick(BtCalc(W()), Qt::LeftButton);
    }
    // Returns the list made ready for keys, or null if none is open; the caller has to check.
    kavo::problems::FPrbls* OpenedProblemList() {
        kavo::problems::FPrbls* list = program_->ProblemList();
        if (list != nullptr) {
            Activate(list);
        }
        return list;
    }
    // Saves the solved problem under a name without folder or ending, by the menu or by the
    // diskette button. Enter in the name box saves and closes the list, and the wait at the end
    // lets the next step start without it.
    void SaveAs(const QString& name, bool viaMenu) {
        if (viaMenu) {
            ClickMenuEntry(OpFtx(W()), OpGrd(W()));
        } else {
            QTest::mouseClick(BtGrd(W()), Qt::LeftButton);
        }
        kavo::problems::FPrbls* list = OpenedProblemList();
        QVERIFY(list != nullptr);
        auto* name_box = Control<QLineEdit>(list, "IdF");
        QTest::keyClicks(name_box, name);
        QTest::keyClick(name_box, Qt::Key_Return);
        QTRY_VERIFY(program_->ProblemList() == nullptr);
    }
    // Opens the editor without the pointer and returns null if it did not come up.
    kavo::tools::FTools* OpenToolsEditor() {
        OpEdTools(W())->trigger();
        kavo::tools::FTools* editor = program_->ToolsEditor();
        if (editor != nullptr) {
            Activate(editor);
        }
        return editor;
    }

  private slots:
    // Cleanup destroys all the program's windows after each test, which must not end the
    // application.
    void initTestCase() {
        kavo::shell::InstallFontSubstitutes();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // The program is not built here, so that a test can still put files into the folder.
    void init() {
        temp_ = std::make_unique<kavo::testing::TemporaryCurrentFolder>();
        QVERIFY(temp_->Entered());
        boxes_ = std::make_unique<kavo::testing::RecordingMessageBoxes>();
        desktop_ = std::make_unique<kavo::testing::RecordingDesktop>();
    }
    // The program goes while its folder is still there; the folder is given up after it.
    void cleanup() {
        program_.reset();
        temp_.reset();
    }

    // The expected column is the whole file, byte for byte. The rows cover the four case codes,
    // 11, 10, 01 and 00, with and without the motion question, and both ways of saving.
    void savedProblemHoldsWhatTheWindowShows_data() {
        QTest::addColumn<QStringList>("masses");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<int>>("switchedOff");
        QTest::addColumn<QString>("vo");  // empty: no motion question
        QTest::addColumn<bool>("viaMenu");
        QTest::addColumn<QByteArray>("expected");

        // 10, 20, 30 kg at 30 and 60 degrees: a = 205.82 / 60 = 3.430 m/s², after 5 s from
        // rest V = 17.2 m/s and DX = 42.9 m.
        const QStringList worked{"10", "20", "30"};
        // The table appears as a plane of 0 degrees, and only the right body is marked as
        // clockwise.
        const QByteArray workedStatement = kManyBodies + MassLine("1", "10", "30") +
                                           MassLine("2", "20", "0") +
                                           MassLine("3", "30", "60", true) + kAskTensions;
        // T1 = 49.05 + 10 · 3.430 = 83.35 N and T2 = 254.87 - 30 · 3.430 = 151.96 N, rounded to
        // 83.4 and 152.
        const QByteArray workedResults =
            "\r\nSistema:\r\n"
            "T1 - 10 \xb7 g \xb7 sin(30) = 10 \xb7 a\r\n"
            "T2 - T1 = 20 \xb7 a\r\n"
            "30 \xb7 g \xb7 sin(60) - T2 = 30 \xb7 a\r\n" +
            kHyphens +
            "\r\n"
            "30 \xb7 g \xb7 sin(60) - 10 \xb7 g \xb7 sin(30) = 60 \xb7 a\r\n"
            "\r\n"
            "a = 205.8 / 60 = 3.43 m/s\xb2\r\n"
            "T1 = 83.4 N\r\n"
            "T2 = 152 N\r\n";
        // An empty Vo makes the test leave the time and Vo boxes alone, so neither the question
        // nor the line with V and DX may be in the file.
        QTest::newRow("case 11, diskette, no motion question")
            << worked << "30"
            << "60" << QList<int>{} << "" << false << SavedProblem(workedStatement, workedResults);
        // A Vo typed as "0" is worded as being at rest. The next row types "0.0" and gets a
        // velocity quoted as typed, so the wording goes by the text and not by its value.
        QTest::newRow("case 11, menu, from rest")
            << worked << "30"
            << "60" << QList<int>{} << "0" << true
            << SavedProblem(workedStatement + MotionQuestion("5", "estaba en reposo."),
                            workedResults + "V = 17.2 m/s, DX = 42.9 m.\r\n");
        // "0.0" is no number to the motion panel: it withdraws V and DX and computes nothing.
        QTest::newRow("case 11, Vo 0.0 is a velocity of 0.0")
            << worked << "30"
            << "60" << QList<int>{} << "0.0" << false
            << SavedProblem(workedStatement + MotionQuestion("5",
                                                             "ten\xed"
                                                             "a una velocidad de 0.0 m/s."),
                            workedResults + "V =  m/s, DX =  m.\r\n");

        // 12 kg at 30 degrees pulling 20 kg on the table: a = -58.86 / 32 = -1.839 m/s²,
        // T1 = 20 · 1.839 = 36.8 N; after 5 s V = -9.2 m/s, DX = -23 m.
        const QByteArray tableStatement =
            kManyBodies + MassLine("1", "12", "30") + MassLine("2", "20", "0") + kAskTensions;
        // Nothing pulls on the table's far side, so its equation starts with the minus sign. The
        // line that would hold T2 stays empty.
        const QByteArray tableResults =
            "\r\nSistema:\r\n"
            "T1 - 12 \xb7 g \xb7 sin(30) = 12 \xb7 a\r\n"
            " - T1 = 20 \xb7 a\r\n" +
            kHyphens +
            "\r\n"
            " - 12 \xb7 g \xb7 sin(30) = 32 \xb7 a\r\n"
            "\r\n"
            "a = -58.9 / 32 = -1.839 m/s\xb2\r\n"
            "T1 = 36.8 N\r\n"
            "\r\n";
        // The 30 kg and the 45 degrees of the switched-off right plane are typed too, and must not
        // turn up in the file.
        QTest::newRow("case 10, no motion question")
            << QStringList{"12", "20", "30"} << "30"
            << "45" << QList<int>{2} << "" << false << SavedProblem(tableStatement, tableResults);
        QTest::newRow("case 10, from rest")
            << QStringList{"12", "20", "30"} << "30"
            << "45" << QList<int>{2} << "0" << false
            << SavedProblem(tableStatement + MotionQuestion("5", "estaba en reposo."),
                            tableResults + "V = -9.2 m/s, DX = -23 m.\r\n");

        // 10 kg at 45 degrees against 20 kg at 30 degrees: a = 28.73 / 30 = 0.958 m/s²,
        // T1 = 10 · 0.958 + 69.37 = 78.9 N; after 5 s from 2 m/s V = 6.8 m/s, DX = 22 m.
        const QByteArray twoPlanesStatement = kManyBodies + MassLine("1", "10", "45") +
                                              MassLine("3", "20", "30", true) + kAskTensions;
        // The right body keeps its number 3 in the statement although there are only two. The
        // tension comes out the same from its side: 98.1 - 20 · 0.958 = 78.9 N.
        const QByteArray twoPlanesResults =
            "\r\nSistema:\r\n"
            "T1 - 10 \xb7 g \xb7 sin(45) = 10 \xb7 a\r\n"
            "20 \xb7 g \xb7 sin(30) - T1 = 20 \xb7 a\r\n" +
            kHyphens +
            "\r\n"
            "20 \xb7 g \xb7 sin(30) - 10 \xb7 g \xb7 sin(45) = 30 \xb7 a\r\n"
            "\r\n"
            "a = 28.7 / 30 = 0.958 m/s\xb2\r\n"
            "T1 = 78.9 N\r\n"
            "\r\n";
        // The 5 kg typed for the table must be absent from both the statement and the results.
        QTest::newRow("case 01, no motion question")
            << QStringList{"10", "5", "20"} << "45"
            << "30" << QList<int>{1} << "" << false
            << SavedProblem(twoPlanesStatement, twoPlanesResults);
        // In the expected text the word after "\xed" continues in a new literal, because a hex
        // escape takes in all the hex digits that follow and would swallow the "a".
        QTest::newRow("case 01, Vo 2, menu")
            << QStringList{"10", "5", "20"} << "45"
            << "30" << QList<int>{1} << "2" << true
            << SavedProblem(twoPlanesStatement + MotionQuestion("5",
                                                                "ten\xed"
                                                                "a una velocidad de 2 m/s."),
                            twoPlanesResults + "V = 6.8 m/s, DX = 22 m.\r\n");

        // One body at 60 degrees: a = -9.81 sin 60 = -8.496 m/s²; after 5 s V = -42.5 m/s,
        // DX = -106.2 m.
        const QByteArray oneBodyStatement(
            "Una masa de 10.  kg  est\xe1 sobre un plano de que forma un \xe1ngulo de 60. \xb0 con "
            "la horizontal.\r\nCalcular su aceleraci\xf3n.\r\n");
        // With a single body the mass cancels, so the results give a = - g · sin(60) and the place
        // of the tensions is an empty line.
        const QByteArray oneBodyResults = "\r\n - 10 \xb7 g \xb7 sin(60) = 10 \xb7 a\r\n" +
                                          kHyphens +
                                          "\r\n"
                                          " => a = - g \xb7 sin(60)\r\n"
                                          "\r\n"
                                          "a = -8.496 m/s\xb2\r\n"
                                          "\r\n";
        // Both clicks together leave only the left plane: the right one goes first, then the
        // table.
        QTest::newRow("case 00, no motion question")
            << QStringList{"10", "20", "30"} << "60"
            << "45" << QList<int>{2, 1} << "" << false
            << SavedProblem(oneBodyStatement, oneBodyResults);
        QTest::newRow("case 00, from rest")
            << QStringList{"10", "20", "30"} << "60"
            << "45" << QList<int>{2, 1} << "0" << false
            << SavedProblem(oneBodyStatement + MotionQuestion("5", "estaba en reposo."),
                            oneBodyResults + "V = -42.5 m/s, DX = -106.2 m.\r\n");
    }
    // Takes one problem from the typed masses to the file, then checks the message and the call
    // that opens the file.
    void savedProblemHoldsWhatTheWindowShows() {
        QFETCH(QStringList, masses);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QList<int>, switchedOff);
        QFETCH(QString, vo);
        QFETCH(bool, viaMenu);
        QFETCH(QByteArray, expected);
        Start();

        Solve(masses, left, right, switchedOff);
        QVERIFY(OpGrd(W())->isEnabled());
        if (!vo.isEmpty()) {
            // The time goes in first and makes the box for the motion question appear. Enter in Vo
            // then calculates again with the 5 s already there.
            TypeInto(IdT(W()), QStringLiteral("5"), true);
            QVERIFY(OpAdd(W())->isVisible());
            QVERIFY(OpAdd(W())->isChecked());  // ticked as the window comes up
            TypeInto(IdV0(W()), vo, true);
        }
        SaveAs(QStringLiteral("lesson"), viaMenu);

        // The path is relative to the temporary current folder. It uses the platform's separator
        // because the path handed to the desktop is compared with it below.
        const QString path = QStringLiteral("Prbls") + QDir::separator() + "lesson.txt";
        QCOMPARE(ReadFileBytes(path), expected);
        // Exactly one message, the one about the saving, and then one call that opens the saved
        // file for editing.
        QCOMPARE(boxes_->shown.size(), 1);
        QCOMPARE(boxes_->shown[0].title, QStringLiteral("Guardado"));
        QCOMPARE(desktop_->calls.size(), 1);
        QCOMPARE(desktop_->calls[0].kind, QStringLiteral("edit"));
        QVERIFY(desktop_->calls[0].target.endsWith(path));
    }

    // Two ways to lose the question after a time was given: unticking its box, or setting the time
    // back to 0. An empty later time means the 5 s stay.
    void motionQuestionNeedsTheBoxTickedAndATime_data() {
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("laterTime");
        QTest::newRow("box unticked") << true << "";
        QTest::newRow("time back to 0") << false << "0";
    }
    void motionQuestionNeedsTheBoxTickedAndATime() {
        QFETCH(bool, untick);
        QFETCH(QString, laterTime);
        Start();
        Solve({"10", "20", "30"}, "30", "60", {});
        TypeInto(IdT(W()), QStringLiteral("5"), true);
        QVERIFY(OpAdd(W())->isVisible());
        if (untick) {
            QTest::mouseClick(OpAdd(W()), Qt::LeftButton, {}, QPoint(6, 6));
            QVERIFY(!OpAdd(W())->isChecked());
        }
        if (!laterTime.isEmpty()) {
            TypeInto(IdT(W()), laterTime, true);
            QCOMPARE(BarrT(W())->value(), 0);
        }
        SaveAs(QStringLiteral("at rest"), false);
        const QByteArray saved = ReadFileBytes(QStringLiteral("Prbls/at rest.txt"));
        // Makes sure something was read; the two checks for absent text below would also pass on a
        // file that does not exist.
        QVERIFY(!saved.isEmpty());
        QVERIFY(!saved.contains("Calcular tambi\xe9n"));
        QVERIFY(!saved.contains("V = "));
    }

    // With the results box emptied, the file gets a, T1 and T2 on one line instead. For case 10, a
    // = -49.05 / 30 = -1.635, written as -1.64, and T1 = 49.05 - 16.35 = 32.7.
    void emptiedResultsBoxGivesTheOneLineResults_data() {
        QTest::addColumn<QList<int>>("switchedOff");
        QTest::addColumn<QByteArray>("results");
        QTest::newRow("case 11") << QList<int>{}
                                 << QByteArray("a = 3.43m/s\xb2, T1 = 83.4 N, T2 = 152 N.\r\n");
        // Without the right plane T2 still follows its formula, F3 - m3 a = 0 - 30 (-1.635),
        // with the 30 kg the switched-off box still holds.
        QTest::newRow("case 10: no T2 in the problem, still written")
            << QList<int>{2} << QByteArray("a = -1.64m/s\xb2, T1 = 32.7 N, T2 = 49.1 N.\r\n");
    }
    // Empties the box with the keyboard, Ctrl+A and Delete, as a user can. That changes what is
    // saved but must not stop the saving.
    void emptiedResultsBoxGivesTheOneLineResults() {
        QFETCH(QList<int>, switchedOff);
        QFETCH(QByteArray, results);
        Start();
        Solve({"10", "20", "30"}, "30", "60", switchedOff);
        IdRsl(W())->setFocus();
        QTest::keyClick(IdRsl(W()), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(IdRsl(W()), Qt::Key_Delete);
        QVERIFY(IdRsl(W())->toPlainText().isEmpty());
        SaveAs(QStringLiteral("short"), false);
        const QByteArray saved = ReadFileBytes(QStringLiteral("Prbls/short.txt"));
        // Compares the end of the file, so the results must follow "R: " on the same line, with
        // nothing after them but a line end.
        QVERIFY2(saved.endsWith("\r\n\r\nR: " + results + "\r\n"), saved.constData());
    }

    // Saves two different problems under one name, by the button and then by the menu. The second
    // must be added to the file and must be the single body, not the three bodies composed before.
    void secondSaveTakesTheProblemComposedLast() {
        Start();
        Solve({"10", "20", "30"}, "30", "60", {});
        SaveAs(QStringLiteral("two"), false);
        Solve({"10", "20", "30"}, "30", "60", {2, 1});
        SaveAs(QStringLiteral("two"), true);
        const QByteArray saved = ReadFileBytes(QStringLiteral("Prbls/two.txt"));
        const QByteArray separator = "\r\n" + QByteArray(75, '-') + "\r\n\r\n";
        // One separator for two problems: it stands between them, not before the first or after
        // the last.
        QCOMPARE(saved.count(separator), 1);
        QVERIFY(saved.startsWith(kManyBodies));
        QVERIFY(
            saved.mid(saved.indexOf(separator) + separator.size()).startsWith("Una masa de 10."));
    }

    // The rows settle which source wins: a single argument beats Lng.txt, the file counts when
    // there is no argument, and Spanish stays when there is neither. Esp and esp, CAT and cat show
    // that the case of the letters does not matter.
    void languageFollowsTheToolsEditor_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("languageFile");  // empty: no Lng.txt
        QTest::addColumn<QString>("editorTitle");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("saveTitle");
        QTest::newRow("argument Esp: Spanish")
            << QStringList{"Esp"} << QByteArray() << QString::fromUtf8("Edición utilidades")
            << "Sobre Kavo V1.0"
            << "Abrir..."
            << "Guardar problema";
        QTest::newRow("argument engl: English")
            << QStringList{"engl"} << QByteArray() << "Tools edition"
            << "About Kavo V1.0"
            << "Open file"
            << "Save problem";
        QTest::newRow("no argument, Lng.txt CAT: Catalan")
            << QStringList{} << QByteArray("CAT\r\n") << QString::fromUtf8("Edició eines")
            << "Quant a Kavo V1.0"
            << "Obrir..."
            << "Guardar problema";
        QTest::newRow("argument esp beats Lng.txt cat")
            << QStringList{"esp"} << QByteArray("cat\r\n")
            << QString::fromUtf8("Edición utilidades") << "Sobre Kavo V1.0"
            << "Abrir..."
            << "Guardar problema";
        // Two arguments do not count as the first one or the last one: the outcome is English.
        QTest::newRow("two arguments cat esp: English")
            << QStringList{"cat", "esp"} << QByteArray() << "Tools edition"
            << "About Kavo V1.0"
            << "Open file"
            << "Save problem";
        QTest::newRow("nothing given: Spanish kept")
            << QStringList{} << QByteArray() << QString::fromUtf8("Edición utilidades")
            << "Sobre Kavo V1.0"
            << "Abrir..."
            << "Guardar problema";
    }
    // Opens the same windows before and after the tools editor and compares their titles, because
    // it is the opening of the editor that puts the chosen language into force.
    void languageFollowsTheToolsEditor() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, languageFile);
        QFETCH(QString, editorTitle);
        QFETCH(QString, aboutTitle);
        QFETCH(QString, openTitle);
        QFETCH(QString, saveTitle);
        // The file has to be in the folder before the program starts.
        if (!languageFile.isEmpty()) {
            QVERIFY(WriteFileBytes(QStringLiteral("Lng.txt"), languageFile));
        }
        std::vector<std::string> words;
        for (const QString& argument : arguments) {
            words.push_back(argument.toStdString());
        }
        Start(words);

        // Until the tools editor opens, the program is in Spanish whatever it was given.
        OpAbout(W())->trigger();
        QVERIFY(program_->AboutWindow() != nullptr);
        QCOMPARE(program_->AboutWindow()->windowTitle(), QStringLiteral("Sobre Kavo V1.0"));
        program_->AboutWindow()->close();
        // Waits until the window is really gone, so that the next About is a new one that takes
        // its title in the language then in force.
        QTRY_VERIFY(program_->AboutWindow() == nullptr);

        ClickMenuEntry(Tools(W()), OpEdTools(W()));
        kavo::tools::FTools* editor = program_->ToolsEditor();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->windowTitle(), editorTitle);
        // The editor is left with its cancel button, and the language still holds afterwards.
        QTest::mouseClick(Control<QPushButton>(editor, "BtEsc"), Qt::LeftButton);
        QTRY_VERIFY(program_->ToolsEditor() == nullptr);

        OpAbout(W())->trigger();
        QCOMPARE(program_->AboutWindow()->windowTitle(), aboutTitle);
        program_->AboutWindow()->close();

        OpObr(W())->trigger();
        QVERIFY(program_->ProblemList() != nullptr);
        QCOMPARE(program_->ProblemList()->windowTitle(), openTitle);
        program_->ProblemList()->close();
        QTRY_VERIFY(program_->ProblemList() == nullptr);

        // Saving is possible only with results, so a problem is solved before the save title can
        // be seen.
        Solve({"10", "20", "30"}, "30", "60", {});
        QTest::mouseClick(BtGrd(W()), Qt::LeftButton);
        QVERIFY(program_->ProblemList() != nullptr);
        QCOMPARE(program_->ProblemList()->windowTitle(), saveTitle);

        // The first menu keeps the captions it was given at start-up.
        QCOMPARE(OpFtx(W())->title(), QStringLiteral("Archivo"));
        QCOMPARE(OpObr(W())->text(), QStringLiteral("Abrir..."));
    }

    // Starts from a prepared Tools.rel and checks that its tools become menu entries, and that a
    // click hands the right file and arguments to the desktop.
    void toolsMenuComesFromTheToolsFile() {
        const QString script = temp_->FilePath(QStringLiteral("mark.sh"));
        QVERIFY(WriteFileBytes(script, "#!/bin/sh\n"));
        // The script needs the execute permission to count as something that can be started.
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        // Each tool takes four lines: title, file, folder and arguments. Marker fills all four,
        // Notes leaves the last two empty, and one more empty line ends the file.
        QVERIFY(WriteFileBytes(QStringLiteral("Tools.rel"),
                               "Marker\r\nmark.sh\r\n" +
                                   QDir::toNativeSeparators(temp_->Path()).toUtf8() +
                                   "\r\n--now\r\nNotes\r\nnotes.txt\r\n\r\n\r\n\r\n"));
        Start();

        QVERIFY(ITool(W(), 1)->isVisible());
        QCOMPARE(ITool(W(), 1)->text(), QStringLiteral("Marker"));
        QVERIFY(ITool(W(), 2)->isVisible());
        QCOMPARE(ITool(W(), 2)->text(), QStringLiteral("Notes"));
        // Two tools in the file, so the third entry stays hidden.
        QVERIFY(!ITool(W(), 3)->isVisible());

        ClickMenuEntry(Tools(W()), ITool(W(), 1));
        QTRY_COMPARE(desktop_->calls.size(), 1);
        QCOMPARE(desktop_->calls[0].kind, QStringLiteral("start"));
        QCOMPARE(desktop_->calls[0].target, QFileInfo(script).absoluteFilePath());
        QCOMPARE(desktop_->calls[0].arguments, QStringList{"--now"});
        QCOMPARE(QDir::currentPath(), QDir(temp_->Path()).absolutePath());
    }

    // Adds a tool in the editor and follows it into the menu, the program's table and the file,
    // then starts it.
    void toolsEditorOkRebuildsTheMenu() {
        QVERIFY(WriteFileBytes(QStringLiteral("Tools.rel"), "Notes\r\nnotes.txt\r\n\r\n\r\n\r\n"));
        QVERIFY(WriteFileBytes(QStringLiteral("notes.txt"), "x"));
        Start();
        QCOMPARE(ITool(W(), 1)->text(), QStringLiteral("Notes"));
        QVERIFY(!ITool(W(), 2)->isVisible());

        kavo::tools::FTools* editor = OpenToolsEditor();
        QVERIFY(editor != nullptr);
        // A new tool: Enter walks the fields, "<-" stores it, "Ok" saves.
        QTest::mouseClick(Control<QPushButton>(editor, "BtNou"), Qt::LeftButton);
        auto* title = Control<QLineEdit>(editor, "Ed(0)");
        QTRY_VERIFY(title->hasFocus());
        QTest::keyClicks(title, QStringLiteral("Lista"));
        QTest::keyClick(title, Qt::Key_Return);
        auto* file = Control<QLineEdit>(editor, "Ed(1)");
        QVERIFY(file->hasFocus());
        QTest::keyClicks(file, QStringLiteral("ls"));
        QTest::keyClick(file, Qt::Key_Return);
        // The folder and the arguments stay empty; Enter passes over both and must land on the
        // button that stores the tool.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OkEd"));
        // Two steps: this button puts the fields into the editor's list, and only "Ok" saves the
        // list and closes the editor.
        QTest::mouseClick(Control<QPushButton>(editor, "OkEd"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(editor, "BtOk"), Qt::LeftButton);
        QTRY_VERIFY(program_->ToolsEditor() == nullptr);

        QVERIFY(ITool(W(), 2)->isVisible());
        QCOMPARE(ITool(W(), 2)->text(), QStringLiteral("Lista"));
        QCOMPARE(program_->ToolsTable().Count(), std::size_t{2});
        QVERIFY(ReadFileBytes(QStringLiteral("Tools.rel")).contains("Lista\r\nls\r\n"));

        // The new entry starts the new tool.
        ITool(W(), 2)->trigger();
        QCOMPARE(desktop_->calls.size(), 1);
        QCOMPARE(desktop_->calls[0].kind, QStringLiteral("start"));
        // The tool was entered as a bare "ls", yet the desktop gets it with a path in front.
        QVERIFY(desktop_->calls[0].target.endsWith(QStringLiteral("/ls")));
    }

    void figureExportAsksWhereTheImageGoes() {
        int asked = 0;
        // Stands in for the save dialog, which would wait for a user. The empty path it returns
        // means that the user cancelled.
        Start({}, [&asked](QWidget*) {
            ++asked;
            return QString();  // cancelled: nothing is written
        });
        QTest::mouseClick(ImFoto(W()), Qt::LeftButton);
        QCOMPARE(asked, 1);
        // A cancelled export leaves no trace: no file opened and no message.
        QVERIFY(desktop_->calls.isEmpty());
        QVERIFY(boxes_->shown.isEmpty());
    }

    // The three ways in which a second window closes: its OK button, its cancel button, and by
    // itself after a save.
    void focusReturnsToTheFirstMass_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("About closed with OK") << "about";
        QTest::newRow("problem list closed with Esc") << "open";
        QTest::newRow("problem list closed after saving") << "save";
    }
    void focusReturnsToTheFirstMass() {
        QFETCH(QString, window);
        Start();
        Solve({"10", "20", "30"}, "30", "60", {});
        // Moves the focus away from the first mass, so that finding it there later proves that it
        // was brought back.
        IdM(W(), 2)->setFocus();
        if (window == "about") {
            OpAbout(W())->trigger();
            Activate(program_->AboutWindow());
            QTest::mouseClick(Control<QPushButton>(program_->AboutWindow(), "BtOk"),
                              Qt::LeftButton);
        } else if (window == "open") {
            OpObr(W())->trigger();
            kavo::problems::FPrbls* list = OpenedProblemList();
            QTest::mouseClick(Control<QPushButton>(list, "BtEsc"), Qt::LeftButton);
        } else {
            SaveAs(QStringLiteral("focus"), false);
        }
        QTRY_VERIFY(program_->AboutWindow() == nullptr && program_->ProblemList() == nullptr);
        // The activation is awaited first, as there is no focus widget to compare while no window
        // is active.
        QTRY_COMPARE(QApplication::activeWindow(), &W());
        QTRY_COMPARE(QApplication::focusWidget(), IdM(W(), 0));
    }

    // Three second windows, each with both ways to end: the Salir entry or closing the main
    // window.
    void endingClosesEveryWindow_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("salir");
        QTest::newRow("Salir with the About window open") << "about" << true;
        QTest::newRow("Salir with the tools editor open") << "tools" << true;
        QTest::newRow("Salir with the problem list open") << "list" << true;
        QTest::newRow("main window closed with the About window open") << "about" << false;
        QTest::newRow("main window closed with the tools editor open") << "tools" << false;
        QTest::newRow("main window closed with the problem list open") << "list" << false;
    }
    void endingClosesEveryWindow() {
        QFETCH(QString, open);
        QFETCH(bool, salir);
        Start();
        // A guarded pointer, because closing may delete the window; it then reads as null instead
        // of pointing to freed memory.
        QPointer<QWidget> other;
        if (open == "about") {
            OpAbout(W())->trigger();
            other = program_->AboutWindow();
        } else if (open == "tools") {
            other = OpenToolsEditor();
        } else {
            OpObr(W())->trigger();
            other = program_->ProblemList();
        }
        QVERIFY(other != nullptr);
        QVERIFY(other->isVisible());
        // The other window came up in front, so the main window is made active again before its
        // menu is used.
        Activate(&W());
        if (salir) {
            ClickMenuEntry(OpFtx(W()), OpSurt(W()));
        } else {
            W().close();
        }
        // One look at the pointer: the window is gone or hidden.
        const auto closed = [&other] {
            const QWidget* const window = other.data();
            return window == nullptr || window->isHidden();
        };
        QTRY_VERIFY(closed());
        QVERIFY(W().isHidden());
        // Goes through all top-level widgets, so a window the test did not open itself would be
        // noticed too. Those that still exist but are hidden are allowed.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
