// The window's reactions: the "Datos" panel (masses, angles, planes, random masses), the
// hover hints, the focus on activation and the wiring of every event.
#include <QAction>
#include <QApplication>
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
#include <QToolButton>

#include "kavo/engine/Inputs.h"
#include "kavo/engine/Texts.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A move over a child control reaches its parents too; only the parent's own surface counts.
bool OverOwnSurface(QObject* watched, QEvent* event) {
    const auto* widget = static_cast<QWidget*>(watched);
    const auto* move = static_cast<QMouseEvent*>(event);
    return widget->childAt(move->position().toPoint()) == nullptr;
}

}  // namespace

void FKVO::WireEvents() {
    connect(OpGrd, &QAction::triggered, this, &FKVO::saveProblemRequested);
    connect(BtGrd, &QToolButton::clicked, this, &FKVO::saveProblemRequested);
    connect(OpObr, &QAction::triggered, this, &FKVO::openProblemsRequested);
    connect(OpSurt, &QAction::triggered, this, [] { EndProgram(); });
    connect(OpEdTools, &QAction::triggered, this, &FKVO::toolsEditorRequested);
    for (int k = 0; k < 12; ++k) {
        connect(ITool[static_cast<std::size_t>(k)], &QAction::triggered, this,
                [this, k] { emit toolRequested(k + 1); });
    }
    connect(OpAbout, &QAction::triggered, this, &FKVO::aboutRequested);
    connect(language_, &InterfaceLanguage::changed, this, [this](languages::Language language) {
        OpIdm[static_cast<std::size_t>(language)]->setChecked(true);
        ApplyCaptions();
    });
    for (std::size_t n = 0; n < OpIdm.size(); ++n) {
        const auto language = static_cast<languages::Language>(n);
        connect(OpIdm[n], &QAction::triggered, this, [this, language] {
            setInterfaceLanguage(language);
            emit interfaceLanguageChosen(language);
        });
    }
    // The export saves the frame on show when the camera is pressed, and the figure stays
    // still while the file is chosen.
    connect(ImFoto, &QToolButton::clicked, this, [this] {
        PauseAnimation();
        emit exportImageRequested();
    });

    connect(BtCalc, &QPushButton::clicked, this, &FKVO::Calculate);
    connect(IdRnd, &QToolButton::clicked, this, &FKVO::GenerateMasses);
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        connect(IdM[u], &QLineEdit::textChanged, this, [this, i] { MassChanged(i); });
        connect(IdM[u], &QLineEdit::returnPressed, this, [this, i] { MassEntered(i); });
        connect(OpPla[u], &QCheckBox::clicked, this, [this, i] { PlaneSwitched(i); });
        if (LstA[u]) {
            connect(LstA[u], &QComboBox::activated, this, [this, i] { AngleChosen(i); });
            // Enter is taken before the combo box sees it, so it is one reaction, not two.
            LstA[u]->installEventFilter(this);
            LstA[u]->lineEdit()->installEventFilter(this);
        }
    }

    connect(IdT, &QLineEdit::returnPressed, this, &FKVO::UpdateMotion);
    connect(IdV0, &QLineEdit::returnPressed, this, &FKVO::UpdateMotion);
    connect(IdV0, &QLineEdit::textChanged, this, &FKVO::ClearMotionResults);
    // Dragging moves the value too (the bar tracks), so valueChanged alone covers it; adding
    // sliderMoved would run every drag step twice.
    connect(BarrT, &QScrollBar::valueChanged, this, &FKVO::TimeBarMoved);

    connect(PB, &ui::PictureBox::mousePressed, EtFoto, &QLabel::hide);
    connect(PB, &ui::PictureBox::ratioChanged, this, &FKVO::RedrawFigure);

    for (QWidget* watched : std::initializer_list<QWidget*>{client, PPlans, PPln[0], PPln[1],
                                                            PPln[2], IdRnd, ImFoto, BtGrd}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

bool FKVO::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QMainWindow::event(event);
        IdM[0]->setFocus(Qt::ActiveWindowFocusReason);
        return handled;
    }
    return QMainWindow::event(event);
}

bool FKVO::eventFilter(QObject* watched, QEvent* event) {
    for (const int i : {engine::kLeftPlane, engine::kRightPlane}) {
        QComboBox* box = LstA[static_cast<std::size_t>(i)];
        if ((watched == box || watched == box->lineEdit()) && IsEnter(event)) {
            AngleChosen(i);
            return true;
        }
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Enter) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Hints: each rule only shows or hides its label.
    if (watched == IdRnd) {
        EtRnd->show();
    } else if (watched == ImFoto) {
        EtFoto->show();
    } else if (watched == BtGrd) {
        EtGrd->show();
    } else if (type == QEvent::MouseMove && OverOwnSurface(watched, event)) {
        if (watched == PPlans || watched == PPln[0] || watched == PPln[1] || watched == PPln[2]) {
            EtRnd->hide();
        } else if (watched == client) {
            EtFoto->hide();
            EtGrd->hide();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

engine::PlaneInput FKVO::PlaneInputOf(int plane) const {
    const auto u = static_cast<std::size_t>(plane);
    engine::PlaneInput input;
    input.massText = IdM[u]->text().toStdString();
    if (LstA[u]) {
        input.angleText = LstA[u]->currentText().toStdString();
    }
    return input;
}

std::array<engine::PlaneInput, 3> FKVO::PlaneInputs() const {
    return {PlaneInputOf(0), PlaneInputOf(1), PlaneInputOf(2)};
}

void FKVO::ShowPlaneDisplay(int plane, const engine::PlaneDisplay& display) {
    const auto u = static_cast<std::size_t>(plane);
    if (display.forcesShown) {
        IdP[u]->setText(QString::fromStdString(display.weight));
        if (IdPx[u]) {
            IdPx[u]->setText(QString::fromStdString(display.along));
            IdPy[u]->setText(QString::fromStdString(display.across));
        }
    }
    PF[u]->setVisible(display.forcesShown);
}

void FKVO::ShowMessage(const engine::Message& message) {
    boxes_.inform(this, QString::fromStdString(message.text),
                  QString::fromStdString(message.title));
}

bool FKVO::ReadPlane(int plane) {
    engine::PlaneDisplay display;
    std::optional<engine::Message> message;
    const bool ok = engine::ReadPlane(problem_, plane, PlaneInputOf(plane), display, message,
                                      interfaceLanguage());
    ShowPlaneDisplay(plane, display);
    if (message) {
        ShowMessage(*message);
    }
    return ok;
}

void FKVO::MassChanged(int plane) {
    ResetResults();
    ReadPlane(plane);
}

void FKVO::MassEntered(int plane) {
    ReadPlane(plane);
}

void FKVO::AngleChosen(int plane) {
    QComboBox* box = LstA[static_cast<std::size_t>(plane)];
    if (!box) {
        return;
    }
    const engine::AngleChoice choice =
        engine::ChooseAngle(problem_, plane, box->currentText().toStdString(), interfaceLanguage());
    if (choice.message) {
        ShowMessage(*choice.message);
    }
    if (!choice.accepted) {
        return;
    }
    RedrawFigure();
    WriteSymbolicEquations();
    ResetResults();
    ReadPlane(plane);
}

// A switched-off plane's boxes take the frame's colour for text and background alike, so
// their values cannot be seen; switched on, they are ordinary boxes again.
void FKVO::PaintSwitchedBox(QWidget* box, bool on) {
    const QColor background =
        on ? QApplication::palette().color(QPalette::Base) : kSwitchedOffColour;
    const QColor text = on ? QColor(0, 0, 0) : kSwitchedOffColour;
    SetColour(box, QPalette::Base, background, true);
    SetColour(box, QPalette::Text, text, true);
    SetColour(box, QPalette::ButtonText, text, true);
    SetColour(box, QPalette::Button, background, true);
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        PaintSwitchedBox(combo->lineEdit(), on);
    }
}

void FKVO::PlaneSwitched(int plane) {
    if (plane != engine::kHorizontalPlane && plane != engine::kRightPlane) {
        return;
    }
    const auto u = static_cast<std::size_t>(plane);
    const bool on = OpPla[u]->isChecked();
    PPln[u]->setEnabled(on);
    EtM[u]->setEnabled(on);
    const bool forcesShown = engine::SwitchPlane(problem_, plane, on);
    PF[u]->setVisible(forcesShown);
    PaintSwitchedBox(IdM[u], on);
    if (LstA[u]) {
        EtG[u]->setEnabled(on);
        PaintSwitchedBox(LstA[u], on);
    }
    SetResultsText(QString());
    WriteSymbolicEquations();
    RedrawFigure();
    ResetResults();
}

void FKVO::GenerateMasses() {
    const auto texts = engine::GenerateMassTexts(problem_, random_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] && PPln[i]->isEnabled()) {
            IdM[i]->setText(QString::fromStdString(*texts[i]));  // runs the mass-changed reaction
        }
    }
    ResetResults();
    std::array<std::optional<engine::PlaneDisplay>, 3> displays;
    std::optional<engine::Message> message;
    engine::CheckData(problem_, PlaneInputs(), displays, message, interfaceLanguage());
    for (int i = 0; i < 3; ++i) {
        if (const auto& display = displays[static_cast<std::size_t>(i)]) {
            ShowPlaneDisplay(i, *display);
        }
    }
    if (message) {
        ShowMessage(*message);
    }
}

void FKVO::ResetResults() {
    SetResultsText(QString());
    ShowMotionPanel(false);
    OpGrd->setEnabled(false);
    BtGrd->hide();
}

figure::FigureInput FKVO::FigureInputNow() const {
    figure::FigureInput input;
    input.alphaDeg = problem_.Angle[0];
    input.betaDeg = problem_.Angle[2];
    input.horizontalPlaneUsed = problem_.OpPla[1];
    input.rightPlaneUsed = problem_.OpPla[2];
    input.caseCode = problem_.CaseCode;
    return input;
}

void FKVO::RedrawFigure() {
    UpdateFigureDescription();
    if (animation_.shown) {
        ShowFigureAtTravel(animation_.travel);
        return;
    }
    figure::RedrawFigure(PB->canvas(), figureLayout_, FigureInputNow());
    PB->update();
}

void FKVO::WriteSymbolicEquations() {
    const engine::SymbolicEquations equations = engine::WriteSymbolicEquations(problem_);
    std::array<std::string, 4> previous;
    for (std::size_t k = 0; k < previous.size(); ++k) {
        previous[k] = EtEq[k]->text().toStdString();
    }
    const std::array<std::string, 4> captions = equations.AppliedTo(previous);
    for (std::size_t k = 0; k < captions.size(); ++k) {
        EtEq[k]->setText(QString::fromStdString(captions[k]));
        FitLabelWidth(EtEq[k], EtEq[k]->property("designWidth").toInt());
    }
    EtEq[1]->setVisible(equations.secondVisible);
    EtEq[2]->setVisible(equations.thirdVisible);
    equationsWritten_ = true;
}

// IdRsl shows the text with plain line breaks; the engine's own text, with its CR LF, is
// kept beside it, and resultsText() gives back CR LF for whatever the box holds.
void FKVO::SetResultsText(const QString& engineText) {
    calculatedResults_ = engineText;
    QString shown = engineText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    IdRsl->setPlainText(shown);
}

engine::ProblemWindowTexts FKVO::problemWindowTexts() const {
    engine::ProblemWindowTexts texts;
    texts.addMotion = OpAdd->isChecked();
    texts.timeBarPosition = BarrT->value();
    texts.timeText = IdT->text().toStdString();
    texts.initialVelocityText = IdV0->text().toStdString();
    texts.resultsText = resultsText().toStdString();
    texts.velocityText = IdV->text().toStdString();
    texts.displacementText = IdDX->text().toStdString();
    return texts;
}

void FKVO::FocusFirstMass() {
    activateWindow();
    IdM[0]->setFocus(Qt::OtherFocusReason);
}

QString FKVO::resultsText() const {
    QString text = IdRsl->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

const QImage& FKVO::figureImage() const {
    return PB->keptImage();
}

QImage FKVO::figureLogicalImage() const {
    return PB->logicalImage();
}

const QImage& FKVO::graphImage(int graph) const {
    return Grf[graph == 0 ? 0 : 1]->keptImage();
}

}  // namespace kavo::shell
