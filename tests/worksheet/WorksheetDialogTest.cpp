// The worksheet dialog: its preview follows the fields, it writes the files in steps while
// the event loop keeps running, and a refused field or a stop leaves nothing behind.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "kavo/worksheet/dialog/WorksheetDialog.h"

using kavo::languages::Language;
using kavo::worksheet::WorksheetDialog;

// Lets Language travel through QVariant, which addColumn and QFETCH rely on. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(kavo::languages::Language)

namespace {

// Looks for a descendant with this object name that is also a W, so a right name with a wrong type
// counts as missing. It then stops the program, and what it returns is never null.
template <typename W>
W* Field(WorksheetDialog& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no field %s", name);
    }
    return widget;
}

// Counts hidden files too, so a half-written temporary file would show up. The names come sorted,
// which is why the expected lists below are in alphabetical order.
QStringList FilesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

// Each test makes its own dialog, with a fixed seed as second argument, and those that write use
// their own temporary folder, so they do not depend on their order.
class WorksheetDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void previewShowsTheFirstPageOfTheFields() {
        WorksheetDialog dialog(Language::Spanish, 42);
        auto* preview = Field<QLabel>(dialog, "preview");
        // Read straight after construction: the preview has to be there before any field is
        // touched or the event loop runs.
        const QImage first = preview->pixmap().toImage();
        QVERIFY(!first.isNull());
        Field<QLineEdit>(dialog, "seed")->setText(QStringLiteral("43"));
        // Tried repeatedly while events are processed, so the preview need not be redrawn within
        // setText itself.
        QTRY_VERIFY(preview->pixmap().toImage() != first);
    }

    void writesTheFilesInStepsWhileTheEventLoopRuns() {
        QTemporaryDir folder;
        WorksheetDialog dialog(Language::Spanish, 7);
        // Enough problems for the writing to last over several turns of the event loop.
        Field<QSpinBox>(dialog, "count")->setValue(200);
        Field<QCheckBox>(dialog, "motion")->setChecked(true);
        Field<QLineEdit>(dialog, "sheetFile")->setText(folder.filePath(QStringLiteral("hoja.pdf")));
        Field<QLineEdit>(dialog, "csvFile")->setText(folder.filePath(QStringLiteral("tabla.csv")));
        QSignalSpy written(&dialog, &WorksheetDialog::Written);
        // Counts the turns of the event loop while the files are written.
        int turns = 0;
        QTimer ticker;
        // A timer of 0 ms fires each time the loop has dealt with its waiting events, so its ticks
        // stand for turns.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { turns += dialog.Working() ? 1 : 0; });
        ticker.start();
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        // Still working when the click returns, so the files are not written inside the button's
        // handler.
        QVERIFY(dialog.Working());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Working(), 120000);
        // Had the work kept the loop from running until it was done, turns would be 0.
        QVERIFY2(turns > 3, qPrintable(QString::number(turns)));
        QCOMPARE(written.count(), 1);
        // The signal's first argument lists the files written: the sheet and the table.
        QCOMPARE(written.at(0).at(0).toStringList().size(), 2);
        QCOMPARE(FilesIn(folder),
                 (QStringList{QStringLiteral("hoja.pdf"), QStringLiteral("tabla.csv")}));
        QVERIFY(Field<QLabel>(dialog, "status")->text().startsWith(QStringLiteral("Hecho: ")));
    }

    // g, the decimal mark and the versions reach the files: a sheet per version, one quiz and
    // one table of them all, g = 10 in the table's accelerations.
    void writesEveryVersionWithItsG() {
        QTemporaryDir folder;
        WorksheetDialog dialog(Language::English, 7);
        Field<QSpinBox>(dialog, "count")->setValue(3);
        Field<QSpinBox>(dialog, "versions")->setValue(2);
        auto* gravity = Field<QComboBox>(dialog, "gravity");
        // Looked at before anything is chosen, so it pins the default as well as the point that an
        // English window shows.
        QCOMPARE(gravity->currentText(), QStringLiteral("9.81"));
        // Entries are chosen by their data, not by their text, which changes with the window's
        // language.
        gravity->setCurrentIndex(gravity->findData(QStringLiteral("10")));
        auto* decimal = Field<QComboBox>(dialog, "decimal");
        // Meant for the sheets; the table is checked further down and must still have the point.
        decimal->setCurrentIndex(decimal->findData(QStringLiteral("comma")));
        // With the other three cases unchecked only "00" is left, so all the problems are of one
        // kind.
        for (const char* name : {"case11", "case10", "case01"}) {
            Field<QCheckBox>(dialog, name)->setChecked(false);  // one body: a = g sin(angle)
        }
        // With one angle, one body and g = 10 the acceleration is 10·sin 30° = 5.00 whatever
        // masses the seed gives; with 9.81 it would be 4.91. Two versions of three problems make
        // the six values counted at the end.
        Field<QLineEdit>(dialog, "angles")->setText(QStringLiteral("30"));
        Field<QLineEdit>(dialog, "sheetFile")->setText(folder.filePath(QStringLiteral("s.pdf")));
        Field<QLineEdit>(dialog, "moodleFile")->setText(folder.filePath(QStringLiteral("q.xml")));
        Field<QLineEdit>(dialog, "csvFile")->setText(folder.filePath(QStringLiteral("t.csv")));
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Working(), 120000);
        // The version's letter goes before the extension of the sheet's name, s.pdf becoming
        // s-A.pdf and s-B.pdf; the quiz and the table keep their names.
        QCOMPARE(FilesIn(folder),
                 (QStringList{QStringLiteral("q.xml"), QStringLiteral("s-A.pdf"),
                              QStringLiteral("s-B.pdf"), QStringLiteral("t.csv")}));
        QFile table(folder.filePath(QStringLiteral("t.csv")));
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(table.readAll());
        QVERIFY(text.startsWith(QStringLiteral("version,problem,case,")));
        // Each text begins with the line break before it, so it matches only at the start of a
        // row. The first and the last problem of both versions are looked for.
        for (const char* row : {"\r\nA,1,00,", "\r\nA,3,00,", "\r\nB,1,00,", "\r\nB,3,00,"}) {
            QVERIFY2(text.contains(QString::fromLatin1(row)), row);
        }
        // Every acceleration 10 sin 30 down the plane, the sheet's positive sense, with the
        // point the table always has.
        QCOMPARE(text.count(QStringLiteral(",5.00,")), 6);
    }

    // The coefficient fields wait for the friction box; checked, they reach the table, and a
    // coefficient out of 0..2 is refused by its caption in the window's language.
    void frictionFieldsReachTheTableOrAreRefusedByTheirCaption() {
        QTemporaryDir folder;
        WorksheetDialog dialog(Language::Spanish, 7);
        dialog.show();
        // The focus is checked below, and a field can only have it in a window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* kinetic = Field<QLineEdit>(dialog, "muKinetic");
        auto* staticMax = Field<QLineEdit>(dialog, "muStatic");
        QVERIFY(!kinetic->isEnabled() && !staticMax->isEnabled());
        Field<QCheckBox>(dialog, "friction")->setChecked(true);
        QVERIFY(kinetic->isEnabled() && staticMax->isEnabled());
        Field<QSpinBox>(dialog, "count")->setValue(4);
        Field<QLineEdit>(dialog, "sheetFile")->setText(folder.filePath(QStringLiteral("h.pdf")));
        Field<QLineEdit>(dialog, "csvFile")->setText(folder.filePath(QStringLiteral("t.csv")));

        // The lower end is in range and the upper one is not, so both ends have to be checked.
        staticMax->setText(QStringLiteral("0:2.5"));
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        // No waiting here: a refused field must keep the work from starting at all.
        QVERIFY(!dialog.Working());
        const QString status = Field<QLabel>(dialog, "status")->text();
        QVERIFY2(status.startsWith(QStringLiteral("μs estático: escriba MIN:MAX")),
                 qPrintable(status));
        QCOMPARE(QApplication::focusWidget(), staticMax);
        QCOMPARE(FilesIn(folder), QStringList{});

        // Equal ends leave a single possible value, so the coefficients in the table are known
        // without knowing what the seed draws.
        kinetic->setText(QStringLiteral("0.3:0.3"));
        staticMax->setText(QStringLiteral("0.5:0.5"));
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Working(), 120000);
        QFile table(folder.filePath(QStringLiteral("t.csv")));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // Reading the header takes it off the file, and the search further down sees only the
        // problems' rows.
        const QString header = QString::fromUtf8(table.readLine());
        // Each body has its kinetic coefficient before its static one, which is why the rows are
        // searched for 0.3 followed by 0.5.
        QVERIFY2(header.contains(QStringLiteral(",β (°),μk1,μs1,μk2,μs2,μk3,μs3,")),
                 qPrintable(header));
        QVERIFY(QString::fromUtf8(table.readAll()).contains(QStringLiteral(",0.3,0.5,")));
    }

    // field is the object name of the widget, typed is what goes into it, and line is only the
    // beginning of the expected message.
    void aRefusedFieldIsNamedAndMarked_data() {
        QTest::addColumn<Language>("window");
        QTest::addColumn<QString>("sheetLanguage");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("en: masses above their top") << Language::English << "en"
                                                    << "masses"
                                                    << "50:10"
                                                    << "Masses (kg): give MIN:MAX";
        // The window and the sheet differ in language here, to show that the message follows the
        // window.
        QTest::newRow("es window, English sheet: the line in Spanish")
            << Language::Spanish << "en"
            << "masses"
            << "50:10"
            << "Masas (kg): escriba MIN:MAX";
        QTest::newRow("ca: an angle out of range") << Language::Catalan << "ca"
                                                   << "angles"
                                                   << "100"
                                                   << "Angles (°): escriviu angles";
        QTest::newRow("es: a seed that is no number") << Language::Spanish << "es"
                                                      << "seed"
                                                      << "abc"
                                                      << "Semilla: escriba un número";
    }
    // The line names the field by its caption, never by a command-line option; the field is
    // marked, takes the focus and says the refusal; nothing is written. Put right, the mark
    // goes.
    void aRefusedFieldIsNamedAndMarked() {
        QFETCH(Language, window);
        QFETCH(QString, sheetLanguage);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QTemporaryDir folder;
        WorksheetDialog dialog(window, 7);
        dialog.show();
        // Without a window on screen the focus check below could not hold.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* language = Field<QComboBox>(dialog, "language");
        language->setCurrentIndex(language->findData(sheetLanguage));
        Field<QLineEdit>(dialog, "sheetFile")
            ->setText(folder.filePath(QStringLiteral("sheet.pdf")));
        // Not through Field, which takes a C string and would stop the whole program; here a wrong
        // name in a row fails that row only.
        auto* refused = dialog.findChild<QLineEdit*>(field);
        QVERIFY(refused);
        // The dialog's own first value, put back later as one that it accepts.
        const QString good = refused->text();
        // Taken before the refusal, as the measure both for the mark appearing and for its going
        // away.
        const QColor normal = refused->palette().color(QPalette::Base);
        refused->setText(typed);
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QVERIFY(!dialog.Working());
        const QString status = Field<QLabel>(dialog, "status")->text();
        // Only the beginning is compared, so the rest of the advice may be reworded without
        // touching the rows.
        QVERIFY2(status.startsWith(line), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral("--")), qPrintable(status));
        QCOMPARE(QApplication::focusWidget(), refused);
        QVERIFY(refused->palette().color(QPalette::Base) != normal);
        // A screen reader gets the same words that the status line shows.
        QCOMPARE(refused->accessibleDescription(), status);
        QCOMPARE(FilesIn(folder), QStringList{});

        refused->setText(good);
        // The text is put back without pressing the button again: editing alone must clear the
        // refusal, perhaps some turns of the event loop later.
        QTRY_VERIFY(Field<QLabel>(dialog, "status")->text().isEmpty());
        QCOMPARE(refused->palette().color(QPalette::Base), normal);
        // Compared with the old message and not with an empty text, since the field may have a
        // description of its own.
        QVERIFY(refused->accessibleDescription() != status);
    }

    void everyRowSpeaksItsCaption_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("es") << Language::Spanish;
        QTest::newRow("ca") << Language::Catalan;
        QTest::newRow("en") << Language::English;
    }
    // What a row's label shows begins what its field says to a screen reader, lists included
    // (Qt would name a list by its entry): a voice-control user says what is on screen.
    void everyRowSpeaksItsCaption() {
        QFETCH(Language, language);
        WorksheetDialog dialog(language, 7);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Counts the rows really compared, so that a dialog in which none qualified cannot pass.
        int rows = 0;
        for (const QFormLayout* form : dialog.findChildren<QFormLayout*>()) {
            for (int row = 0; row < form->rowCount(); ++row) {
                // itemAt gives null where a row has nothing in that role, for instance when one
                // widget spans the row.
                QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
                QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                const auto* caption = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
                // Passes over rows without a QLabel as caption and rows whose field is a layout,
                // which has no single widget to ask for a name.
                if (caption == nullptr || field == nullptr || field->widget() == nullptr) {
                    continue;
                }
                // The spaces and the final colon are there for the eye and are not expected in the
                // spoken name.
                QString shown = caption->text().trimmed();
                if (shown.endsWith(QLatin1Char(':'))) {
                    shown.chop(1);
                }
                QAccessibleInterface* spoken =
                    QAccessible::queryAccessibleInterface(field->widget());
                QVERIFY(spoken);
                const QString name = spoken->text(QAccessible::Name);
                // Only the caption up to its first comma and space has to match, so one of the
                // form "A, B" asks for a name that begins with A.
                QVERIFY2(name.startsWith(shown.section(QStringLiteral(", "), 0, 0)),
                         qPrintable(QStringLiteral("%1 is named %2").arg(shown, name)));
                ++rows;
            }
        }
        // The floor for the count above; below four, the loops have missed the form.
        QVERIFY(rows >= 4);
        auto* paper = Field<QComboBox>(dialog, "paper");
        // As the list's name is now its caption, the chosen entry has to be heard as its value.
        QCOMPARE(QAccessible::queryAccessibleInterface(paper)->text(QAccessible::Value),
                 paper->currentText());
    }

    void stopLeavesNoFile() {
        QTemporaryDir folder;
        WorksheetDialog dialog(Language::Catalan, 7);
        // A long job, so that it is still under way when the stop button is pressed.
        Field<QSpinBox>(dialog, "count")->setValue(500);
        Field<QLineEdit>(dialog, "sheetFile")->setText(folder.filePath(QStringLiteral("full.pdf")));
        Field<QLineEdit>(dialog, "moodleFile")->setText(folder.filePath(QStringLiteral("q.xml")));
        QTest::mouseClick(Field<QPushButton>(dialog, "make"), Qt::LeftButton);
        QVERIFY(dialog.Working());
        // Runs the event loop for a moment, so the stop comes after some steps have been done and
        // not before the first.
        QTest::qWait(50);
        // Makes sure that the stop interrupts something; after a finished job the checks below
        // would mean nothing.
        QVERIFY(dialog.Working());
        QTest::mouseClick(Field<QPushButton>(dialog, "stop"), Qt::LeftButton);
        // The stop takes effect within the click, with no turn of the event loop in between.
        QVERIFY(!dialog.Working());
        // Neither file may be left, whole or partial, under its own name or a hidden one.
        QCOMPARE(FilesIn(folder), QStringList{});
        QCOMPARE(Field<QLabel>(dialog, "status")->text(),
                 QStringLiteral("S'ha aturat; no s'ha desat res."));
    }
};

// Supplies main with the application object that widgets need, then runs the slots of the class.
QTEST_MAIN(WorksheetDialogTest)
#include "WorksheetDialogTest.moc"
