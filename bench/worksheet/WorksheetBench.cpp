// A 100-problem worksheet PDF with its figures and key, and all four outputs (sheet, key,
// Moodle questions, CSV) for 100 and 500 problems, made and written as `kavo --worksheet`
// does, against Qt's PDF writer writing as many pages of one line each as there are
// problems, in the same run so the figures are ratios.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "kavo/worksheet/MoodleXml.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetFiles.h"

namespace {

constexpr int kPages = 100;
constexpr int kProblems = 100;

// Reference: QPdfWriter, 100 (or the argument's count of) A4 pages with one line of text
// each.
void BM_QtPdfOneLinePerPage(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.pdf"));
    const auto pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        for (int page = 0; page < pages; ++page) {
            if (page > 0) {
                writer.newPage();
            }
            painter.drawText(QPointF(50, 50), QStringLiteral("Line on page %1").arg(page + 1));
        }
        painter.end();
    }
}
BENCHMARK(BM_QtPdfOneLinePerPage)->Arg(kPages)->Arg(5 * kPages)->Unit(benchmark::kMillisecond);

// The same texts alone, drawn line by line as the sheet lays them out (two statements a
// page, then the key): what any PDF of this much text costs with Qt's writer, which writes
// every glyph with a position of its own and compresses it.
void BM_QtPdfSheetTextsOnly(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("texts.pdf"));
    kavo::worksheet::SheetOptions options;
    options.count = kProblems;
    options.seed = 2024;
    options.motion = true;
    const kavo::worksheet::Sheet sheet = *kavo::worksheet::MakeSheet(options).sheet;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        double y = 800;
        const auto draw = [&](const std::string& text, double lineHeight, double pageEnd) {
            for (const QString& line : QString::fromStdString(text).split(QStringLiteral("\r\n"))) {
                if (y > pageEnd) {
                    writer.newPage();
                    y = 50;
                }
                painter.drawText(QPointF(42, y), line);
                y += lineHeight;
            }
        };
        for (const auto& problem : sheet.problems) {
            draw(problem.statement, 12.5, 600);
            y += 250;
        }
        y = 800;
        for (const auto& problem : sheet.problems) {
            draw(problem.key, 10.5, 790);
        }
        painter.end();
    }
}
BENCHMARK(BM_QtPdfSheetTextsOnly)->Unit(benchmark::kMillisecond);

// The whole job: draw and solve the problems, lay out and paint the sheet (two problems a
// page, each with its figure) and the key's pages, write through a temporary file.
void BM_Worksheet100Problems(benchmark::State& state) {
    QTemporaryDir folder;
    kavo::worksheet::SheetOptions options;
    options.sheetPath = folder.filePath(QStringLiteral("sheet.pdf")).toStdString();
    options.count = kProblems;
    options.seed = 2024;
    options.seedGiven = true;
    options.motion = true;
    for (auto _ : state) {
        const kavo::worksheet::SheetResult made = kavo::worksheet::MakeSheet(options);
        kavo::worksheet::SheetFiles files(*made.sheet);
        std::string error;
        if (!files.Open(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        while (files.Step()) {
        }
        if (!files.Commit(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_Worksheet100Problems)->Unit(benchmark::kMillisecond);

// Every output at once, as `kavo --worksheet sheet.pdf --key key.pdf --moodle quiz.xml --csv
// key.csv --count N --motion` writes them; the Moodle figures as the argument says.
void WriteAllOutputs(benchmark::State& state, kavo::worksheet::MoodleFigure figures) {
    QTemporaryDir folder;
    kavo::worksheet::SheetOptions options;
    options.sheetPath = folder.filePath(QStringLiteral("sheet.pdf")).toStdString();
    options.keyPath = folder.filePath(QStringLiteral("key.pdf")).toStdString();
    options.moodlePath = folder.filePath(QStringLiteral("quiz.xml")).toStdString();
    options.csvPath = folder.filePath(QStringLiteral("key.csv")).toStdString();
    options.count = static_cast<int>(state.range(0));
    options.seed = 2024;
    options.seedGiven = true;
    options.motion = true;
    options.moodleFigure = figures;
    for (auto _ : state) {
        const kavo::worksheet::SheetResult made = kavo::worksheet::MakeSheet(options);
        kavo::worksheet::SheetFiles files(*made.sheet);
        std::string error;
        if (!files.Open(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        while (files.Step()) {
        }
        if (!files.Commit(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_AllOutputsSvgFigures(benchmark::State& state) {
    WriteAllOutputs(state, kavo::worksheet::MoodleFigure::Svg);
}
BENCHMARK(BM_AllOutputsSvgFigures)
    ->Arg(kProblems)
    ->Arg(5 * kProblems)
    ->Unit(benchmark::kMillisecond);

// The Moodle file alone, its figures as SVG, from problems drawn once: the share of the
// four outputs that the quiz takes.
void BM_MoodleXmlSvgFigures(benchmark::State& state) {
    kavo::worksheet::SheetOptions options;
    options.count = static_cast<int>(state.range(0));
    options.seed = 2024;
    options.motion = true;
    const kavo::worksheet::Sheet sheet = *kavo::worksheet::MakeSheet(options).sheet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kavo::worksheet::MoodleXml(sheet, kavo::worksheet::FigureSvg));
    }
}
BENCHMARK(BM_MoodleXmlSvgFigures)
    ->Arg(kProblems)
    ->Arg(5 * kProblems)
    ->Unit(benchmark::kMillisecond);

// The same outputs with --moodle-figure png: a PNG image a problem.
void BM_AllOutputsPngFigures(benchmark::State& state) {
    WriteAllOutputs(state, kavo::worksheet::MoodleFigure::Png);
}
BENCHMARK(BM_AllOutputsPngFigures)->Arg(kProblems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
