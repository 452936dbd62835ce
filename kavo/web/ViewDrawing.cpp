/*
 * Brings three canvases in line with a session view. The view carries a count for each drawing;
 * Show draws where the count differs from the one remembered, and Redraw draws regardless. Both go
 * through DrawFigure and DrawGraph, which remember the count, so a Show after a Redraw does not
 * draw the same thing again.
 */
#include "kavo/web/ViewDrawing.h"

#include "kavo/figure/FigureMotion.h"

namespace kavo::web {

ViewDrawing::ViewDrawing(figure::Canvas& figure, figure::Canvas& velocityGraph,
                         figure::Canvas& displacementGraph, const figure::FigureLayout& layout)
    : figure_(figure), graphs_{&velocityGraph, &displacementGraph}, layout_(layout) {}

void ViewDrawing::Show(const session::SessionView& view) {
    // A first view is drawn even when its count equals the starting 0.
    if (!shown_ || view.figureDrawn != figureDrawn_) {
        DrawFigure(view);
    }
    for (std::size_t g = 0; g < graphs_.size(); ++g) {
        if (view.graphs[g].drawn != graphDrawn_[g]) {
            DrawGraph(g, view.graphs[g]);
        }
    }
    shown_ = true;
}

void ViewDrawing::Redraw(const session::SessionView& view) {
    DrawFigure(view);
    for (std::size_t g = 0; g < graphs_.size(); ++g) {
        DrawGraph(g, view.graphs[g]);
    }
}

void ViewDrawing::DrawFigure(const session::SessionView& view) {
    figureDrawn_ = view.figureDrawn;
    // With a travel the bodies are drawn moved along by it, otherwise at rest.
    if (view.travel) {
        figure::RedrawFigureAtTravel(figure_, layout_, view.figure, *view.travel);
    } else {
        figure::RedrawFigure(figure_, layout_, view.figure);
    }
}

// g picks canvas, scale and count alike: 0 for velocity, 1 for displacement.
void ViewDrawing::DrawGraph(std::size_t g, const session::GraphView& graph) {
    graphDrawn_[g] = graph.drawn;
    figure::Canvas& canvas = *graphs_[g];
    switch (graph.drawing) {
        case session::GraphDrawing::Empty:
            canvas.Clear();
            break;
        case session::GraphDrawing::Grid:
            graphScale_[g].width = 100;  // a fresh panel's graphs start at 100 s wide
            figure::DrawGraphGrid(canvas, graphScale_[g]);
            break;
        case session::GraphDrawing::Curve:
            (g == 0 ? figure::VelocityGraph : figure::DisplacementGraph)(
                canvas, graphScale_[g], graph.initialVelocity, graph.accel, graph.time);
            break;
    }
}

}  // namespace kavo::web
