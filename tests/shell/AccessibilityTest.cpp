// Every window as a keyboard and screen-reader user meets it, through Qt's accessibility
// interfaces (what the accessibility bus carries) and real key presses: every control has a
// name of its own in the interface language, the figure and the graphs say what they show,
// Tab reaches every control in the design's order and shows where the focus is, Enter presses
// the focused button, the shortcuts and the menus' keys work, and the high-contrast look
// paints black on white. The desktop and the message boxes are recording fakes.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#ifndef Q_MOC_RUN  // moc cannot read the catalogue's row files
#include "kavo/languages/Catalogue.h"
#endif
#include "kavo/about/Fabout.h"
#include "kavo/browser/FCerc.h"
#include "kavo/problems/FPrbls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/tools/FTools.h"
#include "kavo/ui/Accessibility.h"
#include "kavo/ui/Controls.h"
#include "kavo/ui/Look.h"
#include "kavo/worksheet/dialog/WorksheetDialog.h"

using namespace kavo::testing;

using kavo::languages::Language;
using kavo::shell::FKVO;

// The data tables carry these two enums through QTest::addColumn and QFETCH, which need types
// known to Qt's metatype system. The macro has to stand at global scope, so it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(kavo::languages::Language)
Q_DECLARE_METATYPE(kavo::languages::TextId)

namespace {

// The tables that cross windows or lists with languages take their rows from here. A language
// added here needs its own case in Code as well: without one it would be tagged "es", like
// Spanish, and two rows would share a tag.
constexpr Language kLanguages[] = {Language::Spanish, Language::Catalan, Language::English};

// Gives the short language code used in row tags such as "About, ca". Spanish leaves the switch
// and shares the return after it, so the function has a value to return whatever it is given, and
// the switch needs no default label.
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

// These strings are the keys that Open compares, and they also become row tags. "Dirs & Files" is
// not compared by name: it is what Open builds when no other key matches, so a key misspelt here
// would open that window instead of failing.
const QStringList kWindows = {QStringLiteral("main window"),  QStringLiteral("problem list"),
                              QStringLiteral("tools editor"), QStringLiteral("Dirs & Files"),
                              QStringLiteral("About"),        QStringLiteral("worksheet dialog")};

// The parts of Qt's compound controls (a combo box's line edit, a text area's scroll bars)
// belong to their control.
bool InsideCompound(const QWidget* widget, const QWidget* window) {
    // The walk starts at the parent, so a combo box is not inside itself: its line edit gives
    // true, the box standing on a plain panel gives false. Stopping at the window keeps whatever
    // lies above it out of the answer.
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractScrollArea*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QMenuBar*>(up)) {
            return true;
        }
    }
    return false;
}

// What a user acts on or reads as a thing of its own: buttons, boxes, lists, bars, frames,
// pictures. Labels of text are read by their text and are not controls here.
bool IsControl(const QWidget* widget, const QWidget* window) {
    // The focus ring is a widget of the window too, so findChildren returns it. It is decoration
    // around a control, and counting it would demand a name and a Tab stop of it.
    if (InsideCompound(widget, window) || qobject_cast<const QFocusFrame*>(widget)) {
        return false;
    }
    // Labels are settled here and do not reach the list below. One counts as a control if it holds
    // a pixmap, or if it is called "Im", which counts even while it has no picture set.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return !label->pixmap().isNull() || label->objectName() == QLatin1String("Im");
    }
    // Base classes keep the list short: a scroll bar is a QAbstractSlider, while list views and
    // text areas are QAbstractScrollAreas. "PNom" matches by object name because no type in this
    // list is sure to cover it.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QProgressBar*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) ||
           qobject_cast<const kavo::ui::PictureBox*>(widget) ||
           widget->objectName() == QLatin1String("PNom");
}

// What a screen reader says for the control: its name, or for a combo box that Qt on Linux
// names by its entry the name of the label that names it.
QString SpokenName(QWidget* widget) {
    // Qt keeps the interface and owns it, so it is not deleted here. A widget without one gives an
    // empty string, which the callers treat as having no name.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    if (spoken == nullptr) {
        return {};
    }
    // Name equal to value means the box is named by its entry: a box showing 30 would be announced
    // as "30". The name is then taken from the QLabel tied to it by the Label relation, and other
    // related objects are passed over.
    if (qobject_cast<QComboBox*>(widget) != nullptr &&
        spoken->text(QAccessible::Name) == spoken->text(QAccessible::Value)) {
        for (const auto& [label, relation] : spoken->relations(QAccessible::Label)) {
            if (qobject_cast<QLabel*>(label->object()) != nullptr) {
                return label->text(QAccessible::Name);
            }
        }
        // No label names the box, so the result is empty rather than the entry. Returning the
        // entry would let a nameless list pass the name tests.
        return {};
    }
    return spoken->text(QAccessible::Name);
}

// Closed: deleted, or hidden.
bool Gone(const QWidget* window) {
    // Callers pass the data of a QPointer, which turns null when the window is deleted, so both
    // ways of closing give true. The null test must come first, since isHidden needs a living
    // window.
    return window == nullptr || window->isHidden();
}

// The widget's rectangle in the window's own coordinates, at whatever depth it is nested, so that
// it can index into a picture grabbed from the window. mapTo requires the window to be an ancestor
// of the widget.
QRect InWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

}  // namespace

// Qt Test runs init, the test and cleanup once for each data row. A test opens its window, mostly
// through Open, which leaves it in window_; cleanup deletes it from there, and init makes new
// fakes and a new folder for the next row. Global state such as the contrast and the palette is
// outside this cycle, so a test that changes it has to put it back itself.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    // Windows are handed these fakes by reference. They are replaced only in init, after cleanup
    // has deleted the previous row's window, so no open window sees its fake disappear.
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    std::unique_ptr<RecordingDesktop> desktop_;
    std::unique_ptr<TemporaryCurrentFolder> folder_;
    // The table, the language and the browser's results are members rather than locals of Open
    // because the window goes on being used after Open returns. The objects passed to its
    // constructor have to last as long as it does.
    kavo::tools::ToolsTable table_;
    Language toolsLanguage_ = Language::Spanish;
    kavo::browser::BrowserResults results_;
    // A QPointer, because a window may delete itself on closing and one test deletes its window by
    // hand. It then reads as null, which Gone takes for closed and cleanup can delete without
    // effect.
    QPointer<QWidget> window_;

    // Opens one of the program's windows in a language, shown and active.
    QWidget* Open(const QString& which, Language language) {
        using namespace kavo;
        QWidget* shown = nullptr;
        if (which == QLatin1String("main window")) {
            shell::WindowOptions options;
            options.interfaceLanguage = language;
            shown = new FKVO(*boxes_, options);
        } else if (which == QLatin1String("problem list")) {
            auto* list = new problems::FPrbls(language, problems::ProblemListMode::Open,
                                              problems::ProblemTextsProvider{}, *desktop_, *boxes_);
            // Open gives the same language as the program's setting and as the interface language.
            // The test that needs the two to differ builds its windows itself.
            list->SetInterfaceLanguage(language);
            shown = list;
        } else if (which == QLatin1String("tools editor")) {
            toolsLanguage_ = language;
            auto* editor = new tools::FTools(
                table_, toolsLanguage_, std::string(), *boxes_, nullptr, tools::FileChooser{},
                std::filesystem::path(
                    folder_->FilePath(QStringLiteral("Tools.rel")).toStdString()));
            editor->SetInterfaceLanguage(language);
            shown = editor;
        } else if (which == QLatin1String("worksheet dialog")) {
            shown = new worksheet::WorksheetDialog(language, 1);
        } else if (which == QLatin1String("About")) {
            auto* about = new kavo::about::Fabout();
            about->ShowAbout(language, QStringLiteral("Dinámica"), QString(), QStringLiteral("1.0"),
                             QStringLiteral("2017"), language);
            shown = about;
        } else {
            // Reached by any key not matched above. The browser starts in the row's temporary
            // folder and is told of a single volume, so the machine's real drives play no part in
            // the test.
            browser::BrowserStart start;
            start.folder = folder_->Path();
            start.volumes = QStringList{QStringLiteral("/")};
            start.language = language;
            shown = new browser::FCerc(results_, *desktop_, *boxes_, start);
        }
        // Stored before the window is shown, so that cleanup deletes it even when one of the waits
        // below fails and the caller gets null.
        window_ = shown;
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown)) {
            return nullptr;
        }
        // QApplication::focusWidget stays null until one of the program's windows is active, and
        // the keyboard tests send their keys there. Hence the wait for activation, and null for
        // the caller's QVERIFY when it does not come.
        QApplication::setActiveWindow(shown);
        return QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }
    FKVO* OpenMain(Language language = Language::Spanish) {
        // The cast is sound because the "main window" branch builds an FKVO. A null from a failed
        // Open stays null through it.
        return static_cast<FKVO*>(Open(QStringLiteral("main window"), language));
    }

    // Replaces a box's text as a user would. Delete empties the selected text first, so the box is
    // cleared even when the new text is empty, and the final Return confirms the entry so that the
    // window acts on it.
    static void TypeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The worked example: 10, 20, 30 kg, 30° and 60°, solved.
    static void Solve(FKVO& w) {
        // i = 0, 1, 2 types 10, 20 and 30. Only planes 0 and 2 get an angle below, since the
        // middle body lies on the horizontal plane.
        for (int i = 0; i < 3; ++i) {
            TypeInto(IdM(w, i), QString::number(10 * (i + 1)));
        }
        TypeInto(LstA(w, 0)->lineEdit(), QStringLiteral("30"));
        TypeInto(LstA(w, 2)->lineEdit(), QStringLiteral("60"));
        QTest::mouseClick(BtCalc(w), Qt::LeftButton);
    }

    // The controls Tab visits from the focus, once round; atEach runs as each takes the focus.
    static QList<QWidget*> TabRound(QWidget* window,
                                    const std::function<void()>& atEach = nullptr) {
        // The starting control is not put in the list, so callers add it in front themselves. The
        // result is empty if nothing has the focus when the round begins.
        QList<QWidget*> visited;
        QWidget* first = QApplication::focusWidget();
        // The cap of 200 steps ends the walk even if focus were to wander without meeting one of
        // the stop conditions below.
        for (int step = 0; step < 200 && first != nullptr; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // Focus that lands inside a compound control counts for the control.
            while (now != nullptr && now != window && InsideCompound(now, window)) {
                now = now->parentWidget();
            }
            // Three ways to end: the focus is lost, it is back at the start, or it reaches a
            // control already visited. The last one catches a loop that leaves the start out, such
            // as A, B, C, B. Testing for null here also keeps the next key press from going to no
            // widget.
            if (now == nullptr || now == first || visited.contains(now)) {
                break;
            }
            visited << now;
            // Runs after the control has been added, while it still has the focus, so whatever the
            // callback records lines up with the visited list entry by entry.
            if (atEach) {
                atEach();
            }
        }
        return visited;
    }

    // The first control of the window's keyboard order takes the focus.
    static void FocusFirst(QWidget* window) {
        // Qt's focus chain is a ring through the window, so coming back to the window means that
        // each link has been tried. If none qualifies, the focus stays as it was.
        for (QWidget* next = window->nextInFocusChain(); next != window;
             next = next->nextInFocusChain()) {
            // The chain also holds labels, panels and hidden or disabled widgets, which Tab passes
            // over. Testing the TabFocus bit leaves out controls that take focus by click alone.
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

  private slots:
    void initTestCase() {
        // The substitutes go in before the first window is built, so that each window in the run
        // is laid out and painted with the same fonts.
        kavo::shell::InstallFontSubstitutes();
        // Several tests close the only open window. With Qt's default setting that would ask the
        // application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() {
        boxes_ = std::make_unique<RecordingMessageBoxes>();
        desktop_ = std::make_unique<RecordingDesktop>();
        folder_ = std::make_unique<TemporaryCurrentFolder>();
        // A failure here makes Qt Test skip the row's test, so no window is opened unless the
        // temporary folder has become the current one.
        QVERIFY(folder_->Entered());
        table_ = {};
    }
    void cleanup() {
        // The window goes first, while the folder and the fakes it was given still exist. Deleting
        // null is harmless, which covers windows already closed and tests that failed before
        // opening one.
        delete window_.data();
        folder_.reset();
    }

    // ---- Names ----

    void everyControlHasANameOfItsOwn_data() {
        // Six windows in three languages give 18 rows. The column names must match the QFETCH
        // names in the tests, and everyCaptionBeginsItsName shares this table, so a change here
        // alters both.
        QTest::addColumn<QString>("window");
        QTest::addColumn<Language>("language");
        for (const QString& window : kWindows) {
            for (const Language language : kLanguages) {
                QTest::addRow("%s, %s", qPrintable(window), Code(language)) << window << language;
            }
        }
    }
    // No control is nameless or named by the frame around it ("Fuerzas  ", "Datos"); a picture
    // alone in its frame may take the frame's name.
    void everyControlHasANameOfItsOwn() {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QWidget* shown = Open(window, language);
        QVERIFY(shown);
        if (auto* main = qobject_cast<FKVO*>(shown)) {
            Solve(*main);  // every control of the motion panel shown
        }
        // Faults are gathered and reported together at the end, so one run names every offending
        // control in the window instead of stopping at the first.
        QStringList faults;
        // findChildren goes through all levels and returns hidden widgets too, so a control that
        // is not on show at the moment still needs its name.
        for (QWidget* widget : shown->findChildren<QWidget*>()) {
            if (!IsControl(widget, shown)) {
                continue;
            }
            const QString name = SpokenName(widget).trimmed();
            if (name.isEmpty()) {
                faults << widget->objectName() + QStringLiteral(": no name");
                continue;
            }
            const bool picture = qobject_cast<QLabel*>(widget) != nullptr;
            // Every enclosing frame is compared, not just the nearest. Both sides are trimmed, so
            // the title "Fuerzas  " still matches a control named "Fuerzas". Starting at the
            // parent means that a group box may carry its own title as its name.
            for (QWidget* up = widget->parentWidget(); up != nullptr && !picture;
                 up = up->parentWidget()) {
                if (auto* frame = qobject_cast<QGroupBox*>(up);
                    frame != nullptr && frame->title().trimmed() == name) {
                    faults << widget->objectName() + QStringLiteral(": named by its frame, ") +
                                  name;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Qt Test finds a test's table by the name with _data added, so sharing rows takes a slot of
    // its own that forwards.
    void everyCaptionBeginsItsName_data() { everyControlHasANameOfItsOwn_data(); }
    // Label in name: a button or check box that shows a caption in words is named by a name
    // that begins with it ("OK", not "Cerrar"), so a voice-control user finds it by what is
    // shown; a box-only check box and symbol captions ("+", "<-") are left out.
    void everyCaptionBeginsItsName() {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QWidget* shown = Open(window, language);
        QVERIFY(shown);
        if (auto* main = qobject_cast<FKVO*>(shown)) {
            Solve(*main);
        }
        QStringList faults;
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (!IsControl(button, shown) || button->isHidden()) {
                continue;
            }
            // Drops the shortcut mark and evens out the blanks, so that "&OK  " is compared as
            // "OK", the way it looks on screen.
            const QString caption = button->text().remove(QLatin1Char('&')).simplified();
            const bool worded =
                std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); });
            const QStyle* style = button->style();
            // A check box narrower than its indicator plus the gap before the text has no room to
            // show a caption, whatever its text says. With an indicator of 13 and a gap of 6, for
            // example, one 16 wide is box only and one 60 wide is not. The style supplies the real
            // sizes.
            const bool boxOnly =
                qobject_cast<QCheckBox*>(button) != nullptr &&
                button->width() <
                    style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            if (!worded || boxOnly) {
                continue;
            }
            const QString name = SpokenName(button).simplified();
            // The name may go on after the caption to explain more, but it has to start with it.
            // Case is ignored because a spoken word has none.
            if (!name.startsWith(caption, Qt::CaseInsensitive)) {
                faults << QStringLiteral("%1: shows \"%2\", named \"%3\"")
                              .arg(button->objectName(), caption, name);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void spokenNamesFollowTheShownLanguage_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Language>("setting");
        for (const QString& window :
             {QStringLiteral("tools editor"), QStringLiteral("problem list")}) {
            // Spanish is left out as a setting because it is the interface language here: the two
            // would agree, and the test could not tell which one the names follow. Two windows by
            // two settings make four rows.
            for (const Language setting : {Language::Catalan, Language::English}) {
                QTest::addRow("%s, setting %s, interface es", qPrintable(window), Code(setting))
                    << window << setting;
            }
        }
    }
    // The tools editor and the problem list show the program's language setting while the
    // interface is Spanish; what they say to a screen reader is in the same language.
    void spokenNamesFollowTheShownLanguage() {
        QFETCH(QString, window);
        QFETCH(Language, setting);
        using kavo::languages::TextId;
        const auto text = [](TextId id, Language language) {
            return QString::fromUtf8(kavo::languages::Text(id, language));
        };
        // The windows are built here rather than through Open, which would give the setting and
        // the interface the same language. They are not shown either, since titles, names and
        // descriptions can be read without that.
        QWidget* shown = nullptr;
        QString list;
        TextId listName{};
        TextId title{};
        if (window == QLatin1String("tools editor")) {
            toolsLanguage_ = setting;
            auto* editor = new kavo::tools::FTools(
                table_, toolsLanguage_, std::string(), *boxes_, nullptr, kavo::tools::FileChooser{},
                std::filesystem::path(
                    folder_->FilePath(QStringLiteral("Tools.rel")).toStdString()));
            editor->SetInterfaceLanguage(Language::Spanish);
            shown = editor;
            list = QStringLiteral("Lst");
            listName = TextId::SpokenToolsList;
            title = TextId::ToolsEditorTitle;
        } else {
            auto* problems = new kavo::problems::FPrbls(
                setting, kavo::problems::ProblemListMode::Open,
                kavo::problems::ProblemTextsProvider{}, *desktop_, *boxes_);
            problems->SetInterfaceLanguage(Language::Spanish);
            shown = problems;
            list = QStringLiteral("IdF");
            listName = TextId::SpokenFileName;
            title = TextId::ProblemListOpenTitle;
        }
        // Open normally does this; without it cleanup would not delete the window.
        window_ = shown;
        // Checked first because it establishes which language the window shows. The spoken texts
        // below are then held to that same language.
        QCOMPARE(shown->windowTitle(), text(title, setting));
        auto* named = shown->findChild<QWidget*>(list);
        QVERIFY(named);
        QCOMPARE(SpokenName(named), text(listName, setting));
        auto* esc = shown->findChild<QAbstractButton*>(QStringLiteral("BtEsc"));
        QVERIFY(esc);
        // The description may hold more than this phrase, so the test looks for the phrase inside
        // it instead of comparing the whole.
        QVERIFY2(QAccessible::queryAccessibleInterface(esc)
                     ->text(QAccessible::Description)
                     .contains(text(TextId::SpokenCancelDetail, setting)),
                 qPrintable(esc->accessibleDescription()));
    }

    void settingListsAreNamedForWhatTheySet_data() {
        using kavo::languages::TextId;
        QTest::addColumn<QString>("list");
        QTest::addColumn<TextId>("name");
        QTest::addColumn<Language>("language");
        // Pairs each list's object name with the catalogue text expected as its spoken name. Three
        // lists in three languages give nine rows.
        const std::pair<const char*, TextId> lists[] = {{"LstA(0)", TextId::SpokenLeftAngle},
                                                        {"LstA(2)", TextId::SpokenRightAngle},
                                                        {"LstVel", TextId::AnimationSpeed}};
        for (const auto& [list, name] : lists) {
            for (const Language language : kLanguages) {
                QTest::addRow("%s, %s", list, Code(language))
                    << QString::fromUtf8(list) << name << language;
            }
        }
    }
    // The angle and speed lists are named for what they set, in the interface language, and
    // never by their entry; the entry is their value and follows a change.
    void settingListsAreNamedForWhatTheySet() {
        QFETCH(QString, list);
        QFETCH(kavo::languages::TextId, name);
        QFETCH(Language, language);
        FKVO* w = OpenMain(language);
        QVERIFY(w);
        Solve(*w);  // the speed list shows with the motion
        auto* box = w->findChild<QComboBox*>(list);
        QVERIFY(box);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
        QVERIFY(spoken);
        QCOMPARE(spoken->role(), QAccessible::ComboBox);
        const QString expected = QString::fromUtf8(kavo::languages::Text(name, language));
        QCOMPARE(spoken->text(QAccessible::Name), expected);
        QCOMPARE(spoken->text(QAccessible::Value), box->currentText());
        QVERIFY(!box->currentText().isEmpty());
        // Moves to an entry other than the current one, whichever that is: 0 goes to 1, and
        // anything else goes to 0, including -1 when the typed text matches no entry. Without a
        // real change the comparisons below would prove nothing. The same interface object is read
        // again, so its value has to be live.
        box->setCurrentIndex(box->currentIndex() == 0 ? 1 : 0);
        QCOMPARE(spoken->text(QAccessible::Value), box->currentText());
        QCOMPARE(spoken->text(QAccessible::Name), expected);
        // Its list is there to choose from, and its action opens it.
        QVERIFY(spoken->childCount() >= 1);
        // The accessible child must be the box's own list view, the object from which the entries
        // are read, and not just some child.
        QCOMPARE(spoken->child(0)->object(), static_cast<QObject*>(box->view()));
        QVERIFY(spoken->actionInterface());
        QVERIFY(spoken->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    }

    void namesAreWrittenForAListener_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // The object names are plain ASCII, while the spoken names carry accents and so go through
        // UTF-8. The role travels as an int and is compared as an int in the test.
        const auto row = [](const char* title, Language language, const char* control,
                            QAccessible::Role role, const char* name) {
            QTest::newRow(title) << language << QString::fromLatin1(control)
                                 << static_cast<int>(role) << QString::fromUtf8(name);
        };
        row("mass box of body 1", Language::Spanish, "IdM(0)", QAccessible::EditableText,
            "m1, masa del cuerpo 1, en kg");
        row("left angle", Language::Spanish, "LstA(0)", QAccessible::ComboBox,
            "Ángulo del plano izquierdo");
        row("results", Language::Spanish, "IdRsl", QAccessible::EditableText, "Resultados");
        row("velocity box", Language::Spanish, "IdV", QAccessible::EditableText, "Velocidad, m/s");
        row("left plane frame", Language::Spanish, "PPln(0)", QAccessible::Grouping,
            "Plano izquierdo");
        row("a force box", Language::Spanish, "IdPx(2)", QAccessible::EditableText,
            "F3x, peso del cuerpo 3 a lo largo del plano, en N");
        row("the figure", Language::Spanish, "PB", QAccessible::Graphic, "Figura del sistema");
        row("the time bar", Language::Spanish, "BarrT", QAccessible::ScrollBar,
            "Barra del tiempo, de 0 a 100 s");
        row("the die", Language::Spanish, "IdRnd", QAccessible::Button, "Generar masas");
        row("a plane switch", Language::Spanish, "OpPla(2)", QAccessible::CheckBox,
            "Plano derecho en uso");
        row("mass box in English", Language::English, "IdM(0)", QAccessible::EditableText,
            "m1, mass of body 1, in kg");
        row("velocity box in Catalan", Language::Catalan, "IdV", QAccessible::EditableText,
            "Velocitat, m/s");
        row("right angle in English", Language::English, "LstA(2)", QAccessible::ComboBox,
            "Angle of the right plane");
    }
    // Names in the language the window shows, also after a switch from Spanish to it.
    void namesAreWrittenForAListener() {
        QFETCH(Language, language);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        // No masses are entered and nothing is solved, so the names and roles have to be right
        // before a calculation as well, the velocity box's among them.
        FKVO* w = OpenMain();
        QVERIFY(w);
        w->SetInterfaceLanguage(language);
        auto* widget = w->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(static_cast<int>(QAccessible::queryAccessibleInterface(widget)->role()), role);
        QCOMPARE(SpokenName(widget), name);
    }

    // ---- Text alternatives ----

    void figureAndGraphsSayWhatTheyShow() {
        FKVO* w = OpenMain();
        QVERIFY(w);
        const auto description = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        };
        // Before a calculation the figure has to say that it is unsolved, which shows that the
        // text asserted after Solve comes from solving.
        QVERIFY(description(PB(*w)).contains(QString::fromUtf8("Aún sin resolver")));
        Solve(*w);
        QCOMPARE(description(PB(*w)),
                 QString::fromUtf8(
                     "La figura muestra el cuerpo 1 en el plano izquierdo a 30°, el cuerpo 2 en "
                     "el plano horizontal y el cuerpo 3 en el plano derecho a 60°, unidos por "
                     "cuerdas sobre poleas. El sistema acelera a 3.43 m/s² hacia la derecha: el "
                     "cuerpo 3 baja por su plano."));
        QCOMPARE(description(Grf(*w, 0)), QString::fromUtf8("Aún no se ha elegido ningún tiempo."));
        TypeInto(IdT(*w), QStringLiteral("5"));
        // The numbers follow from the acceleration of 3.43 m/s² and the 5 s just typed: 3.43 × 5 =
        // 17.15, shown as 17.2 m/s, and ½ × 3.43 × 5² = 42.88, shown as 42.9 m.
        QCOMPARE(description(Grf(*w, 0)),
                 QString::fromUtf8("De 0 a 5 s la velocidad pasa de 0 a 17.2 m/s."));
        QCOMPARE(description(Grf(*w, 1)),
                 QString::fromUtf8("De 0 a 5 s el desplazamiento llega a 42.9 m."));
        // Only the language changes here, not the time or the masses, so the description has to be
        // written anew on the switch and keep its figures.
        w->SetInterfaceLanguage(Language::English);
        QCOMPARE(description(Grf(*w, 1)),
                 QStringLiteral("From 0 to 5 s the displacement grows to 42.9 m."));
        // The table taken out: the figure loses body 2 and waits for Calc again.
        QTest::mouseClick(OpPla(*w, 1), Qt::LeftButton, {}, QPoint(6, 6));
        // Switching a plane off makes the earlier result out of date, so the acceleration has to
        // leave the description along with body 2, while both angles stay.
        QCOMPARE(description(PB(*w)),
                 QString::fromUtf8("The figure shows body 1 on the left inclined plane at 30° "
                                   "and body 3 on the right inclined plane at 60°, joined by "
                                   "strings over pulleys. Not solved yet: Calc (F5) gives the "
                                   "acceleration."));
    }

    // ---- Keyboard ----

    void tabReachesEveryControl_data() {
        QTest::addColumn<QString>("window");
        for (const QString& window : kWindows) {
            QTest::addRow("%s", qPrintable(window)) << window;
        }
    }
    // One round of Tab visits every control that can be used now, each once; in the main
    // window in the order of the design's tab indexes (the figure and the graphs among them).
    void tabReachesEveryControl() {
        QFETCH(QString, window);
        QWidget* shown = Open(window, Language::Spanish);
        QVERIFY(shown);
        auto* main = qobject_cast<FKVO*>(shown);
        if (main != nullptr) {
            // Solving first makes the motion controls usable, so they belong to the round. Solve
            // leaves the focus elsewhere, hence the fixed start in the first mass box; the other
            // windows start where they put the focus themselves, or at their first Tab stop.
            Solve(*main);
            IdM(*main, 0)->setFocus(Qt::TabFocusReason);
        } else if (QApplication::focusWidget() == nullptr) {
            FocusFirst(shown);
        }
        QVERIFY(QApplication::focusWidget());
        QList<QWidget*> expected;
        for (QWidget* widget : shown->findChildren<QWidget*>()) {
            // The main window's controls count if they carry the tabIndex property, whatever their
            // focus policy, so one that has an index but cannot be reached shows up as missing.
            // The other windows go by the focus policy.
            const bool inOrder = main != nullptr ? widget->property("tabIndex").isValid()
                                                 : (widget->focusPolicy() & Qt::TabFocus) != 0;
            // Group boxes pass IsControl because they need a name, but they are frames and not
            // places where Tab is expected to stop.
            if (IsControl(widget, shown) && inOrder && widget->isVisible() && widget->isEnabled() &&
                !qobject_cast<QGroupBox*>(widget)) {
                expected << widget;
            }
        }
        if (main != nullptr) {
            // Controls with equal indexes keep the order in which findChildren gave them, which
            // makes the expected list repeatable.
            std::stable_sort(expected.begin(), expected.end(), [](QWidget* a, QWidget* b) {
                return a->property("tabIndex").toInt() < b->property("tabIndex").toInt();
            });
        }
        // TabRound leaves out the control it starts from, so that one is put in front to complete
        // the round.
        QList<QWidget*> visited{QApplication::focusWidget()};
        visited += TabRound(shown);
        const auto names = [](const QList<QWidget*>& widgets) {
            QStringList list;
            for (const QWidget* widget : widgets) {
                list << widget->objectName();
            }
            return list;
        };
        if (main != nullptr) {
            // The round starts in IdM(0); the design's order is a circle.
            const qsizetype start = expected.indexOf(IdM(*main, 0));
            QVERIFY(start >= 0);
            expected = expected.mid(start) + expected.mid(0, start);
            QCOMPARE(names(visited), names(expected));
        } else {
            // Here only which controls are reached matters, not the order. Sorting keeps repeated
            // names, so a control that is missed or visited beyond its share still makes the lists
            // differ.
            QStringList seen = names(visited);
            QStringList all = names(expected);
            seen.sort();
            all.sort();
            QCOMPARE(seen, all);
        }
    }

    void focusShowsOnEveryControl_data() { tabReachesEveryControl_data(); }
    // Each control Tab reaches looks different while it has the focus than while the controls
    // before and after it have it.
    void focusShowsOnEveryControl() {
        QFETCH(QString, window);
        QWidget* shown = Open(window, Language::Spanish);
        QVERIFY(shown);
        if (auto* main = qobject_cast<FKVO*>(shown)) {
            Solve(*main);
            IdM(*main, 0)->setFocus(Qt::TabFocusReason);
        } else if (QApplication::focusWidget() == nullptr) {
            FocusFirst(shown);
        }
        // Tab and back: the focus is where it was, now as the keyboard put it there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The two lists run in step: pictures[k] shows the window while round[k] has the focus.
        // TabRound keeps them so by calling back once for each control it adds.
        QList<QWidget*> round{QApplication::focusWidget()};
        QList<QImage> pictures{shown->grab().toImage()};
        round += TabRound(shown, [&] { pictures << shown->grab().toImage(); });
        // The extra null entry stands for "nothing focused" and gives the single control a picture
        // to be compared with. The loop below skips it as a control to be judged.
        if (round.size() == 1) {  // a window of one control: against no focus at all
            round.first()->clearFocus();
            round << nullptr;
            pictures << shown->grab().toImage();
        }
        QStringList unseen;
        for (qsizetype k = 0; k < round.size(); ++k) {
            if (round[k] == nullptr) {
                continue;
            }
            // Three pixels of margin take in a ring drawn around the outside of the control, which
            // for the time bar reaches two pixels out. Comparing only this area keeps changes
            // elsewhere in the window from counting.
            const QRect place = InWindow(round[k], shown).adjusted(-3, -3, 3, 3);
            const QImage focused = pictures[k].copy(place);
            // The round is a circle: with five stops, stop 0 has 4 before it and 1 after it.
            // Adding the size before taking the remainder keeps the index from going negative at
            // stop 0.
            const QImage before = pictures[(k + round.size() - 1) % round.size()].copy(place);
            const QImage after = pictures[(k + 1) % round.size()].copy(place);
            // Both neighbours must differ. A control that changes when Tab arrives but looks the
            // same after Tab has left would otherwise pass on one comparison alone.
            if (focused == before || focused == after) {
                unseen << round[k]->objectName();
            }
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(QStringLiteral("focus not shown on: ") +
                                              unseen.join(QStringLiteral(", "))));
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("outcome");
        // The third column does not name a control: it selects which check the test makes after
        // the key press.
        QTest::newRow("problem list: Esc") << "problem list"
                                           << "BtEsc"
                                           << "closed";
        QTest::newRow("problem list: OK") << "problem list"
                                          << "OkF"
                                          << "editor";
        QTest::newRow("tools editor: +") << "tools editor"
                                         << "BtNou"
                                         << "title field";
        QTest::newRow("tools editor: Esc") << "tools editor"
                                           << "BtEsc"
                                           << "closed";
        QTest::newRow("About: OK") << "About"
                                   << "BtOk"
                                   << "closed";
        QTest::newRow("Dirs & Files: the page") << "Dirs & Files"
                                                << "BtTxt"
                                                << "editor";
        QTest::newRow("Dirs & Files: Cancel") << "Dirs & Files"
                                              << "BtCancel"
                                              << "closed";
        QTest::newRow("main window: Calc") << "main window"
                                           << "BtCalc"
                                           << "results";
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, outcome);
        QWidget* shown = Open(window, Language::Spanish);
        QVERIFY(shown);
        // Calc needs masses before it can give results. Its own click is not used here, because
        // Enter on the button is what must do the work.
        if (auto* main = qobject_cast<FKVO*>(shown)) {
            for (int i = 0; i < 3; ++i) {
                TypeInto(IdM(*main, i), QStringLiteral("10"));
            }
        }
        // Gives OK on the problem list a file name to work with. In windows without such a box
        // findChild returns null and the step is passed over, as with the title below.
        if (auto* name = shown->findChild<QLineEdit*>(QStringLiteral("IdF"))) {
            name->setText(QStringLiteral("clase.txt"));
        }
        // A title is put in beforehand so that finding the box empty after "+" shows that the
        // button cleared it.
        if (auto* title = shown->findChild<QLineEdit*>(QStringLiteral("Ed(0)"))) {
            title->setText(QStringLiteral("Marca"));
        }
        auto* pressed = shown->findChild<QAbstractButton*>(button);
        QVERIFY(pressed);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Return);
        if (outcome == QLatin1String("closed")) {
            // Closing may finish only when the event loop runs, so the check is repeated for a
            // while. window_.data() is read afresh on each try and turns null once the window is
            // deleted.
            QTRY_VERIFY(Gone(window_.data()));
        } else if (outcome == QLatin1String("editor")) {
            // Exactly one call, so one press of Enter must not act twice.
            QCOMPARE(desktop_->calls.size(), 1);
            QCOMPARE(desktop_->calls.first().kind, QStringLiteral("edit"));
        } else if (outcome == QLatin1String("title field")) {
            auto* title = shown->findChild<QLineEdit*>(QStringLiteral("Ed(0)"));
            QVERIFY(title->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(title));
        } else {
            // The cast holds because the only row with this outcome opens the main window.
            QVERIFY(!static_cast<FKVO*>(shown)->CalculatedResults().isEmpty());
        }
    }

    void shortcutsPressTheirButtons_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("F5: Calc") << QKeySequence(Qt::Key_F5) << "results";
        QTest::newRow("Ctrl+Enter: Calc") << QKeySequence(Qt::CTRL | Qt::Key_Return) << "results";
        QTest::newRow("F6: the die") << QKeySequence(Qt::Key_F6) << "masses";
        QTest::newRow("Ctrl+G: the die") << QKeySequence(Qt::CTRL | Qt::Key_G) << "masses";
        QTest::newRow("F7: the camera") << QKeySequence(Qt::Key_F7) << "export";
    }
    // From any control of the window, the mass box, the results or the time bar.
    void shortcutsPressTheirButtons() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, outcome);
        FKVO* w = OpenMain();
        QVERIFY(w);
        QSignalSpy exports(w, &FKVO::ExportImageRequested);
        // Only the Calc rows get masses. For the die the boxes stay empty, so text found in them
        // afterwards must have come from the key.
        if (outcome == QLatin1String("results")) {
            for (int i = 0; i < 3; ++i) {
                TypeInto(IdM(*w, i), QStringLiteral("10"));
            }
        }
        // The focus is put in the results box, away from the buttons, so the key has to work as a
        // shortcut of the window and not as a press on a focused button.
        IdRsl(*w)->setFocus();
        QTest::keySequence(QApplication::focusWidget(), key);
        if (outcome == QLatin1String("results")) {
            QVERIFY(!w->CalculatedResults().isEmpty());
            QVERIFY(PMov(*w)->isEnabled());
        } else if (outcome == QLatin1String("masses")) {
            QVERIFY(!IdM(*w, 0)->text().isEmpty());
            QVERIFY(!IdM(*w, 2)->text().isEmpty());
        } else {
            QCOMPARE(exports.count(), 1);
        }
    }

    void menusOpenByAltAndALetter_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        const auto row = [](Language language, const char* letter, const char* menu,
                            const char* caption) {
            QTest::addRow("%s: Alt+%s, %s", Code(language), letter, caption)
                << language << QString::fromLatin1(letter) << QString::fromLatin1(menu)
                << QString::fromUtf8(caption);
        };
        // Captions are compared character by character, including trailing blanks. "Archivo",
        // "Info  " and "File" have no "&", so Qt finds no letter in them and the window itself has
        // to make their Alt keys work.
        row(Language::Spanish, "A", "OpFtx", "Archivo");
        row(Language::Spanish, "U", "Tools", "&Utilidades  ");
        row(Language::Spanish, "I", "opInf", "Info  ");
        row(Language::Catalan, "A", "OpFtx", "Arxiu");
        row(Language::Catalan, "E", "Tools", "&Eines  ");
        row(Language::English, "F", "OpFtx", "File");
        row(Language::English, "T", "Tools", "&Tools  ");
        row(Language::English, "I", "opInf", "Info  ");
    }
    // The captions stay as the design writes them, with or without "&".
    void menusOpenByAltAndALetter() {
        QFETCH(Language, language);
        QFETCH(QString, letter);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        FKVO* w = OpenMain();
        QVERIFY(w);
        // Each row starts in Spanish and then switches, so the letters must move with the
        // language: the tools menu answers to U in Spanish, E in Catalan and T in English.
        w->SetInterfaceLanguage(language);
        auto* opened = w->findChild<QMenu*>(menu);
        QVERIFY(opened);
        QCOMPARE(opened->title(), caption);
        QTest::keySequence(QApplication::focusWidget(),
                           QKeySequence(QStringLiteral("Alt+") + letter));
        QTRY_VERIFY(opened->isVisible());
        // An open menu holds the keyboard, so it is closed again before the row ends and the
        // window is deleted.
        QTest::keyClick(opened, Qt::Key_Escape);
        QTRY_VERIFY(!opened->isVisible());
    }

    // Alt alone, pressed and let go, takes the keyboard to the menu bar; Down opens the menu.
    void altAloneReachesTheMenuBar() {
        FKVO* w = OpenMain();
        QVERIFY(w);
        QWidget* focus = QApplication::focusWidget();
        // The press carries the Alt modifier and the release does not, as a real keyboard reports
        // them. The menu bar takes over only once Alt is let go with no other key in between.
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus, Qt::Key_Alt);
        QTRY_COMPARE(w->menuBar()->activeAction(), OpFtx(*w)->menuAction());
        QTest::keyClick(w->menuBar(), Qt::Key_Down);
        QTRY_VERIFY(OpFtx(*w)->isVisible());
        QTest::keyClick(OpFtx(*w), Qt::Key_Escape);
    }

    // The worked example with keys alone, as the user guide tells it.
    void workedExampleByKeys() {
        FKVO* w = OpenMain();
        QVERIFY(w);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(IdM(*w, 0)));
        const auto keys = [](const QString& text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // Presses Tab until the control has the focus and says whether it got there. The limit of
        // 40 steps turns an unreachable control into a failed QVERIFY instead of an endless loop.
        const auto tabTo = [&](QWidget* control) {
            for (int step = 0; step < 40 && QApplication::focusWidget() != control; ++step) {
                press(Qt::Key_Tab);
            }
            return QApplication::focusWidget() == control;
        };
        keys(QStringLiteral("10"));
        press(Qt::Key_Tab);  // Tab selects the angle list's text: typing replaces it
        keys(QStringLiteral("30"));
        press(Qt::Key_Return);
        QVERIFY(tabTo(IdM(*w, 2)));
        keys(QStringLiteral("30"));
        press(Qt::Key_Tab);
        keys(QStringLiteral("60"));
        press(Qt::Key_Return);
        QVERIFY(tabTo(IdM(*w, 1)));
        keys(QStringLiteral("20"));
        press(Qt::Key_F5);
        // The figures can be checked by hand with g = 9.81 and no friction: 30 × 9.81 × sin 60° =
        // 254.9 N pulls right and 10 × 9.81 × sin 30° = 49.05 N pulls left. That leaves 205.8 N
        // for the 60 kg of all three bodies, or 3.43 m/s². Body 2 lies flat and adds only its
        // mass.
        QVERIFY(w->CalculatedResults().contains(QString::fromUtf8("a = 205.8 / 60 = 3.43 m/s²")));
        QVERIFY(tabTo(BarrT(*w)));
        // One Down moves the bar 5 s on from 0, so the two boxes show the speed and displacement
        // at 5 s, 17.2 and 42.9.
        press(Qt::Key_Down);
        QCOMPARE(IdV(*w)->text(), QStringLiteral("17.2"));
        QCOMPARE(IdDX(*w)->text(), QStringLiteral("42.9"));
    }

    void timeBarByKeys_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The bar counts in tenths of a second, so 50 is 5 s and 1000 is the end at 100 s. Results
        // are held to that range: Page Up from 60 would give -40 and stops at 0, and Page Down
        // from 950 would give 1050 and stops at 1000.
        QTest::newRow("Down: 5 s on, as the arrow button") << 0 << int(Qt::Key_Down) << 50;
        QTest::newRow("Up: 5 s back") << 120 << int(Qt::Key_Up) << 70;
        QTest::newRow("Right: a tenth on, as a click in the track") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("Left: a tenth back") << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("Page Down: 10 s on") << 0 << int(Qt::Key_PageDown) << 100;
        QTest::newRow("Page Up: 10 s back, not past 0") << 60 << int(Qt::Key_PageUp) << 0;
        QTest::newRow("Page Down at the end stays") << 950 << int(Qt::Key_PageDown) << 1000;
        QTest::newRow("End: 100 s") << 0 << int(Qt::Key_End) << 1000;
        QTest::newRow("Home: 0 s") << 420 << int(Qt::Key_Home) << 0;
    }
    // The time follows the bar; the mouse keeps its own steps.
    void timeBarByKeys() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        FKVO* w = OpenMain();
        QVERIFY(w);
        Solve(*w);
        BarrT(*w)->setValue(from);
        BarrT(*w)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(BarrT(*w), static_cast<Qt::Key>(key));
        QCOMPARE(BarrT(*w)->value(), to);
        // Turns bar units into the seconds shown: 1 gives "0.1", 50 gives "5" and 1000 gives
        // "100".
        QCOMPARE(IdT(*w)->text(), QString::number(to / 10.0));
        // Page Down moves 100 while the page step is 1, so the keys cannot be going through the
        // bar's ordinary steps. These two checks make sure that handling a key leaves the steps as
        // the mouse needs them.
        QCOMPARE(BarrT(*w)->singleStep(), 50);
        QCOMPARE(BarrT(*w)->pageStep(), 1);
    }

    // A click gives the time bar the focus without the ring; Tab shows it.
    void theRingIsForTheKeyboard() {
        FKVO* w = OpenMain();
        QVERIFY(w);
        Solve(*w);
        QWidget* ring = kavo::ui::FocusRingOf(BarrT(*w));
        QVERIFY(ring);
        QTest::mouseClick(BarrT(*w), Qt::LeftButton, {}, QPoint(8, 40));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BarrT(*w)));
        QVERIFY(!ring->isVisible());
        // The left angle list is the stop just before the time bar in the Tab order once the
        // system is solved. A change in that order would break this test at the next comparison.
        LstA(*w, 0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BarrT(*w)));
        QVERIFY(ring->isVisible());
        // The ring stands two pixels outside the bar on each side: a bar at (10, 20) sized 16 by
        // 200 would have its ring at (8, 18) sized 20 by 204. The comparison needs both widgets to
        // have the same parent, since geometry is relative to it.
        QCOMPARE(ring->geometry(), BarrT(*w)->geometry().adjusted(-2, -2, 2, 2));
    }

    // Tabbed into, the results box shows the ring the keyboard's other stops show, all round
    // it; tabbed out of, the ring goes.
    void theResultsBoxShowsItsRing() {
        FKVO* w = OpenMain();
        QVERIFY(w);
        Solve(*w);
        IdM(*w, 0)->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 100 && QApplication::focusWidget() != IdRsl(*w); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(IdRsl(*w)));
        const QColor ring = QApplication::palette().color(QPalette::Highlight);
        const QRect box = InWindow(IdRsl(*w), w);
        // The two pixels just outside the box, on each of its sides.
        const QRect sides[] = {QRect(box.left(), box.top() - 2, box.width(), 2),
                               QRect(box.left(), box.bottom() + 1, box.width(), 2),
                               QRect(box.left() - 2, box.top(), 2, box.height()),
                               QRect(box.right() + 1, box.top(), 2, box.height())};
        const auto ringPixels = [&](const QImage& picture, const QRect& side) {
            int count = 0;
            for (int y = side.top(); y <= side.bottom(); ++y) {
                for (int x = side.left(); x <= side.right(); ++x) {
                    count += picture.pixelColor(x, y) == ring ? 1 : 0;
                }
            }
            return count;
        };
        const QImage focused = w->grab().toImage();
        for (const QRect& side : sides) {
            // Every pixel of each strip must have the ring's colour, so a ring cut off by a
            // neighbour or by the edge of a panel fails on that side.
            QCOMPARE(ringPixels(focused, side), side.width() * side.height());
        }
        QTest::keyClick(IdRsl(*w), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != IdRsl(*w));
        const QImage after = w->grab().toImage();
        for (const QRect& side : sides) {
            // Asks only that each strip is no longer completely ring-coloured, because some other
            // thing beside the box may happen to share the colour.
            QVERIFY(ringPixels(after, side) < side.width() * side.height());
        }
    }

    // ---- High contrast ----

    void highContrastPaintsBlackOnWhite() {
        using kavo::ui::Contrast;
        const QPalette designPalette = QApplication::palette();
        // Contrast and palette are set before the window is built, because it takes its colours
        // while opening. Both belong to the whole process, so they are put back before the first
        // QVERIFY: a failing one returns at once and would leave high contrast on for the tests
        // that follow.
        kavo::ui::UseContrast(Contrast::High);
        QApplication::setPalette(kavo::ui::HighContrastPalette());
        FKVO* w = OpenMain();
        kavo::ui::UseContrast(Contrast::Design);
        QApplication::setPalette(designPalette);
        QVERIFY(w);
        const QColor white(0xFF, 0xFF, 0xFF);
        const QColor black(0, 0, 0);
        QCOMPARE(PPlans(*w)->palette().color(QPalette::Window), white);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label9"))->palette().color(QPalette::Window),
                 white);
        QCOMPARE(
            w->findChild<QLabel*>(QStringLiteral("EtM(0)"))->palette().color(QPalette::WindowText),
            black);
        QCOMPARE(IdRsl(*w)->palette().color(QPalette::Text), black);
        // A switched-off plane still hides its mass: text and box the same colour.
        kavo::ui::UseContrast(Contrast::High);
        QTest::mouseClick(OpPla(*w, 1), Qt::LeftButton, {}, QPoint(6, 6));
        kavo::ui::UseContrast(Contrast::Design);
        const QPalette off = IdM(*w, 1)->palette();
        QCOMPARE(off.color(QPalette::Text), off.color(QPalette::Base));
    }

    // Every line of the design's look is drawn in the high-contrast one, apart from the white
    // around it: the rule above the system's equation as the window shows it, and every
    // shape's lines (a shape one or two pixels thick, the outline of a larger one).
    void highContrastKeepsEveryLine() {
        using kavo::ui::Contrast;
        using kavo::ui::ShapeWidget;
        FKVO* design = OpenMain();
        QVERIFY(design);
        // ShapeWidget has no meta-object of its own: findChildren would take every widget.
        const auto shapes = [](QWidget* window) {
            QList<ShapeWidget*> found;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (auto* shape = dynamic_cast<ShapeWidget*>(widget)) {
                    found << shape;
                }
            }
            return found;
        };
        // Pictures are kept by object name because the second window has different widget objects.
        // The lookup below depends on each shape having a name of its own.
        QHash<QString, QImage> designShapes;
        for (ShapeWidget* shape : shapes(design)) {
            designShapes.insert(shape->objectName(), shape->grab().toImage());
        }
        // Makes room for the second window. window_ turns null with the deletion, and the next
        // OpenMain points it at the new one.
        delete design;
        const QPalette designPalette = QApplication::palette();
        kavo::ui::UseContrast(Contrast::High);
        QApplication::setPalette(kavo::ui::HighContrastPalette());
        // This test needs high contrast up to its end and has many checks that can return early.
        // The guard puts the look and the palette back on whichever way out is taken.
        const auto restore = qScopeGuard([&] {
            kavo::ui::UseContrast(Contrast::Design);
            QApplication::setPalette(designPalette);
        });
        FKVO* w = OpenMain();
        QVERIFY(w);
        // Without any shapes the loop further down would pass without having compared a thing.
        QVERIFY(!designShapes.isEmpty());

        auto* rule = w->findChild<QWidget*>(QStringLiteral("LS0"));
        QVERIFY(rule);
        // The colour of the panel behind the rule: a pixel of the rule with this colour cannot be
        // seen. The picture is taken of the whole window, so anything lying over the rule counts
        // as well.
        const QColor around = rule->parentWidget()->palette().color(QPalette::Window);
        const QImage window = w->grab().toImage();
        const QRect place = InWindow(rule, w);
        for (int x = place.left(); x <= place.right(); ++x) {
            QVERIFY2(window.pixelColor(x, place.top()) != around,
                     qPrintable(QStringLiteral("the rule is lost at x = %1").arg(x)));
        }

        QStringList lost;
        for (ShapeWidget* shape : shapes(w)) {
            // A name not seen in the design gives a null picture and fails below. Equal sizes are
            // required because the two pictures are compared at the same x and y.
            const QImage before = designShapes.value(shape->objectName());
            const QImage now = shape->grab().toImage();
            QVERIFY2(!before.isNull() && before.size() == now.size(),
                     qPrintable(shape->objectName()));
            const QColor background = shape->parentWidget()->palette().color(QPalette::Window);
            // In a shape at most two pixels thick the centre is itself part of the line, so it
            // cannot serve as the fill to compare with. Every pixel of such a shape counts as
            // line.
            const bool thin = std::min(before.width(), before.height()) <= 2;
            const QPoint centre = before.rect().center();
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x) {
                    // In a larger shape a line is whatever differs from the centre pixel. For one
                    // of 40 by 30 the centre is (19, 14), so a border in another colour counts and
                    // the fill around the centre does not.
                    const bool line = thin || before.pixelColor(x, y) != before.pixelColor(centre);
                    // A line pixel is lost if it now has the colour of the panel behind the shape,
                    // or, in a larger shape, that of the new fill. Either way it no longer stands
                    // out.
                    if (line && (now.pixelColor(x, y) == background ||
                                 (!thin && now.pixelColor(x, y) == now.pixelColor(centre)))) {
                        lost << QStringLiteral("%1 at %2, %3")
                                    .arg(shape->objectName())
                                    .arg(x)
                                    .arg(y);
                        // Ends the outer loop as well as the inner one, so each shape is reported
                        // once, at its first lost pixel.
                        y = before.height();
                        break;
                    }
                }
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lines lost in high contrast: ") +
                                            lost.join(QStringLiteral(", "))));
    }

    // Without the desktop's setting every colour is the design's.
    void theDesignsColoursByDefault() {
        // The contrast lasts for the whole process, so besides the default this also shows that
        // the high-contrast tests before it put the design's look back.
        QCOMPARE(kavo::ui::CurrentContrast(), kavo::ui::Contrast::Design);
        FKVO* w = OpenMain();
        QVERIFY(w);
        QCOMPARE(PPlans(*w)->palette().color(QPalette::Window), QColor(0x72, 0x82, 0xBA));
        QCOMPARE(
            w->findChild<QLabel*>(QStringLiteral("EtM(0)"))->palette().color(QPalette::WindowText),
            QColor(0x00, 0x00, 0x80));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label9"))->palette().color(QPalette::Window),
                 QColor(0xFF, 0xC0, 0xFF));
    }
};

// Creates the QApplication and runs the private slots in the order of their declaration. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
