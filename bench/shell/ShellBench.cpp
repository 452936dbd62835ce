// The main window's start-up to its first paint against a bare QMainWindow, and each of its
// handlers against a quarter of a 60 Hz frame (4 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cstdlib>
#include <memory>

#include "MainWindowControls.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"

using namespace kavo::testing;

namespace {

class SilentBoxes final : public kavo::platform::MessageBoxes {
  public:
    // Does nothing, so a message from the window cannot hold up a benchmark waiting for an answer.
    void Inform(QWidget*, const QString&, const QString&) override {}
};

SilentBoxes boxes;

// Counts the paint events a window receives.
class PaintWatcher final : public QObject {
  public:
    // Stays true once set: it records that a paint came, not how many.
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        // False lets the event go on to the window, which still paints itself.
        return false;
    }
};

// From building the window to its first paint on the screen (the offscreen platform here).
template <typename Window, typename... Args>
void ShowUntilPainted(benchmark::State& state, Args&... args) {
    // The window is built and destroyed inside the loop, so each round times its destruction as
    // well.
    for (auto _ : state) {
        Window window(args...);
        PaintWatcher watcher;
        // Installed before show() so that the first paint cannot be missed.
        window.installEventFilter(&watcher);
        window.show();
        while (!watcher.painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
}

class BareMainWindow final : public QMainWindow {
  public:
    BareMainWindow() { resize(730, 671); }
};

void BM_StartUpToFirstPaint_BareMainWindow(benchmark::State& state) {
    ShowUntilPainted<BareMainWindow>(state);
}
BENCHMARK(BM_StartUpToFirstPaint_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstPaint_FKVO(benchmark::State& state) {
    ShowUntilPainted<kavo::shell::FKVO>(state, boxes);
}
BENCHMARK(BM_StartUpToFirstPaint_FKVO)->Unit(benchmark::kMillisecond);

// Fills in three masses and calculates, but never shows the window. Callers do this before their
// loop, so it is not timed.
std::unique_ptr<kavo::shell::FKVO> SolvedWindow() {
    auto window = std::make_unique<kavo::shell::FKVO>(boxes);
    IdM(*window, 0)->setText(QStringLiteral("10"));
    IdM(*window, 1)->setText(QStringLiteral("20"));
    IdM(*window, 2)->setText(QStringLiteral("30"));
    window->Calculate();
    return window;
}

void BM_Handler_MassTyped(benchmark::State& state) {
    auto window = SolvedWindow();
    bool odd = false;
    for (auto _ : state) {
        // Setting a line edit to the text it already has emits no textChanged, so the value
        // alternates: 22, 21, 22 and so on.
        IdM(*window, 1)->setText(odd ? QStringLiteral("21") : QStringLiteral("22"));
        odd = !odd;
    }
}
BENCHMARK(BM_Handler_MassTyped)->Unit(benchmark::kMicrosecond);

void BM_Handler_PlaneSwitched(benchmark::State& state) {
    auto window = SolvedWindow();
    for (auto _ : state) {
        // toggle() emits toggled but not clicked; the handler is then called directly. Rounds
        // alternate between the two states of the plane, so the time is a mean of both.
        OpPla(*window, 2)->toggle();
        window->PlaneSwitched(2);
    }
}
BENCHMARK(BM_Handler_PlaneSwitched)->Unit(benchmark::kMicrosecond);

void BM_Handler_Calc(benchmark::State& state) {
    auto window = SolvedWindow();
    for (auto _ : state) {
        window->Calculate();
    }
}
BENCHMARK(BM_Handler_Calc)->Unit(benchmark::kMicrosecond);

void BM_Handler_TimeBarMoved(benchmark::State& state) {
    auto window = SolvedWindow();
    bool odd = false;
    for (auto _ : state) {
        // The value has to differ each round, since setting an equal one emits no valueChanged.
        BarrT(*window)->setValue(odd ? 100 : 600);
        odd = !odd;
    }
}
BENCHMARK(BM_Handler_TimeBarMoved)->Unit(benchmark::kMicrosecond);

// A huge typed time: the bar goes to its end and the graphs cap their segments.
void BM_Handler_TimeOneBillionSeconds(benchmark::State& state) {
    auto window = SolvedWindow();
    for (auto _ : state) {
        {
            // Puts the bar back to 0 without its signals, so that no handler runs for the reset.
            // The inner scope ends the blocking before the time is typed.
            const QSignalBlocker quiet(BarrT(*window));
            BarrT(*window)->setValue(0);
        }
        IdT(*window)->setText(QStringLiteral("1e9"));
        // Called directly, so the update runs in every round whether or not setText found a new
        // text.
        window->UpdateMotion();
    }
}
BENCHMARK(BM_Handler_TimeOneBillionSeconds)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform; a value already in the
    // environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // Lives until main returns, since the benchmarks create widgets. It takes Qt's own options out
    // of argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    kavo::shell::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
