// One full calculation of the worked example against a single number pattern, measured in
// the same run so the figure is a ratio.
#include <benchmark/benchmark.h>

#include <array>

#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/numbers/Numbers.h"

namespace {

using namespace kavo::engine;

const std::array<PlaneInput, 3> kInputs{{{"10", " 30"}, {"20", ""}, {"30", " 60"}}};

// Reference: one weight box text.
void BM_FormatPatternReference(benchmark::State& state) {
    double weight = 98.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(weight);
        benchmark::DoNotOptimize(kavo::numbers::FormatPattern(weight, "##0. #"));
    }
}
BENCHMARK(BM_FormatPatternReference);

void BM_FullCalculation(benchmark::State& state) {
    Problem problem;
    ProblemWindowTexts window;
    window.addMotion = true;
    window.timeBarPosition = 50;
    window.timeText = "5";
    window.initialVelocityText = "0";
    window.velocityText = "17.2";
    window.displacementText = "42.9";
    ProblemRecord record;
    for (auto _ : state) {
        std::array<std::optional<PlaneDisplay>, 3> displays;
        std::optional<Message> message;
        if (!CheckData(problem, kInputs, displays, message)) {
            state.SkipWithError("worked example refused");
            break;
        }
        Solve(problem);
        window.resultsText = WriteEquations(problem);
        ComposeProblemText(problem, window, record);
        benchmark::DoNotOptimize(record);
        benchmark::DoNotOptimize(displays);
    }
}
BENCHMARK(BM_FullCalculation);

}  // namespace
