// The animation of the motion: Play runs the panel's time from the bar's time on, and the
// figure shows the bodies where the displacement box says they are, until a body reaches a
// pulley or the end of its plane, or the time bar ends.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "kavo/engine/MotionPanel.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/Images.h"
#include "kavo/ui/Controls.h"
#include "kavo/ui/Look.h"

namespace kavo::shell {

namespace {

using languages::TextId;

// About 60 frames a second.
constexpr int kFrameMs = 16;

struct Speed {
    TextId caption;
    double factor;
};
constexpr std::array<Speed, 4> kSpeeds = {{{TextId::SpeedHalf, 0.5},
                                           {TextId::SpeedOne, 1},
                                           {TextId::SpeedTwo, 2},
                                           {TextId::SpeedFive, 5}}};
constexpr int kRealTime = 1;

TextId StopText(figure::TravelEnd end) {
    switch (end) {
        case figure::TravelEnd::Pulley:
            return TextId::StopAtPulley;
        case figure::TravelEnd::PlaneFoot:
            return TextId::StopAtPlaneFoot;
        case figure::TravelEnd::PlaneTop:
            return TextId::StopAtPlaneTop;
        case figure::TravelEnd::TableEnd:
            return TextId::StopAtTableEnd;
        case figure::TravelEnd::FigureEdge:
            return TextId::StopAtFigureEdge;
    }
    return TextId::StopAtPulley;
}

// The time of the animation's last frame, to the hundredth that the message gives too.
std::string EndTimeText(double timeS) {
    return numbers::FormatPattern(timeS, "##0.##");
}

}  // namespace

void FKVO::SetUpAnimation() {
    BtAnim = client->findChild<QToolButton*>(QStringLiteral("BtAnim"));
    LstVel = client->findChild<QComboBox*>(QStringLiteral("LstVel"));
    EtAnim = client->findChild<QLabel*>(QStringLiteral("EtAnim"));
    Q_ASSERT(BtAnim && LstVel && EtAnim);
    for (const Speed& speed : kSpeeds) {
        LstVel->addItem(Caption(speed.caption), speed.factor);
    }
    LstVel->setCurrentIndex(kRealTime);

    animation_.timer = new QTimer(this);
    animation_.timer->setObjectName(QStringLiteral("animationTimer"));
    animation_.timer->setTimerType(Qt::PreciseTimer);
    animation_.timer->setInterval(kFrameMs);
    connect(animation_.timer, &QTimer::timeout, this, &FKVO::AnimationFrame);
    connect(BtAnim, &QToolButton::clicked, this, &FKVO::PlayOrPause);
    // Space anywhere in the panel except in its text boxes, where it types a blank.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), PMov);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, &FKVO::PlayOrPause);
    connect(LstVel, &QComboBox::currentIndexChanged, this, [this] {
        const double speed = LstVel->currentData().toDouble();
        if (animation_.timer->isActive()) {
            // Carry on from the time reached, at the new speed.
            const double now = AnimationClockS();
            animation_.fromTimeS += animation_.speed * (now - animation_.fromClockS);
            animation_.fromClockS = now;
        }
        animation_.speed = speed;
    });
    // A time typed while the motion plays is the user's: the animation waits.
    connect(IdT, &QLineEdit::textEdited, this, &FKVO::PauseAnimation);
    ApplyAnimationCaptions();
}

void FKVO::ShowAnimationControls(bool on) {
    BtAnim->setVisible(on);
    LstVel->setVisible(on);
}

double FKVO::AnimationClockS() const {
    if (options_.animationClock) {
        return options_.animationClock();
    }
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void FKVO::PlayOrPause() {
    if (!PMov->isEnabled()) {
        return;
    }
    if (animation_.timer->isActive()) {
        PauseAnimation();
    } else {
        PlayAnimation();
    }
}

void FKVO::PlayAnimation() {
    const std::string vo = IdV0->text().toStdString();
    engine::MotionReadout readout =
        engine::ReadMotion(vo, IdT->text().toStdString(), problem_.Accel);
    if (!readout.accepted) {
        // No time to start from yet (an empty box): start at 0.
        readout = engine::ReadMotion(vo, "0", problem_.Accel);
        if (!readout.accepted) {
            return;
        }
    }
    const figure::TravelRoom room = figure::RoomForTravel(figureLayout_, FigureInputNow());
    animation_.stop = figure::FirstStop(room, readout.initialVelocity, problem_.Accel);
    animation_.endTimeS = animation_.stop ? animation_.stop->timeS : figure::kMotionHorizonS;
    // From the bar's time; from the start again once the motion has run to its end.
    int position = engine::TimeBarPosition(std::max(readout.time, 0.0)).value_or(0);
    if (position / 10.0 >= animation_.endTimeS) {
        position = 0;
    }
    animation_.fromTimeS = position / 10.0;
    animation_.fromClockS = AnimationClockS();
    animation_.speed = LstVel->currentData().toDouble();
    animation_.shown = true;
    animation_.ended = false;
    EtAnim->hide();
    animation_.timer->start();
    ApplyAnimationCaptions();

    // The first frame, through the bar's own reaction even when the bar is there already.
    animation_.moving = true;
    if (BarrT->value() != position) {
        BarrT->setValue(position);
    } else {
        TimeBarMoved(position);
    }
    animation_.moving = false;
}

void FKVO::PauseAnimation() {
    if (!animation_.timer->isActive()) {
        return;
    }
    animation_.timer->stop();
    ApplyAnimationCaptions();
}

void FKVO::EndAnimation() {
    if (!animation_.shown) {
        return;
    }
    animation_.timer->stop();
    animation_.shown = false;
    animation_.ended = false;
    EtAnim->hide();
    ApplyAnimationCaptions();
    RedrawFigure();
}

// Each frame moves the time bar when the motion's time has reached its next tenth, and the
// bar's reaction shows that time in IdT, V, DX, the graphs and the figure. The last frame
// shows the exact end time instead.
void FKVO::AnimationFrame() {
    const double elapsed = AnimationClockS() - animation_.fromClockS;
    const double t = animation_.fromTimeS + animation_.speed * std::max(elapsed, 0.0);
    if (t >= animation_.endTimeS) {
        ShowAnimationEnd();
        return;
    }
    const int position = engine::TimeBarPosition(t).value_or(0);
    if (position != BarrT->value()) {
        animation_.moving = true;
        BarrT->setValue(position);
        animation_.moving = false;
    }
}

void FKVO::ShowAnimationEnd() {
    animation_.timer->stop();
    animation_.ended = true;
    const std::string text = EndTimeText(animation_.endTimeS);
    double shown = 0;
    numbers::ParseTypedNumber(text, shown);
    {
        // The bar goes where UpdateMotion puts it for this time, so IdT keeps the hundredths.
        const QSignalBlocker quiet(BarrT);
        BarrT->setValue(engine::TimeBarPosition(shown).value_or(0));
    }
    IdT->setText(QString::fromStdString(text));
    UpdateMotion();
    ApplyAnimationCaptions();
    EtAnim->show();
}

void FKVO::ShowFigureAtTravel(double travel) {
    animation_.travel = travel;
    figure::RedrawFigureAtTravel(PB->canvas(), figureLayout_, FigureInputNow(), travel);
    PB->update();
}

void FKVO::ApplyAnimationCaptions() {
    const bool playing = animation_.timer->isActive();
    const QString name = Caption(playing ? TextId::PauseMotion : TextId::PlayMotion);
    BtAnim->setAccessibleName(name);
    BtAnim->setToolTip(name);
    const qreal ratio = devicePixelRatioF();
    BtAnim->setIcon(QIcon(playing ? PauseImage(ratio) : PlayImage(ratio)));
    LstVel->setAccessibleName(Caption(TextId::AnimationSpeed));
    if (!animation_.ended) {
        return;
    }
    const std::string time = EndTimeText(animation_.endTimeS);
    std::string message;
    if (animation_.stop) {
        const std::string body = "m" + std::to_string(animation_.stop->limit.body + 1);
        message = languages::Fill(
            languages::Text(StopText(animation_.stop->limit.end), interfaceLanguage()),
            {body, time});
    } else {
        message =
            languages::Fill(languages::Text(TextId::StopAtTimeEnd, interfaceLanguage()), {time});
    }
    EtAnim->setText(QString::fromStdString(message));
    ui::FitLabelWidth(EtAnim);
}

}  // namespace kavo::shell
