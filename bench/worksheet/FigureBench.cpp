// The worksheet's figures alone: 100 problems' figures painted as vectors into a PDF, as the
// sheet paints them, in the screen's style (what sheets printed before) and in the print
// style with the bodies only (the sheet's) or with the forces (the key's). Run beside
// worksheet_bench's reference, so each is a ratio.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <vector>

#include "kavo/figure/DeviceCanvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/worksheet/Sheet.h"

namespace {

using kavo::figure::FigureContent;
using kavo::figure::FigureInput;
using kavo::figure::FigureStyle;

std::vector<FigureInput> SheetFigures() {
    kavo::worksheet::SheetOptions options;
    options.count = 100;
    options.seed = 2024;
    options.motion = true;
    std::vector<FigureInput> figures;
    for (const auto& problem : kavo::worksheet::MakeSheet(options).sheet->problems) {
        figures.push_back(problem.figure);
    }
    return figures;
}

void PaintFigures(benchmark::State& state, FigureStyle style, FigureContent content) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("figures.pdf"));
    std::vector<FigureInput> figures = SheetFigures();
    for (FigureInput& figure : figures) {
        figure.style = style;
        figure.content = content;
    }
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    const kavo::figure::DeviceCanvasStyle look = kavo::figure::PrintFigureStyle(font);
    const kavo::figure::FigureLayout layout = kavo::figure::DesignedFigureLayout();
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (i > 0 && i % 2 == 0) {
                writer.newPage();
            }
            kavo::figure::DeviceCanvas canvas(painter, QRectF(42, 100 + 350.0 * (i % 2), 230, 145),
                                              look);
            kavo::figure::RedrawFigure(canvas, layout, figures[i]);
        }
        painter.end();
    }
}

void BM_Figures100ScreenStyle(benchmark::State& state) {
    PaintFigures(state, FigureStyle::Screen, FigureContent::Forces);
}
BENCHMARK(BM_Figures100ScreenStyle)->Unit(benchmark::kMillisecond);

void BM_Figures100PrintBodies(benchmark::State& state) {
    PaintFigures(state, FigureStyle::Print, FigureContent::Bodies);
}
BENCHMARK(BM_Figures100PrintBodies)->Unit(benchmark::kMillisecond);

void BM_Figures100PrintForces(benchmark::State& state) {
    PaintFigures(state, FigureStyle::Print, FigureContent::Forces);
}
BENCHMARK(BM_Figures100PrintForces)->Unit(benchmark::kMillisecond);

}  // namespace
