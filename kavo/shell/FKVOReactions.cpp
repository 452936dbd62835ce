// The window's reactions: every user action goes to the session and the window shows the view
// it gives back; besides, the hover hints and the focus on activation.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <chrono>

#include "kavo/languages/Catalogue.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

// About 60 frames a second.
constexpr int kFrameMs = 16;

// The type is tested before the cast because only a key event holds a key to read. Both the main
// Return key and the keypad's Enter count, and a key release gives false.
bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A move over a child control reaches its parents too; only the parent's own surface counts.
bool OverOwnSurface(QObject* watched, QEvent* event) {
    // Both casts rest on the caller: it must pass a widget and a mouse event, so eventFilter tests
    // for MouseMove before it calls this. The position is in the widget's own coordinates, which
    // is what childAt expects.
    const auto* widget = static_cast<QWidget*>(watched);
    const auto* move = static_cast<QMouseEvent*>(event);
    return widget->childAt(move->position().toPoint()) == nullptr;
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

// The controls in c_ must exist before this runs, and it must run once: a second call would
// connect everything again and each action would then run twice.
void FKVO::WireEvents() {
    connect(c_.OpGrd, &QAction::triggered, this, &FKVO::SaveProblemRequested);
    connect(c_.BtGrd, &QToolButton::clicked, this, &FKVO::SaveProblemRequested);
    connect(c_.OpObr, &QAction::triggered, this, &FKVO::OpenProblemsRequested);
    connect(c_.OpHoja, &QAction::triggered, this, &FKVO::WorksheetRequested);
    connect(c_.OpSurt, &QAction::triggered, this, [] { EndProgram(); });
    connect(c_.OpEdTools, &QAction::triggered, this, &FKVO::ToolsEditorRequested);
    // Tools are numbered from 1 outside the window: the first action has k = 0 and emits 1, the
    // last has k = 11 and emits 12.
    for (int k = 0; k < 12; ++k) {
        connect(c_.ITool[static_cast<std::size_t>(k)], &QAction::triggered, this,
                [this, k] { emit ToolRequested(k + 1); });
    }
    connect(c_.OpAbout, &QAction::triggered, this, &FKVO::AboutRequested);
    connect(language_, &InterfaceLanguage::Changed, this, &FKVO::ApplyLanguage);
    // An action's place in OpIdm is taken as the value of its Language, so the two orders must
    // stay in step.
    for (std::size_t n = 0; n < c_.OpIdm.size(); ++n) {
        const auto language = static_cast<languages::Language>(n);
        connect(c_.OpIdm[n], &QAction::triggered, this, [this, language] {
            SetInterfaceLanguage(language);
            emit InterfaceLanguageChosen(language);
        });
    }
    // The export saves the frame on show when the camera is pressed, and the figure stays
    // still while the file is chosen.
    connect(c_.ImFoto, &QToolButton::clicked, this, [this] {
        // The pause comes before the signal, because slots connected directly run inside the emit
        // and must find the figure already still.
        Show(session_.Pause());
        emit ExportImageRequested();
    });

    connect(c_.BtCalc, &QPushButton::clicked, this, &FKVO::Calculate);
    connect(c_.IdRnd, &QToolButton::clicked, this, &FKVO::GenerateMasses);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // textChanged also fires when code sets the text. SetBoxText holds the box's signals while
        // it writes, so only the user's typing arrives here.
        connect(c_.IdM[u], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { Show(session_.TypeMass(i, Utf8(text))); });
        connect(c_.IdM[u], &QLineEdit::returnPressed, this,
                [this, i] { Show(session_.EnterMass(i)); });
        // clicked, unlike toggled, is not emitted when code calls setChecked, so only the user's
        // own switch reaches the session.
        connect(c_.OpPla[u], &QCheckBox::clicked, this,
                [this, i](bool on) { Show(session_.SwitchPlane(i, on)); });
        // A plane may have no angle box, and then its pointer is null and nothing is wired.
        if (QComboBox* box = c_.LstA[u]) {
            // This reaction shows nothing itself. A half-typed angle is only handed to the
            // session, and ChooseAngle, on a list choice or Enter, brings the new view.
            connect(box, &QComboBox::editTextChanged, this,
                    [this, i](const QString& text) { session_.TypeAngle(i, Utf8(text)); });
            connect(box, &QComboBox::activated, this, [this, i] { Show(session_.ChooseAngle(i)); });
            // Enter is taken before the combo box sees it, so it is one reaction, not two.
            box->installEventFilter(this);
            // The box and its line edit are both watched, since either may be the one that
            // receives the key.
            box->lineEdit()->installEventFilter(this);
        }
    }
    c_.WireFriction(
        this, [this](bool on) { Show(session_.SetFriction(on)); },
        [this](int i, bool s, const QString& t) {
            Show(session_.TypeFrictionCoefficient(i, s, Utf8(t)));
        });
    // The user's edits, whatever line ends the box gives them, with CR LF.
    connect(c_.IdRsl, &QPlainTextEdit::textChanged, this, [this] {
        // The order of the three replacements matters. "a\r\nb\rc" first becomes "a\nb\rc", then
        // "a\nb\nc", and at last "a\r\nb\r\nc". Widening the line feeds without the first step
        // would turn CR LF into CR CR LF.
        QString text = c_.IdRsl->toPlainText();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        session_.EditResults(Utf8(text));
    });

    connect(c_.IdV0, &QLineEdit::textChanged, this,
            [this](const QString& text) { Show(session_.TypeInitialVelocity(Utf8(text))); });
    connect(c_.IdV0, &QLineEdit::returnPressed, this, &FKVO::UpdateMotion);
    connect(c_.IdT, &QLineEdit::textChanged, this,
            [this](const QString& text) { Show(session_.TypeTime(Utf8(text))); });
    connect(c_.IdT, &QLineEdit::returnPressed, this, &FKVO::UpdateMotion);
    // Dragging moves the value too (the bar tracks), so valueChanged alone covers it.
    connect(c_.BarrT, &QScrollBar::valueChanged, this,
            [this](int position) { Show(session_.MoveTimeBar(position)); });
    // toggled also fires for changes made by code, so ShowMotionPanel holds the box's signals when
    // it sets the check.
    connect(c_.OpAdd, &QCheckBox::toggled, this, [this](bool on) { session_.SetAddMotion(on); });
    WireAnimation();

    connect(c_.PB, &ui::PictureBox::MousePressed, c_.EtFoto, &QLabel::hide);
    // A new pixel ratio changes nothing in the session, so the figure is just drawn again from the
    // view it already has.
    connect(c_.PB, &ui::PictureBox::RatioChanged, this, &FKVO::RedrawFigure);

    for (QWidget* watched :
         std::initializer_list<QWidget*>{c_.client, c_.PPlans, c_.PPln[0], c_.PPln[1], c_.PPln[2],
                                         c_.IdRnd, c_.ImFoto, c_.BtGrd}) {
        // Without tracking, Qt sends mouse moves only while a button is held, and the hints would
        // not follow the pointer.
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

// The timer is created here but not started: ShowAnimation starts and stops it to match the view.
// It uses the pointer without a test, so this must run before the first Show.
void FKVO::WireAnimation() {
    animationTimer_ = new QTimer(this);
    animationTimer_->setObjectName(QStringLiteral("animationTimer"));
    animationTimer_->setTimerType(Qt::PreciseTimer);
    animationTimer_->setInterval(kFrameMs);
    // The session gets the clock's reading, not a count of ticks, so a late tick still carries the
    // right time.
    connect(animationTimer_, &QTimer::timeout, this, [this] { Show(session_.Frame(ClockS())); });
    const auto playOrPause = [this] { Show(session_.PlayOrPause(ClockS())); };
    connect(c_.BtAnim, &QToolButton::clicked, this, playOrPause);
    // Space anywhere in the panel except in its text boxes, where it types a blank.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), c_.PMov);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, playOrPause);
    connect(c_.LstVel, &QComboBox::currentIndexChanged, this,
            [this](int index) { Show(session_.ChooseSpeed(index, ClockS())); });
}

// Gives seconds from an arbitrary zero, so only differences between readings mean anything. A
// clock given in the options takes the place of the steady one, which is used because it does not
// jump when the system time is set.
double FKVO::ClockS() const {
    if (options_.animationClock) {
        return options_.animationClock();
    }
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void FKVO::GenerateMasses() {
    Show(session_.GenerateMasses());
}

// The results are on show before the file is written, so a failed write costs the user a message
// and not the results. Write gives back a text only on failure.
void FKVO::Calculate() {
    Show(session_.Calculate());
    if (const auto failure =
            resultsFile_.Write(session_.View().calculatedResults, InterfaceLanguage())) {
        boxes_.Inform(this, QString::fromStdString(*failure),
                      QString::fromUtf8(
                          languages::Text(languages::TextId::ProgramName, InterfaceLanguage())));
    }
}

// The new state is read from the check box, so the box must already hold it. Planes other than
// these two are ignored.
void FKVO::PlaneSwitched(int plane) {
    if (plane == engine::kHorizontalPlane || plane == engine::kRightPlane) {
        Show(session_.SwitchPlane(plane, c_.OpPla[static_cast<std::size_t>(plane)]->isChecked()));
    }
}

void FKVO::UpdateMotion() {
    Show(session_.UpdateMotion());
}

// The base class handles the activation first, so the focus set after it is the one that stays.
// Each return to the window therefore puts the user in the first mass box.
bool FKVO::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QMainWindow::event(event);
        c_.IdM[0]->setFocus(Qt::ActiveWindowFocusReason);
        return handled;
    }
    return QMainWindow::event(event);
}

// Returns true, which stops the event, only for Enter in an angle box; all else goes on to the
// base class. The left and right planes must both have a box, as lineEdit() is called on it
// untested.
bool FKVO::eventFilter(QObject* watched, QEvent* event) {
    for (const int i : {engine::kLeftPlane, engine::kRightPlane}) {
        QComboBox* box = c_.LstA[static_cast<std::size_t>(i)];
        if ((watched == box || watched == box->lineEdit()) && IsEnter(event)) {
            Show(session_.ChooseAngle(i));
            return true;
        }
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Enter) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Hints: each rule only shows or hides its label.
    if (watched == c_.IdRnd) {
        c_.EtRnd->show();
    } else if (watched == c_.ImFoto) {
        c_.EtFoto->show();
    } else if (watched == c_.BtGrd) {
        c_.EtGrd->show();
    } else if (type == QEvent::MouseMove && OverOwnSurface(watched, event)) {
        // A hint is not hidden when the pointer leaves its button, but at the next move over the
        // bare surface around it.
        if (watched == c_.PPlans || watched == c_.PPln[0] || watched == c_.PPln[1] ||
            watched == c_.PPln[2]) {
            c_.EtRnd->hide();
        } else if (watched == c_.client) {
            c_.EtFoto->hide();
            c_.EtGrd->hide();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The focus is set here as well as in event(), because a window that is already active gets no new
// activation.
void FKVO::FocusFirstMass() {
    activateWindow();
    c_.IdM[0]->setFocus(Qt::OtherFocusReason);
}

// Read from the session and not from the box, whose line ends differ: after an edit the session
// has been given CR LF.
QString FKVO::ResultsText() const {
    return QString::fromStdString(session_.View().resultsText);
}

const QImage& FKVO::FigureImage() const {
    return c_.PB->KeptImage();
}

QImage FKVO::FigureLogicalImage() const {
    return c_.PB->LogicalImage();
}

// Any number other than 0 means the second graph, so the index stays within the two.
const QImage& FKVO::GraphImage(int graph) const {
    return c_.Grf[graph == 0 ? 0 : 1]->KeptImage();
}

}  // namespace kavo::shell
