// Every text of the main window fits the place the design gives it, in every interface
// language and with the substitute font the window really uses: one-line captions inside their
// control and their container, no box over their letters, wrapped captions within their height,
// frame captions on their frame, and the numbers of the boxes inside the box. Checked before any
// data and with the widest numbers a problem from the die gives.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "MainWindowControls.h"
#include "Recording.h"
#include "TestFolders.h"
#include "kavo/browser/FCerc.h"
#ifndef Q_MOC_RUN  // moc cannot read the catalogue's row files
#include "kavo/languages/Catalogue.h"
#endif
#include "kavo/about/Fabout.h"
#include "kavo/problems/FPrbls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/tools/FTools.h"
#include "kavo/ui/Controls.h"

using namespace kavo::testing;

using kavo::languages::Language;
using kavo::shell::FKVO;

namespace {

// Trailing blanks advance the pen but paint nothing, so the width checks drop them first: "m1 =
// kg  " is measured as far as the "g". An empty or all-blank text comes back empty.
QString RightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    return text.left(end);
}

// Names a widget in a fault line: its object name, or its class name when it has none, so that the
// line never starts blank.
QString Where(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The width QLineEdit gives its text: the style's contents rectangle less the text margins
// and the two-pixel padding QLineEdit keeps on either side.
int TextRoom(const QLineEdit* box) {
    // QLineEdit keeps its own initStyleOption protected, so the fields its contents rectangle
    // depends on are filled in from outside.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    // With contents 60 px wide and no text margins the room is 60 - 4 = 56 px.
    return contents.marginsRemoved(box->textMargins()).width() - 2 * 2;
}

// The painted extent of each run of non-blank characters of a one-line label, in the
// coordinates of the label's parent.
QList<QRect> LetterRuns(const QLabel* label) {
    // Everything is measured in the label's own font and assumes one line painted from the label's
    // left edge. "m1 =            kg" gives three runs: "m1", "=" and "kg". The blanks between
    // them belong to no run, which is what lets a box stand there.
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    QList<QRect> runs;
    qsizetype start = 0;
    while (start < text.size()) {
        if (text[start].isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) {
            ++end;
        }
        // The tight rectangle is relative to the baseline origin, so its top is normally negative.
        // Adding the ascent moves it down to the label's baseline, and the advance of everything
        // before the run, blanks included, moves it right to where the run is painted.
        const QRect ink = metrics.tightBoundingRect(text.mid(start, end - start));
        runs << ink.translated(label->x() + metrics.horizontalAdvance(text.left(start)),
                               label->y() + metrics.ascent());
        // Continues at the blank that ended the run, or at the end of the text; a run has at least
        // one character, so the loop moves on every time.
        start = end;
    }
    return runs;
}

// Boxes and buttons that cover a letter of a caption beside them (the design puts boxes over
// the blanks of captions such as "m1 =            kg  ", never over their letters).
QStringList CoveredLetters(const QWidget* root) {
    // Compares the letter runs of a caption with the geometry of its siblings. Both are in the
    // coordinates of the shared parent, so they can be intersected without mapping.
    QStringList faults;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // LetterRuns lays the text out on one line, so wrapped labels would give false places.
        // isVisibleTo asks whether the label would show once root does, so a label hidden on
        // purpose is passed over.
        if (label->wordWrap() || !label->isVisibleTo(root)) {
            continue;
        }
        // Direct children only: a deeper descendant has its geometry in another widget's
        // coordinates and could not be compared with the runs.
        for (const QWidget* sibling :
             label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const bool box = qobject_cast<const QLineEdit*>(sibling) ||
                             qobject_cast<const QComboBox*>(sibling) ||
                             qobject_cast<const QAbstractButton*>(sibling);
            if (!box || !sibling->isVisibleTo(root)) {
                continue;
            }
            for (const QRect& run : LetterRuns(label)) {
                // A pixel row or column of touch is rounding, or a descender at a corner.
                const QRect covered = run.intersected(sibling->geometry());
                // Both sides must exceed one pixel. A run spanning x 10 to 21 and a box starting
                // at 20 share two columns, which is a fault if they also share two rows; an
                // overlap of 12 x 1 passes.
                if (covered.width() > 1 && covered.height() > 1) {
                    faults << QStringLiteral("%1: %2 covers %3 x %4 px of the letters of \"%5\"")
                                  .arg(Where(label), Where(sibling))
                                  .arg(covered.width())
                                  .arg(covered.height())
                                  .arg(label->text());
                }
            }
        }
    }
    return faults;
}

// Filled labels (the hover hints among them, shown or not) that grew past their laid-out
// width for a longer caption and now lie over a button beside them.
QStringList GrownOverButtons(const QWidget* root) {
    // Unlike CoveredLetters this does not ask whether the label is visible, because a hover hint
    // is hidden until the pointer calls for it. The button, however, must be one that shows.
    QStringList faults;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // A label without the property yields 0 here and is skipped below, so a label takes part
        // only if its laid-out width was recorded on it.
        const int designWidth = label->property("designWidth").toInt();
        if (!label->autoFillBackground() || designWidth <= 0 || label->width() <= designWidth) {
            continue;
        }
        // Just the strip added beyond the laid-out width: a label at x 10, laid out 80 wide and
        // now 100, gives a strip from x 90, 20 wide. A button under the first 80 px is the
        // design's own doing and is not reported.
        const QRect grown(label->x() + designWidth, label->y(), label->width() - designWidth,
                          label->height());
        for (const QAbstractButton* button : label->parentWidget()->findChildren<QAbstractButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (button->isVisibleTo(root) && grown.intersects(button->geometry())) {
                faults << QStringLiteral("%1: \"%2\" grew %3 px over %4")
                              .arg(Where(label), label->text())
                              .arg(grown.intersected(button->geometry()).width())
                              .arg(Where(button));
            }
        }
    }
    return faults;
}

// Where the widget's text does not fit, one line per fault.
QStringList Misfits(const QWidget* root) {
    // Walks every descendant of root, hidden ones too, and picks the rule by widget kind; kinds
    // without a branch add nothing. Faults are gathered rather than stopping at the first, so one
    // run shows everything that has to be moved.
    QStringList faults;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QFontMetrics metrics(widget->font());
        const QWidget* parent = widget->parentWidget();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const QString text = RightTrimmed(label->text());
            if (text.isEmpty()) {
                continue;
            }
            if (label->wordWrap()) {
                // For a wrapped label the width is fixed and the height is what can run out, so
                // the label itself is asked how tall its text becomes at its present width.
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height()) {
                    faults << QStringLiteral("%1: wrapped text needs %2 px of height, has %3")
                                  .arg(Where(label))
                                  .arg(needed)
                                  .arg(label->height());
                }
                // The checks below measure the text as a single line and would report nearly any
                // wrapped caption as too wide.
                continue;
            }
            const int needed = metrics.horizontalAdvance(text);
            if (needed > label->width()) {
                faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                              .arg(Where(label), text)
                              .arg(needed)
                              .arg(label->width());
            }
            // A label may be wide enough for its text and still be cut off by its container: at x
            // 200 with 90 px of text in a parent 280 wide, it runs 10 px past.
            if (label->x() + needed > parent->width()) {
                faults << QStringLiteral("%1: \"%2\" runs %3 px past its container %4")
                              .arg(Where(label), text)
                              .arg(label->x() + needed - parent->width())
                              .arg(Where(parent));
            }
            // One pixel of slack: a font 15 px high passes in a label of 14 and fails in one of
            // 13.
            if (metrics.ascent() + metrics.descent() > label->height() + 1) {
                faults << QStringLiteral("%1: \"%2\" is %3 px high, has %4")
                              .arg(Where(label), text)
                              .arg(metrics.ascent() + metrics.descent())
                              .arg(label->height());
            }
        } else if (const auto* frame = dynamic_cast<const kavo::ui::FrameBox*>(widget)) {
            const QString text = RightTrimmed(frame->title());
            // The caption starts kCaptionLeft pixels in and is drawn in its own font, so the
            // widget's metrics taken above do not serve here.
            const int needed = kavo::ui::FrameBox::kCaptionLeft +
                               QFontMetrics(frame->CaptionFont()).horizontalAdvance(text);
            if (needed > frame->width()) {
                faults << QStringLiteral("%1: caption \"%2\" needs %3 px, has %4")
                              .arg(Where(frame), text)
                              .arg(needed)
                              .arg(frame->width());
            }
        } else if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
            // Blanks on both sides are dropped, since it is the typed or computed number that must
            // be readable. An empty box needs 0 px, so the answer boxes are really tested only
            // once a problem is solved.
            const int needed = metrics.horizontalAdvance(box->text().trimmed());
            if (needed > TextRoom(box)) {
                faults << QStringLiteral("%1: \"%2\" needs %3 px, the box has room for %4")
                              .arg(Where(box), box->text())
                              .arg(needed)
                              .arg(TextRoom(box));
            }
        } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
            // The plane switches show only their box, over the blanks of the plane caption.
            if (check->text().startsWith(QLatin1String("Check1"))) {
                continue;
            }
            // The text shares the width with the indicator and the gap after it. Both come from
            // the check box's own style, so the sum follows the style set in initTestCase.
            const QStyle* style = check->style();
            const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
                               metrics.horizontalAdvance(RightTrimmed(check->text()));
            if (needed > check->width()) {
                faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                              .arg(Where(check), check->text())
                              .arg(needed)
                              .arg(check->width());
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            // Two pixels are kept free on either side of the text, so a text of 60 px needs a
            // button of at least 64.
            const int needed = metrics.horizontalAdvance(RightTrimmed(button->text())) + 2 * 2;
            if (needed > button->width()) {
                faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                              .arg(Where(button), button->text())
                              .arg(needed)
                              .arg(button->width());
            }
        }
    }
    return faults;
}

// The window in a language: started in it, or started in Spanish and switched to it.
struct Start {
    Language language;
    bool switched;
};

// Spanish has no switched entry because a switched window starts in Spanish, and switching to the
// same language would test nothing new. The other languages are tried both ways.
constexpr Start kStarts[] = {{Language::Spanish, false},
                             {Language::Catalan, false},
                             {Language::Catalan, true},
                             {Language::English, false},
                             {Language::English, true}};

// Makes the row names of the data tables, so the result must differ for each entry of kStarts.
// Spanish leaves the switch and gets "es" whatever the switched flag says.
const char* Name(const Start& start) {
    switch (start.language) {
        case Language::English:
            return start.switched ? "en switched from es" : "en";
        case Language::Catalan:
            return start.switched ? "ca switched from es" : "ca";
        case Language::Spanish:
            break;
    }
    return "es";
}

}  // namespace

// Lets a Language travel in the test data columns and through QFETCH. It has to stand at global
// scope, ahead of the first addColumn<Language>.
Q_DECLARE_METATYPE(Language)

class CaptionFitTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the window because the window is built on *boxes_: members are destroyed in
    // reverse order, so the window goes first.
    std::unique_ptr<kavo::testing::RecordingMessageBoxes> boxes_;
    std::unique_ptr<FKVO> w_;

    // Sends real key events instead of calling setText, so the box reacts as it does to a user:
    // the old text is selected and deleted, the new one typed, and Return confirms it.
    static void TypeInto(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void Open(Language language, bool switched) {
        kavo::shell::WindowOptions options;
        options.interfaceLanguage = switched ? Language::Spanish : language;
        w_ = std::make_unique<FKVO>(*boxes_, std::move(options));
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        // The switch is made after the window is on screen, so captions are replaced in a window
        // already laid out in Spanish. That path can leave sizes behind that a fresh start would
        // not.
        if (switched) {
            w_->SetInterfaceLanguage(language);
        }
        QCOMPARE(w_->InterfaceLanguage(), language);
    }

    // Rows are streamed in column order, so a test that adds columns of its own must call this
    // first and give language and switched ahead of its own values.
    static void AddStartColumns() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("switched");
    }

  private slots:
    void initTestCase() {
        // As kavo itself starts.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Must come before the first window is built, as every width in these tests depends on the
        // font that is finally used.
        kavo::shell::InstallFontSubstitutes();
        // Windows are destroyed between rows. Without this, closing the last one could ask the
        // application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { boxes_ = std::make_unique<kavo::testing::RecordingMessageBoxes>(); }
    // Runs after every data row. The window must be gone before the next init replaces the message
    // boxes it was built on.
    void cleanup() { w_.reset(); }

    void textsFitTheirPlaces_data() {
        AddStartColumns();
        QTest::addColumn<QStringList>("masses");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("friction");
        // Four rows for each of the five starts, 20 in all. An empty list of masses means that the
        // window is measured without solving anything.
        for (const Start& start : kStarts) {
            QTest::addRow("%s, as first shown", Name(start))
                << start.language << start.switched << QStringList{} << QString() << false;
            // Weights of 490.5 N, the widest the die gives, and the motion answers at 100 s.
            QTest::addRow("%s, solved, heaviest masses, time 100 s", Name(start))
                << start.language << start.switched
                << QStringList{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("50")}
                << QStringLiteral("100") << false;
            // The masses of the row above in reverse order, with a time that has a decimal point.
            QTest::addRow("%s, solved, a negative acceleration, time 12.5 s", Name(start))
                << start.language << start.switched
                << QStringList{QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("10")}
                << QStringLiteral("12.5") << false;
            // Friction on: its check box and every plane's coefficient boxes beside the rest.
            QTest::addRow("%s, solved with friction, heaviest masses, time 100 s", Name(start))
                << start.language << start.switched
                << QStringList{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("50")}
                << QStringLiteral("100") << true;
        }
    }
    void textsFitTheirPlaces() {
        QFETCH(Language, language);
        QFETCH(bool, switched);
        QFETCH(QStringList, masses);
        QFETCH(QString, time);
        QFETCH(bool, friction);
        Open(language, switched);
        // Friction is turned on before the masses are typed and solved, so the solution is made
        // with it.
        if (friction) {
            QTest::mouseClick(w_->findChild<QCheckBox*>(QStringLiteral("OpRoz")), Qt::LeftButton);
            // CoveredLetters passes over boxes that do not show, so a click without effect would
            // let the friction rows pass without testing them.
            QVERIFY(w_->findChild<QLineEdit*>(QStringLiteral("IdMuS(1)"))->isVisible());
        }
        if (!masses.isEmpty()) {
            for (int i = 0; i < 3; ++i) {
                QLineEdit* box = IdM(*w_, i);
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, masses[i]);
            }
            QTest::mouseClick(BtCalc(*w_), Qt::LeftButton);
            // The box for the time must be showing before anything is typed into it, which also
            // tells that the click on the button was accepted.
            QVERIFY(IdT(*w_)->isVisible());
            TypeInto(IdV0(*w_), QStringLiteral("0"));
            TypeInto(IdT(*w_), time);
            // Guards the measurement: empty answer boxes fit anywhere, so there must be an answer
            // before the widths mean something.
            QVERIFY(!IdDX(*w_)->text().isEmpty());
        }
        const QStringList faults =
            Misfits(w_.get()) + CoveredLetters(w_.get()) + GrownOverButtons(w_.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The program's other windows in every interface language: their texts fit too.
    void otherWindowsFit_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("window");
        // Three languages by five windows, 15 rows. The window's name is also what the test
        // branches on, so a new name needs a branch there or it opens the folder browser.
        for (const Language language : {Language::Spanish, Language::Catalan, Language::English}) {
            for (const char* window : {"problem list, open", "problem list, save", "About",
                                       "tools editor", "Dirs & Files"}) {
                QTest::addRow("%s, %s", Name({language, false}), window)
                    << language << QString::fromLatin1(window);
            }
        }
    }
    void otherWindowsFit() {
        QFETCH(Language, language);
        QFETCH(QString, window);
        // This and the locals below are handed to the windows, so they are declared before the
        // pointer that holds the window and outlive it.
        const kavo::testing::TemporaryCurrentFolder folder;
        QVERIFY(folder.Entered());
        kavo::testing::RecordingDesktop desktop;
        kavo::tools::ToolsTable table;
        Language toolsLanguage = language;
        kavo::browser::BrowserResults results;
        std::unique_ptr<QWidget> shown;
        if (window.startsWith(QLatin1String("problem list"))) {
            auto list = std::make_unique<kavo::problems::FPrbls>(
                language,
                window.endsWith(QLatin1String("save")) ? kavo::problems::ProblemListMode::Save
                                                       : kavo::problems::ProblemListMode::Open,
                kavo::problems::ProblemTextsProvider{}, desktop, *boxes_);
            list->SetInterfaceLanguage(language);
            shown = std::move(list);
        } else if (window == QLatin1String("About")) {
            auto about = std::make_unique<kavo::about::Fabout>();
            const std::string_view description =
                kavo::languages::Text(kavo::languages::TextId::ProgramDescription, language);
            about->ShowAbout(language, QString::fromUtf8(description), QString(),
                             QStringLiteral("1.0"), QStringLiteral("2017"), language);
            shown = std::move(about);
        } else if (window == QLatin1String("tools editor")) {
            // The path of Tools.rel lies in the temporary folder, which keeps the editor away from
            // any file of that name elsewhere.
            auto editor = std::make_unique<kavo::tools::FTools>(
                table, toolsLanguage, std::string(), *boxes_, nullptr, kavo::tools::FileChooser{},
                std::filesystem::path(folder.FilePath(QStringLiteral("Tools.rel")).toStdString()));
            editor->SetInterfaceLanguage(language);
            shown = std::move(editor);
        } else {
            // Folder and volumes are given outright, so what the browser is told to start with
            // does not depend on the drives of the machine.
            kavo::browser::BrowserStart start;
            start.folder = folder.Path();
            start.volumes = QStringList{QStringLiteral("/")};
            start.language = language;
            shown = std::make_unique<kavo::browser::FCerc>(results, desktop, *boxes_, start);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QStringList faults = Misfits(shown.get()) + CoveredLetters(shown.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The blanks that start the plane captions leave room for the plane pictures: the first
    // letter stands right of the picture's last painted column.
    void planeCaptionsStartRightOfTheirPictures_data() {
        AddStartColumns();
        for (const Start& start : kStarts) {
            QTest::addRow("%s", Name(start)) << start.language << start.switched;
        }
    }
    void planeCaptionsStartRightOfTheirPictures() {
        QFETCH(Language, language);
        QFETCH(bool, switched);
        Open(language, switched);
        for (int i = 0; i < 3; ++i) {
            const QImage picture = ImPl(*w_, i)->pixmap().toImage();
            // Stays -1 if the picture is empty or wholly transparent, which the check after the
            // loops turns into a failure instead of a picture ending at its left edge.
            int lastColumn = -1;
            for (int x = 0; x < picture.width(); ++x) {
                for (int y = 0; y < picture.height(); ++y) {
                    if (qAlpha(picture.pixel(x, y)) != 0) {
                        lastColumn = x;
                        // Leaves the inner loop only. The columns go from left to right, so the
                        // last one with a painted pixel is what remains.
                        break;
                    }
                }
            }
            QVERIFY(lastColumn >= 0);
            // The scan counts device pixels while widget positions are logical. Last column 60 at
            // ratio 2 gives (60 + 1) / 2 = 30.5, rounded up to 31 so that a half-covered pixel
            // counts as painted; at x 8 the picture ends at 39.
            const qreal ratio = picture.devicePixelRatio();
            const int pictureRight =
                ImPl(*w_, i)->x() + static_cast<int>(std::ceil((lastColumn + 1) / ratio));
            const auto* frame = dynamic_cast<const kavo::ui::FrameBox*>(PPln(*w_, i));
            QVERIFY(frame);
            // pictureRight is the first free column, so a caption starting exactly there is
            // accepted. The comparison relies on the picture's x and the caption's left being
            // counted from the same edge.
            QVERIFY2(frame->CaptionTextLeft() >= pictureRight,
                     qPrintable(QStringLiteral("%1: caption at %2, picture ends at %3")
                                    .arg(frame->objectName())
                                    .arg(frame->CaptionTextLeft())
                                    .arg(pictureRight)));
        }
    }
};

// Supplies main with a QApplication and runs the private slots. A slot ending in _data fills the
// rows for the test of the same name, which then runs once per row between init and cleanup.
QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
