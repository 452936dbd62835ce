// Showing the session's view: each control takes its part, written only where it differs from
// what the control shows, and with the control's signals held, so a shown text never comes back
// as a user's action.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "kavo/languages/Catalogue.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Images.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

using languages::TextId;
using session::SessionView;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Setting a text moves the cursor to the end, so a box that already holds the wanted text is left
// alone. This lets the user type in the middle of a number while every keystroke comes back
// through Show.
void SetBoxText(QLineEdit* box, const std::string& text) {
    const QString wanted = Q(text);
    if (box->text() != wanted) {
        const QSignalBlocker quiet(box);
        box->setText(wanted);
    }
}

QString Caption(TextId id, languages::Language language) {
    return QString::fromUtf8(languages::Text(id, language));
}

}  // namespace

// Each part compares the view with the last one shown; was is null the first time. again makes the
// captions and descriptions be written even where they have not changed. was points into shown_,
// so shown_ may be replaced only after the last comparison.
void FKVO::Show(const SessionView& view, bool again) {
    const SessionView* was = shown_ ? &*shown_ : nullptr;
    ShowPlanes(view, was);
    c_.ShowFriction(view);
    if (view.equationsWritten) {
        ShowEquations(view, again || !was || !was->equationsWritten ? nullptr : was);
    }
    // The box gives its text with plain line feeds. Without this step a stored "a\r\nb" would
    // never equal the box's "a\nb", and each Show would set the text anew, losing the cursor and
    // the undo history.
    QString results = Q(view.resultsText);
    results.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (c_.IdRsl->toPlainText() != results) {
        const QSignalBlocker quiet(c_.IdRsl);
        c_.IdRsl->setPlainText(results);
    }
    calculatedResults_ = Q(view.calculatedResults);
    // The first view leaves both controls as they were built; only a later change touches them.
    if (was && view.saveOffered != was->saveOffered) {
        c_.OpGrd->setEnabled(view.saveOffered);
        c_.BtGrd->setVisible(view.saveOffered);
        c_.BtGrd->raise();
    }
    ShowMotionPanel(view, was, again);
    ShowGraphs(view, was, again);
    // A changed figureDrawn is what asks for a new drawing. A view that differed only in its
    // figure or travel would leave the old picture standing.
    if (!was || view.figureDrawn != was->figureDrawn) {
        DrawFigure(view);
    }
    if (again || !was || view.figureDescription != was->figureDescription) {
        c_.PB->setAccessibleDescription(Q(view.figureDescription));
    }
    ShowAnimation(view, was, again);

    // A message box waits for the user: the controls show the view before it opens.
    const std::vector<engine::Message> messages = view.messages;
    // Events still run while a box is open, so a timer tick can call Show again from inside the
    // loop below. shown_ is therefore already up to date for that inner comparison, and the loop
    // reads its own copy of the messages.
    shown_ = view;
    for (const engine::Message& message : messages) {
        boxes_.Inform(this, Q(message.text), Q(message.title));
    }
}

void FKVO::ShowPlanes(const SessionView& view, const SessionView* was) {
    for (std::size_t i = 0; i < view.planes.size(); ++i) {
        const session::PlaneView& plane = view.planes[i];
        SetBoxText(c_.IdM[i], plane.massText);
        // Holding the signals keeps editTextChanged from handing this text back to TypeAngle as if
        // it had been typed.
        if (QComboBox* box = c_.LstA[i]; box && box->currentText() != Q(plane.angleText)) {
            const QSignalBlocker quiet(box);
            box->setEditText(Q(plane.angleText));
        }
        if (was && plane.on != was->planes[i].on) {
            c_.ShowPlaneSwitched(i, plane.on);
        }
        SetBoxText(c_.IdP[i], plane.weight);
        // The two component boxes come as a pair, so testing the first covers both.
        if (c_.IdPx[i]) {
            SetBoxText(c_.IdPx[i], plane.along);
            SetBoxText(c_.IdPy[i], plane.across);
        }
        c_.PF[i]->setVisible(plane.forcesShown);
    }
}

// was is null when every label is to be written: the first time, or over the table's captions.
void FKVO::ShowEquations(const SessionView& view, const SessionView* was) {
    for (std::size_t k = 0; k < view.equations.size(); ++k) {
        if (!was || view.equations[k] != was->equations[k]) {
            c_.EtEq[k]->setText(Q(view.equations[k]));
            FitLabelWidth(c_.EtEq[k]);
        }
    }
    // These run on every call, outside the text comparison, because an equation may appear or
    // vanish while its text stays the same.
    c_.EtEq[1]->setVisible(view.secondEquationShown);
    c_.EtEq[2]->setVisible(view.thirdEquationShown);
}

void FKVO::ShowMotionPanel(const SessionView& view, const SessionView* was, bool again) {
    const bool on = view.motionPanelOn;
    // The panel off is painted again at every withdrawal, as its colours may have changed.
    if (was && (on != was->motionPanelOn || !on)) {
        c_.ShowMotionPanel(on, ResultColour(on));
    }
    // While the panel is off the caption is not kept up to date, so it is written whenever the
    // panel comes on, even if the text equals the last view's.
    if (on && (again || !was || !was->motionPanelOn || view.accelCaption != was->accelCaption)) {
        c_.EtA->setText(Q(view.accelCaption));
        FitLabelWidth(c_.EtA);
    }
    SetBoxText(c_.IdV0, view.initialVelocityText);
    SetBoxText(c_.IdT, view.timeText);
    SetBoxText(c_.IdV, view.velocityText);
    SetBoxText(c_.IdDX, view.displacementText);
    // With signals on, moving the bar would call MoveTimeBar, and a time typed by the user would
    // reach the session again as a drag of the bar.
    if (c_.BarrT->value() != view.timeBarPosition) {
        const QSignalBlocker quiet(c_.BarrT);
        c_.BarrT->setValue(view.timeBarPosition);
    }
    if (!was || view.addMotionShown != was->addMotionShown) {
        c_.OpAdd->setVisible(view.addMotionShown);
    }
    if (c_.OpAdd->isChecked() != view.addMotion) {
        const QSignalBlocker quiet(c_.OpAdd);
        c_.OpAdd->setChecked(view.addMotion);
    }
}

void FKVO::ShowGraphs(const SessionView& view, const SessionView* was, bool again) {
    for (std::size_t g = 0; g < view.graphs.size(); ++g) {
        const session::GraphView& graph = view.graphs[g];
        // With no earlier view the count is compared with 0, so a first view whose graph was never
        // drawn leaves the canvas untouched.
        if (graph.drawn != (was ? was->graphs[g].drawn : 0U)) {
            figure::QPainterCanvas& canvas = c_.Grf[g]->Canvas();
            switch (graph.drawing) {
                case session::GraphDrawing::Empty:
                    canvas.Clear();
                    break;
                case session::GraphDrawing::Grid:
                    graphScale_[g].width = 100;  // a fresh panel's graphs start at 100 s wide
                    figure::DrawGraphGrid(canvas, graphScale_[g]);
                    break;
                case session::GraphDrawing::Curve:
                    // The scale is carried over from one curve to the next and is set back only by
                    // the grid case above. friction is passed as a null pointer when the graph has
                    // none.
                    figure::MotionGraph(canvas, graphScale_[g], static_cast<int>(g),
                                        graph.initialVelocity, graph.accel, graph.time,
                                        graph.friction ? &*graph.friction : nullptr);
                    break;
            }
            // Drawing changes only the canvas; update() asks Qt to paint it on the screen.
            c_.Grf[g]->update();
        }
        // A new description is news to a screen reader: said only when it changes.
        if (again || !was || graph.description != was->graphs[g].description) {
            c_.Grf[g]->setAccessibleDescription(Q(graph.description));
        }
    }
}

void FKVO::DrawFigure(const SessionView& view) {
    // The test is whether a travel is present, not its value: a travel of 0 still takes this
    // branch.
    if (view.travel) {
        figure::RedrawFigureAtTravel(c_.PB->Canvas(), session_.FigureLayout(), view.figure,
                                     *view.travel);
    } else {
        figure::RedrawFigure(c_.PB->Canvas(), session_.FigureLayout(), view.figure);
    }
    c_.PB->update();
}

// Draws without comparing, for cases where the picture must be renewed though figureDrawn has not
// changed.
void FKVO::RedrawFigure() {
    DrawFigure(session_.View());
}

void FKVO::ShowAnimation(const SessionView& view, const SessionView* was, bool again) {
    const session::AnimationView& animation = view.animation;
    // The timer is started only when idle, because start() on a running timer begins its interval
    // again, and Show runs on every tick.
    if (animation.playing && !animationTimer_->isActive()) {
        animationTimer_->start();
    } else if (!animation.playing && animationTimer_->isActive()) {
        animationTimer_->stop();
    }
    const languages::Language language = view.language;
    if (again || !was || animation.playing != was->animation.playing) {
        // The name tells what a press will do, so it is the pause text while the motion plays.
        const QString name =
            Caption(animation.playing ? TextId::PauseMotion : TextId::PlayMotion, language);
        c_.BtAnim->setAccessibleName(name);
        c_.BtAnim->setToolTip(name);
        const qreal ratio = devicePixelRatioF();
        c_.BtAnim->setIcon(QIcon(animation.playing ? PauseImage(ratio) : PlayImage(ratio)));
        c_.LstVel->setAccessibleName(Caption(TextId::AnimationSpeed, language));
    }
    if (c_.LstVel->currentIndex() != animation.speedIndex) {
        // Without this, currentIndexChanged would call ChooseSpeed for a speed the session itself
        // has just given.
        const QSignalBlocker quiet(c_.LstVel);
        c_.LstVel->setCurrentIndex(animation.speedIndex);
    }
    // The label is written only once the motion has ended. A message that changed earlier was not
    // written then, so the step from not ended to ended must write it even if it equals the last
    // view's.
    if (animation.ended && (again || !was || animation.endMessage != was->animation.endMessage ||
                            !was->animation.ended)) {
        c_.EtAnim->setText(Q(animation.endMessage));
        ui::FitLabelWidth(c_.EtAnim);
    }
    c_.EtAnim->setVisible(animation.ended);
}

}  // namespace kavo::shell
