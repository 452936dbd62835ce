// Whole-program start-up: from starting the process to its main window's first paint (the
// process ends there through KAVO_EXIT_AT_FIRST_PAINT), kavo against a trivial Qt Widgets
// program, empty and with one line of text. All run in an empty temporary folder, on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void RunUntilFirstPaint(benchmark::State& state, const char* program,
                        const char* argument = nullptr) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavo-process-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::string path = program;
    std::string word = argument ? argument : "";
    char* argv[] = {path.data(), argument ? word.data() : nullptr, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not end at its first paint");
            break;
        }
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}

void BM_ProcessToFirstPaint_TrivialQtProgram(benchmark::State& state) {
    RunUntilFirstPaint(state, KAVO_TRIVIAL_PROGRAM);
}
BENCHMARK(BM_ProcessToFirstPaint_TrivialQtProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessToFirstPaint_TrivialQtProgramWithText(benchmark::State& state) {
    RunUntilFirstPaint(state, KAVO_TRIVIAL_PROGRAM, "text");
}
BENCHMARK(BM_ProcessToFirstPaint_TrivialQtProgramWithText)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ProcessToFirstPaint_Kavo(benchmark::State& state) {
    RunUntilFirstPaint(state, KAVO_PROGRAM);
}
BENCHMARK(BM_ProcessToFirstPaint_Kavo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KAVO_EXIT_AT_FIRST_PAINT", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
