// Draws what a session view says onto the page's three canvases: the figure when the session
// drew it again, each graph when its drawing changed. Keeps each graph box's user system, as
// the box itself would.
#pragma once

#include <array>

#include "kavo/figure/Canvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/session/Session.h"

namespace kavo::web {

class ViewDrawing {
  public:
    ViewDrawing(figure::Canvas& figure, figure::Canvas& velocityGraph,
                figure::Canvas& displacementGraph, const figure::FigureLayout& layout);

    // Draws what changed since the last view shown (everything the first time).
    void Show(const session::SessionView& view);
    // Draws everything again (a new device pixel ratio).
    void Redraw(const session::SessionView& view);

  private:
    void DrawFigure(const session::SessionView& view);
    void DrawGraph(std::size_t graph, const session::GraphView& view);

    figure::Canvas& figure_;
    std::array<figure::Canvas*, 2> graphs_;
    const figure::FigureLayout& layout_;
    std::array<figure::GraphScale, 2> graphScale_{figure::kDesignedGraphScale,
                                                  figure::kDesignedGraphScale};
    bool shown_ = false;
    unsigned figureDrawn_ = 0;
    std::array<unsigned, 2> graphDrawn_{};
};

}  // namespace kavo::web
