// One frame of the motion animation against the figure's redraw of today, in the same run.
// A frame moves the time bar a tenth of a second on: IdT, V and DX written, both graphs drawn
// again up to that time, and the figure drawn with the bodies at that displacement.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/QPainterCanvas.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Look.h"

namespace {

class SilentBoxes final : public kavo::platform::MessageBoxes {
  public:
    void Inform(QWidget*, const QString&, const QString&) override {}
};

SilentBoxes boxes;

template <typename T>
T* Find(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    if (found == nullptr) {
        std::abort();
    }
    return found;
}

kavo::figure::FigureInput AllPlanes() {
    kavo::figure::FigureInput in;
    in.alphaDeg = 60;
    in.betaDeg = 60;
    return in;
}

// The figure box as the window makes it.
kavo::figure::QPainterCanvas FigureBox() {
    return kavo::figure::QPainterCanvas(
        kavo::figure::FigureBoxStyle(kavo::ui::MakeFont({kavo::ui::kSansSerif, 8.25})));
}

// The reference: the still figure as every redraw draws it today.
void BM_FigureRedraw(benchmark::State& state) {
    kavo::figure::QPainterCanvas canvas = FigureBox();
    const kavo::figure::FigureLayout layout = kavo::figure::DesignedFigureLayout();
    const kavo::figure::FigureInput in = AllPlanes();
    for (auto _ : state) {
        kavo::figure::RedrawFigure(canvas, layout, in);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}
BENCHMARK(BM_FigureRedraw)->Unit(benchmark::kMicrosecond);

// The same figure with the bodies moved, across the whole room.
void BM_FigureAtTravel(benchmark::State& state) {
    kavo::figure::QPainterCanvas canvas = FigureBox();
    const kavo::figure::FigureLayout layout = kavo::figure::DesignedFigureLayout();
    const kavo::figure::FigureInput in = AllPlanes();
    const kavo::figure::TravelRoom room = kavo::figure::RoomForTravel(layout, in);
    double travel = room.backward.travel;
    for (auto _ : state) {
        kavo::figure::RedrawFigureAtTravel(canvas, layout, in, travel);
        benchmark::DoNotOptimize(canvas.Image().constBits());
        travel += 0.1;
        if (travel > room.forward.travel) {
            travel = room.backward.travel;
        }
    }
}
BENCHMARK(BM_FigureAtTravel)->Unit(benchmark::kMicrosecond);

// A solved window whose motion runs to the end of the bar: equal pulls both ways (a = 0) and
// Vo = 0.2 m/s, so the graphs grow to a hundred seconds and the bodies move on every frame.
struct PlayingWindow {
    double clockS = 0;
    std::unique_ptr<kavo::shell::FKVO> window;
    QTimer* timer = nullptr;

    PlayingWindow() {
        kavo::shell::WindowOptions options;
        options.animationClock = [this] { return clockS; };
        window = std::make_unique<kavo::shell::FKVO>(boxes, std::move(options));
        const char* masses[] = {"10", "20", "10"};
        for (int i = 0; i < 3; ++i) {
            Find<QLineEdit>(*window, QStringLiteral("IdM(%1)").arg(i).toUtf8().constData())
                ->setText(QString::fromUtf8(masses[i]));
        }
        window->Calculate();
        Find<QLineEdit>(*window, "IdV0")->setText(QStringLiteral("0.2"));
        timer = Find<QTimer>(*window, "animationTimer");
        Find<QToolButton>(*window, "BtAnim")->click();
    }
    // The clock a tenth of a second on, and the frame that the timer would run.
    void Frame() {
        clockS += 0.1;
        if (!timer->isActive()) {
            Find<QToolButton>(*window, "BtAnim")->click();  // at the bar's end: from 0 again
        }
        QMetaObject::invokeMethod(timer, "timeout");
    }
};

void BM_AnimationFrame(benchmark::State& state) {
    PlayingWindow playing;
    for (auto _ : state) {
        playing.Frame();
    }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

// A tick of the timer between two tenths of the motion's time, when the bar does not move:
// the clock a millisecond on, the session's frame and the view compared with what is shown.
void BM_AnimationTickBetweenTenths(benchmark::State& state) {
    PlayingWindow playing;
    for (auto _ : state) {
        playing.clockS += 0.001;
        if (!playing.timer->isActive()) {
            Find<QToolButton>(*playing.window, "BtAnim")->click();
        }
        QMetaObject::invokeMethod(playing.timer, "timeout");
    }
}
BENCHMARK(BM_AnimationTickBetweenTenths)->Unit(benchmark::kMicrosecond);

// The frame and the paint of what it changed, on the window shown.
void BM_AnimationFramePainted(benchmark::State& state) {
    PlayingWindow playing;
    playing.window->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        playing.Frame();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AnimationFramePainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    kavo::shell::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
